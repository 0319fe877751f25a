// Recording settings and the status display against the virtual logger:
// what the user changes goes out on the wire, and what the logger then
// reports is what the window shows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "integration/LoggerFixture.h"

namespace zorv::test {
namespace {

class SettingsIntegration : public LoggerFixture {
protected:
    void BeforeStart() override {
        for (const char* setting :
             {"unit 42",   "model 20",  "threshold 37", "count 345",   "capacity 64000", "year 2031",  "hazard -7",
              "gravity 1", "endless 0", "hz100 1",      "display -12", "df 3",           "adjx 4",     "adjy -5",
              "adjz 6",    "lvalue 9",  "buzzer 1",     "running 0",   "wait 7",         "sampling 2", "interval c"})
            logger.Control(QStringLiteral("set ") + setting);
        // The control channel is read in order: once the last setting shows, all have.
        ASSERT_TRUE(WaitUntil([&] { return logger.State("interval") == QStringLiteral("c"); }));
    }
    void SetUp() override {
        LoggerFixture::SetUp();
        ASSERT_TRUE(Idle());
        ASSERT_TRUE(logger.WaitForTranscript("mmpp"));
    }
    // Connected, the exchange over and polling at 1000 ms again.
    bool Idle() { return ConnectedAndIdle() && form->Timer1().Interval() == 1000; }
};

TEST_F(SettingsIntegration, StatusFillsEveryStatusControl) {
    EXPECT_EQ(ui().Label18->text(), QStringLiteral("42"));
    EXPECT_EQ(ui().ComboBox5->currentText(), QStringLiteral("20"));
    EXPECT_EQ(values().countsPerG, 5);
    EXPECT_EQ(ui().ComboBox3->currentText(), QStringLiteral("8Hz"));
    EXPECT_EQ(ui().ComboBox2->currentText(), QStringLiteral("10sec"));
    EXPECT_EQ(values().intervalIndex, 11);
    EXPECT_EQ(ui().ComboBox1->currentText(), QStringLiteral("37"));
    EXPECT_EQ(ui().Label13->text(), QStringLiteral("345"));
    EXPECT_EQ(values().recordCount, 345);
    EXPECT_EQ(ui().Label39->text(), QStringLiteral("64000"));
    EXPECT_EQ(ui().Label15->text(), QStringLiteral("2031"));
    EXPECT_EQ(ui().Edit1->text(), QStringLiteral("-07"));
    EXPECT_EQ(ui().Edit2->text(), QStringLiteral("ON"));
    EXPECT_EQ(ui().Edit6->text(), QStringLiteral("OFF"));
    EXPECT_EQ(ui().Edit7->text(), QStringLiteral("ON"));
    EXPECT_EQ(ui().Edit8->text(), QStringLiteral("-12"));
    EXPECT_EQ(ui().Edit11->text(), QStringLiteral(" 03"));
    EXPECT_EQ(ui().Edit15->text(), QStringLiteral(" 04"));
    EXPECT_EQ(ui().Edit16->text(), QStringLiteral("-05"));
    EXPECT_EQ(ui().Edit17->text(), QStringLiteral(" 06"));
    EXPECT_EQ(ui().Edit14->text(), QStringLiteral("09"));
    EXPECT_EQ(ui().Label19->text(), QStringLiteral("BZ-OFF"));
    EXPECT_EQ(ui().Label31->text(), QStringLiteral("07"));
    EXPECT_EQ(ui().ComboBox4->currentText(), QStringLiteral("Sleep"));
    EXPECT_FALSE(ui().CheckBox2->isChecked());
    EXPECT_EQ(ui().Edit12->text(), QStringLiteral("0"));
    EXPECT_FALSE(ui().Label33->text().isEmpty());
    EXPECT_NE(ui().Label33->text(), QStringLiteral("-----"));
    EXPECT_EQ(values().firmwareUpdatable, 1);
    EXPECT_TRUE(ui().Button39->isVisibleTo(form.get()));
}

TEST_F(SettingsIntegration, EverySettingRoundTrips) {
    struct Case {
        QComboBox* Form1Ui::*box;
        const char* pick;
        const char* wire;
        const char* shown;
    };
    const Case cases[] = {
        {&Form1Ui::ComboBox3, "Real(32Hz)", "i5p", "Real(32Hz)"},
        {&Form1Ui::ComboBox2, "1sec", "jap", "1sec"},
        {&Form1Ui::ComboBox1, "12", "d12p", "12"},
        {&Form1Ui::ComboBox5, "50", "50p", "50"},
    };
    std::string wire = "mmpp";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pick);
        Pick(ui().*c.box, QString::fromLatin1(c.pick));
        wire += c.wire;
        ASSERT_TRUE(logger.WaitForTranscript(wire));
        ASSERT_TRUE(Idle());  // the exchange ended and polling runs again at 1000 ms
        EXPECT_EQ((ui().*c.box)->currentText(), QString::fromLatin1(c.shown));
    }
    EXPECT_EQ(values().countsPerG, 2);

    ui().Button17->click();  // from 1sec the stepping button goes back to 1min
    wire += "jA";
    ASSERT_TRUE(logger.WaitForTranscript(wire));
    EXPECT_EQ(ui().ComboBox2->currentText(), QStringLiteral("1min"));
}

// The logger reports the value the user typed, and its status moves the focus
// away from the selector: one command and its follow-up go out, no more.
TEST_F(SettingsIntegration, TypedValueGoesOutOnceAsTyped) {
    form->show();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    ui().ComboBox1->setFocus();
    UserType(ui().ComboBox1, QStringLiteral("5"));
    ASSERT_TRUE(logger.WaitForTranscript("mmppd5p"));
    ASSERT_TRUE(Idle());
    EXPECT_FALSE(ui().ComboBox1->hasFocus());  // the status moved it to CheckBox2
    EXPECT_EQ(ui().ComboBox1->currentText(), QStringLiteral("05"));
    QTest::keyClick(ui().ComboBox1->lineEdit(), Qt::Key_Return);
    Tick();  // the next poll goes out, and only it
    ASSERT_TRUE(Idle());
    const std::string wire = logger.Transcript();
    EXPECT_EQ(wire.substr(0, 7), "mmppd5p");
    EXPECT_EQ(wire.find('d', 7), std::string::npos) << wire;
}

}  // namespace
}  // namespace zorv::test
