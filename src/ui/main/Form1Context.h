#pragma once
// What the main window's behaviour classes share: its controls, its link
// session (the port, the poll timer, the listing, the logger model) and the
// message boxes.
#include <QDateTime>

#include "session/LinkSession.h"
#include "ui_TForm1.h"

class QWidget;

namespace zorv {

struct Form1Context {
    Form1Context(Ui::TForm1& ui, QWidget& window, LinkSession& session, Dialogs& dialogs)
        : ui(ui),
          window(window),
          session(session),
          state(session.State()),
          port(session.Port()),
          Memo1(session.Memo1()),
          dialogs(dialogs),
          model(session.Model()) {}

    Ui::TForm1& ui;
    QWidget& window;
    LinkSession& session;
    SharedState& state;
    ComPort& port;
    Listing& Memo1;
    Dialogs& dialogs;
    LoggerModel& model;
    QDateTime now() const { return session.Now(); }
};

}  // namespace zorv
