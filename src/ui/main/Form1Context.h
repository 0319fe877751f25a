#pragma once
// What the main window's behaviour classes share: its controls, the shared
// state, the link, the poll timer, the listing, the message boxes and the
// logger model.
#include <QDateTime>
#include <functional>

#include "ui_TForm1.h"

class QWidget;

namespace zorv {

struct SharedState;
class ComPort;
class Timer;
class Listing;
class Dialogs;
class PortCatalog;
class LoggerModel;

struct Form1Context {
    Ui::TForm1& ui;
    QWidget& window;
    SharedState& state;
    ComPort& port;
    Timer& Timer1;
    Listing& Memo1;
    Dialogs& dialogs;
    PortCatalog& catalog;
    LoggerModel& model;
    std::function<QDateTime()> now;
};

}  // namespace zorv
