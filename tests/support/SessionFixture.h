#pragma once
// A link session without a window, on a scripted port, a scripted port
// catalog, recorded message boxes and a fixed clock: what the session sends,
// its model, its listing and its signals, as a front end would see them.
#include <gtest/gtest.h>
#include <QDateTime>

#include <string>
#include <vector>

#include "core/LoggerModel.h"
#include "session/LinkSession.h"
#include "support/CoreFakes.h"
#include "support/FakeComPort.h"

namespace zorv::test {

class SessionFixture : public ::testing::Test {
protected:
    // Connects as the poll tick would and completes the handshake; the
    // answers to the probes and both status requests arrive, and the
    // exchange closes.
    void Connect() {
        catalog.PlugLogger();
        session.Tick();
        port.Receive("ZORV\n#");  // first data: handshake
        port.Receive("#");        // ends both answers: sends "p"
        port.Receive("##");       // sends the second "p", then ends the exchange
        port.ClearWrites();
    }

    // The logger's reported settings as numbers and flags.
    LoggerValues& values() { return session.Model().Values(); }
    RequestQueue& requests() { return session.Requests(); }
    // The listing's lines.
    std::vector<std::string> Lines() { return session.Document().Lines(); }

    FakeComPort port;
    FakePortCatalog catalog;
    RecordingDialogs dialogs;
    QDateTime clock{QDate(2026, 12, 13), QTime(23, 7, 20)};
    LinkSession session{{port, catalog, dialogs, [this] { return clock; }}};
};

}  // namespace zorv::test
