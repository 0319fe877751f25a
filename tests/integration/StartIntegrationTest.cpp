// Start control, detection options, service commands and the small dialogs
// against the virtual logger: the bytes on the wire and what the logger then
// reports back into the window.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QRegularExpression>

#include "integration/LoggerFixture.h"
#include "ui/settings/ReservationDialog.h"
#include "ui/settings/TForm3.h"
#include "ui/settings/TForm5.h"
#include "ui/settings/TForm6.h"

namespace zorv::test {
namespace {

// Drives the main window and its small dialogs as a user would and holds the result against the
// virtual logger from both ends: the bytes it received and the values the window then shows. SetUp
// attaches the dialogs, waits for the connection and starts the expected transcript with the bytes
// that connecting sends. Expect then appends a command's bytes and waits until the whole
// transcript equals the sum, so a test must list its commands in the order sent.
class StartIntegration : public LoggerFixture {
protected:
    void SetUp() override {
        LoggerFixture::SetUp();
        form->AttachDialogs(form3, form5, form6);
        ASSERT_TRUE(ConnectedAndIdle());
        ASSERT_TRUE(logger.WaitForTranscript("mmpp"));
        wire = "mmpp";
    }
    // The user picks an item of the start selector's list.
    void PickStart(const QString& text) {
        const int index = ui().ComboBox4->findText(text);
        // setCurrentIndex alone does not emit activated, the signal a user's pick gives, so it is
        // emitted by hand. A text missing from the list gives index -1.
        ui().ComboBox4->setCurrentIndex(index);
        emit ui().ComboBox4->activated(index);
    }
    // The next bytes on the wire, the exchange over and polling running again.
    void Expect(const std::string& bytes) {
        // The wire text is cumulative: after "mmpp", expecting "fp" waits for exactly "mmppfp",
        // and one stray byte fails the comparison.
        wire += bytes;
        ASSERT_TRUE(logger.WaitForTranscript(wire)) << logger.Transcript();
        ASSERT_TRUE(ConnectedAndIdle());
    }

    // TearDown destroys the window before these members go, so the window does not outlive the
    // dialogs attached to it.
    TForm3 form3;
    TForm5 form5;
    TForm6 form6;
    std::string wire;
};

TEST_F(StartIntegration, ScheduledStartRightAfterConnecting) {
    const QString connected = ui().Label25->text();
    ASSERT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d/\\d\\d \\d\\d:\\d\\d$")).match(connected).hasMatch());

    PickStart(QStringLiteral("予約開始"));
    ASSERT_TRUE(form5.isVisible());
    const QStringList fields{form5.ui.ComboBox1->currentText(), form5.ui.ComboBox2->currentText(),
                             form5.ui.ComboBox3->currentText(), form5.ui.ComboBox4->currentText()};
    // The dialog opens on the time from the label: "12/13 23:07" splits at 0, 3, 6 and 9 into 12,
    // 13, 23 and 07.
    EXPECT_EQ(fields,
              (QStringList{connected.mid(0, 2), connected.mid(3, 2), connected.mid(6, 2), connected.mid(9, 2)}));

    // Read just before the click, with no events processed in between, because the command must
    // carry this same clock text.
    const std::string clock = form->Session().Clock().text.toStdString();
    form5.ui.Button1->click();
    EXPECT_TRUE(dialogs.messages.isEmpty());
    Expect("s" + clock + "l" + connected.toStdString() + "f" + "t");
    EXPECT_EQ(logger.State("reservation"), connected);
    EXPECT_EQ(values().reservationState, 1);
}

TEST_F(StartIntegration, SleepAndStartShowWhatTheLoggerHolds) {
    PickStart(QStringLiteral("Sleep"));
    Expect("fp");
    EXPECT_EQ(ui().ComboBox4->currentText(), QStringLiteral("Sleep"));
    ui().Button7->click();  // "ON": no status read of its own
    Expect("o");
    EXPECT_EQ(logger.State("running"), QStringLiteral("1"));
    const std::string clock = form->Session().Clock().text.toStdString();
    ui().Button2->click();
    Expect("s" + clock + "t");
    EXPECT_EQ(logger.State("clock"), QString::fromStdString(clock));
}

TEST_F(StartIntegration, DetectionOptionsRoundTrip) {
    ui().Edit1->setText(QStringLiteral("12"));
    ui().Button18->click();
    Expect("Ox12p");
    EXPECT_EQ(ui().Edit1->text(), QStringLiteral(" 12"));

    // The button sends the opposite of the reported state, so the starting value decides that 01
    // goes out before 00.
    const QString gravity = ui().Edit2->text();  // the logger starts with gravity off
    ASSERT_EQ(gravity, QStringLiteral("OFF"));
    ui().Button19->click();
    Expect("Oy01p");
    EXPECT_EQ(ui().Edit2->text(), QStringLiteral("ON"));
    ui().Button19->click();
    Expect("Oy00p");
    EXPECT_EQ(ui().Edit2->text(), QStringLiteral("OFF"));

    ASSERT_EQ(ui().Label19->text(), QStringLiteral("BZ-ON"));
    // The value runs against the label: 1 switches the buzzer off.
    emit ui().Label19->doubleClicked();
    Expect("z1p");
    EXPECT_EQ(ui().Label19->text(), QStringLiteral("BZ-OFF"));

    ui().Button36->click();
    Expect("b1p");
    EXPECT_EQ(logger.State("optionb"), QStringLiteral("1"));
}

TEST_F(StartIntegration, DialogsAndServiceValuesRoundTrip) {
    emit ui().Label17->doubleClicked();
    ASSERT_TRUE(form3.isVisible());
    form3.ui.Edit1->setText(QStringLiteral("7"));
    form3.ui.Button1->click();
    Expect("N07p");
    EXPECT_FALSE(form3.isVisible());
    EXPECT_EQ(ui().Label18->text(), QStringLiteral("07"));

    emit ui().Label30->clicked();
    form6.ui.Edit1->setText(QStringLiteral("9"));
    form6.ui.Button1->click();
    Expect("w09p");
    EXPECT_EQ(ui().Label31->text(), QStringLiteral("09"));

    ui().Edit15->setText(QStringLiteral("-05"));
    ui().Button50->click();
    Expect("FX-05p");
    EXPECT_EQ(ui().Edit15->text(), QStringLiteral("-05"));

    // The sign stays in front of the zero padding: -3 goes out as -03, while the plain 7 above
    // became 07.
    ui().Edit14->setText(QStringLiteral("-3"));
    ui().Button48->click();
    Expect("L-03p");
    EXPECT_EQ(ui().Edit14->text(), QStringLiteral("-03"));

    ui().Button33->click();
    Expect("q5p");
}

}  // namespace
}  // namespace zorv::test
