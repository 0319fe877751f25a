#pragma once
// The main window with the real serial port and sysfs catalog, connected to
// a virtual logger of its own.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>

#include "app/TForm1.h"
#include "integration/VirtualLogger.h"
#include "platform/QtComPort.h"
#include "platform/SysfsPortCatalog.h"
#include "support/Form1Fixture.h"

namespace zorv::test {

class LoggerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(logger.Started());
        BeforeStart();
        catalog = std::make_unique<SysfsPortCatalog>(logger.Root().toStdString());
        form = std::make_unique<TForm1>(TForm1::Dependencies{
            port, *catalog, dialogs, [] { return QDateTime::currentDateTime(); }, [] { return QSize(1280, 1024); }});
    }
    void TearDown() override {
        form.reset();
        EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join('\n').toStdString();
    }
    // Runs before the window (and so its first poll tick) is made.
    virtual void BeforeStart() {}

    // The poll timer's tick, as the timer would run it.
    void Tick() { form->Timer1().OnTimer(); }

    // Polls until connected and the exchange under way has ended.
    bool ConnectedAndIdle() {
        return WaitUntil([&] {
            // "接続" as the window's language shows it.
            return form->ui().Button4->text() == QCoreApplication::translate("TForm1", "接続") && !port.Open() &&
                   form->Timer1().Interval() != 0;
        });
    }

    static void Pick(QComboBox* box, const QString& text) { UserPick(box, text); }

    Form1Ui& ui() { return form->ui(); }
    LoggerValues& values() { return form->Model().Values(); }

    VirtualLogger logger;
    QtComPort port{[] { return std::optional<std::string>(); }};
    RecordingDialogs dialogs;
    std::unique_ptr<SysfsPortCatalog> catalog;
    std::unique_ptr<TForm1> form;
};

}  // namespace zorv::test
