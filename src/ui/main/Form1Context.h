#pragma once
// What the main window's panels share: its link session (the port, the
// polling, the listing, the logger model), the logger's operations and the
// message boxes. Each panel
// gets its own controls besides; none gets the whole form.
#include <QDateTime>

#include "operations/LoggerOperations.h"
#include "session/LinkSession.h"

namespace zorv {

struct Form1Context {
    Form1Context(LinkSession& session, LoggerOperations& operations, Dialogs& dialogs)
        : session(session),
          operations(operations),
          port(session.Port()),
          Memo1(session.Document()),
          dialogs(dialogs),
          model(session.Model()) {}

    LinkSession& session;
    LoggerOperations& operations;
    ComPort& port;
    ListingDocument& Memo1;
    Dialogs& dialogs;
    LoggerModel& model;
    QDateTime now() const { return session.Now(); }
};

}  // namespace zorv
