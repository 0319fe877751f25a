#pragma once
// What the main window's panels share: its link session (the port, the
// polling, the listing, the logger model) and the message boxes. Each panel
// gets its own controls besides; none gets the whole form.
#include <QDateTime>

#include "session/LinkSession.h"

namespace zorv {

struct Form1Context {
    Form1Context(LinkSession& session, Dialogs& dialogs)
        : session(session),
          state(session.State()),
          port(session.Port()),
          Memo1(session.Memo1()),
          dialogs(dialogs),
          model(session.Model()) {}

    LinkSession& session;
    SharedState& state;
    ComPort& port;
    Listing& Memo1;
    Dialogs& dialogs;
    LoggerModel& model;
    QDateTime now() const { return session.Now(); }
};

}  // namespace zorv
