// The program's own link code against the virtual logger over a pseudo-terminal.
#include <gtest/gtest.h>

#include "app/SharedState.h"
#include "app/TForm1.h"
#include "integration/VirtualLogger.h"
#include "link/LinkControl.h"
#include "platform/QtComPort.h"
#include "platform/SysfsPortCatalog.h"
#include "support/Form1Fixture.h"

namespace zorv::test {
namespace {

class LinkIntegration : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(logger.Started());
        catalog = std::make_unique<SysfsPortCatalog>(logger.Root().toStdString());
        form = std::make_unique<TForm1>(
            TForm1::Dependencies{state, port, *catalog, dialogs, [] { return QDateTime::currentDateTime(); },
                                 [] { return QSize(1280, 1024); }});
    }
    void TearDown() override {
        form.reset();
        EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join('\n').toStdString();
    }

    // The poll timer's tick, as the timer would run it.
    void Tick() { form->Timer1().OnTimer(); }

    // Polls until connected and the connect exchange has ended.
    bool ConnectedAndIdle() {
        return WaitUntil([&] {
            return form->ui().Button4->text() == QStringLiteral("接続") && !port.Open() &&
                   form->Timer1().Interval() != 0;
        });
    }

    VirtualLogger logger;
    SharedState state;
    QtComPort port{[] { return std::optional<std::string>(); }};
    RecordingDialogs dialogs;
    std::unique_ptr<SysfsPortCatalog> catalog;
    std::unique_ptr<TForm1> form;
};

TEST_F(LinkIntegration, FindsConnectsAndFollowsUnplugAndReplug) {
    // FormCreate already ran the first tick: found and probed.
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Z-ORV QRD Updater 1.00"));
    ASSERT_TRUE(ConnectedAndIdle());
    EXPECT_EQ(form->Timer1().Interval(), 1000);
    EXPECT_EQ(state.DeviceReady, 1);
    EXPECT_TRUE(logger.WaitForTranscript("mmpp"));
    EXPECT_GT(form->Memo1().Count(), 0u);  // the logger's answers are in the listing
    EXPECT_EQ(form->ui().Edit3->text(), logger.Root() + "/dev/ttyUSB0");

    logger.Control("unplug");
    ASSERT_TRUE(WaitUntil([&] {
        Tick();
        return form->windowTitle() == QStringLiteral("Can't find a ZORV QRD Updater 1.00");
    }));
    EXPECT_EQ(state.DeviceReady, 0);
    EXPECT_EQ(form->ui().Edit3->text(), QStringLiteral("No Port"));

    logger.Control("plug");
    ASSERT_TRUE(WaitUntil([&] {  // the tick that finds it again also connects
        Tick();
        return form->windowTitle() == QStringLiteral("Z-ORV QRD Updater 1.00");
    }));
    ASSERT_TRUE(ConnectedAndIdle());
    EXPECT_TRUE(logger.WaitForTranscript("mmppmmpp"));
}

}  // namespace
}  // namespace zorv::test
