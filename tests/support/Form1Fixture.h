#pragma once
// A main window wired to a scripted port, a scripted port catalog, recorded
// message boxes and a fixed clock, for driving handlers directly.
#include <gtest/gtest.h>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDateTime>
#include <QLineEdit>
#include <QStringList>
#include <QTest>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/TForm1.h"
#include "platform/Dialogs.h"
#include "platform/PortCatalog.h"
#include "protocol/Commands.h"
#include "protocol/StatusHandling.h"
#include "session/LinkSession.h"
#include "support/CoreFakes.h"
#include "support/FakeComPort.h"
#include "ui/settings/DetectionOptions.h"
#include "ui/settings/RecordingSettings.h"

namespace zorv::test {

// The user picks an item from a selector's drop-down list: the list opens,
// the item is chosen and Enter takes it, as with the keyboard.
inline void UserPick(QComboBox* box, const QString& text) {
    const int index = box->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    box->showPopup();
    QAbstractItemView* view = box->view();
    view->setCurrentIndex(box->model()->index(index, box->modelColumn()));
    QTest::keyClick(view, Qt::Key_Return);
}

// The user replaces a selector's text by typing, one keystroke at a time.
inline void UserType(QComboBox* box, const QString& text) {
    box->lineEdit()->clear();
    QTest::keyClicks(box->lineEdit(), text);
}

class Form1Fixture : public ::testing::Test {
protected:
    void SetUp() override { Create(); }

    void Create() {
        form.reset();
        form = std::make_unique<TForm1>(
            TForm1::Dependencies{port, catalog, dialogs, [this] { return clock; }, [this] { return screen; }});
    }

    // Connects as the poll tick would and completes the handshake; the
    // answers to the probes and both status requests arrive, and the
    // exchange closes.
    void Connect() {
        catalog.PlugLogger();
        form->Session().Tick();
        port.Receive("ZORV\n#");  // first data: handshake
        port.Receive("#");        // ends both answers: sends "p"
        port.Receive("##");       // sends the second "p", then ends the exchange
        port.ClearWrites();
    }

    // The window with every control made, those beyond the compact window
    // (made after the first paint) too.
    Form1Ui& ui() { return form->ui(); }
    TForm1& whole() {
        form->ui();
        return *form;
    }
    LinkSession& link() { return form->Session(); }
    // The logger's reported settings as numbers and flags.
    LoggerValues& values() { return form->Model().Values(); }
    RequestQueue& requests() { return form->Session().Requests(); }

    // A monitor reading is out and unanswered, as a monitoring tick leaves it
    // (nothing is written).
    void OpenMonitorReading() {
        RecordingLink quiet;
        requests().Tick(true, quiet);
    }

    FakeComPort port;
    FakePortCatalog catalog;
    RecordingDialogs dialogs;
    QDateTime clock{QDate(2026, 12, 13), QTime(23, 7, 20)};
    QSize screen{1280, 1024};
    std::unique_ptr<TForm1> form;
};

}  // namespace zorv::test
