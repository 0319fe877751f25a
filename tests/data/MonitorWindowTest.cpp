// What the main window does around live monitoring: the "モニタ" button's
// caption, the settings controls giving way to the monitor's own and the
// listing hidden, and each reading shown on the track bars, their value
// labels, the temperature box and the marker label.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>

#include "support/Form1Fixture.h"

namespace zorv::test {
namespace {

class MonitorWindowTest : public Form1Fixture {
protected:
    void SetUp() override {
        Form1Fixture::SetUp();
        Connect();
    }
    std::vector<QWidget*> SettingsControls() {
        auto& u = ui();
        return {u.ComboBox1, u.ComboBox2, u.ComboBox3, u.ComboBox4, u.ComboBox5, u.Button30, u.CheckBox2, u.Label19,
                u.Button4,   u.Button3,   u.Button6,   u.Button9,   u.Button2,   u.Button11, u.Button12,  u.Button17};
    }
    std::vector<QWidget*> MonitorControls() {
        auto& u = ui();
        return {u.Button22, u.TrackBar1, u.TrackBar2, u.TrackBar3, u.Label1, u.Label2, u.Label3, u.Edit10};
    }
    void ExpectShown(const std::vector<QWidget*>& widgets, bool shown) {
        for (QWidget* w : widgets) EXPECT_EQ(!w->isHidden(), shown) << w->objectName().toStdString();
    }
    // One poll tick and the logger's answer to it.
    void TickAndAnswer(const std::string& answer) {
        form->Session().Tick();
        port.Receive(answer);
    }
};

TEST_F(MonitorWindowTest, OnAndOffSwapTheControls) {
    ui().Button10->click();
    ASSERT_TRUE(form->Session().Modes().In(LinkMode::Monitor));
    EXPECT_EQ(ui().Button10->text(), QStringLiteral("もどる"));
    ExpectShown(SettingsControls(), false);
    ExpectShown(MonitorControls(), true);
    EXPECT_TRUE(ui().Memo1->isHidden());

    ui().Button10->click();
    ASSERT_FALSE(form->Session().Modes().In(LinkMode::Monitor));
    EXPECT_EQ(ui().Button10->text(), QStringLiteral("モニタ"));
    ExpectShown(SettingsControls(), true);  // Button11 included, hidden until now
    ExpectShown(MonitorControls(), false);
    EXPECT_FALSE(ui().Memo1->isHidden());
}

TEST_F(MonitorWindowTest, EachReadingMovesTheBarsAndFillsTheLabels) {
    ui().Button10->click();
    TickAndAnswer("X=   -3 Y=    2 Z=   10  T(C) p=23.0\r\n#");
    EXPECT_EQ(ui().TrackBar1->value(), 17);
    EXPECT_EQ(ui().TrackBar2->value(), 22);
    EXPECT_EQ(ui().TrackBar3->value(), 30);
    EXPECT_EQ(ui().Label11->text(), QStringLiteral("   -3"));
    EXPECT_EQ(ui().Label27->text(), QStringLiteral("    2"));
    EXPECT_EQ(ui().Label32->text(), QStringLiteral("   10"));
    EXPECT_EQ(ui().Edit10->text(), QStringLiteral("23.0C"));
    EXPECT_EQ(ui().Label23->text(), QStringLiteral("3.5"));

    TickAndAnswer("X=  -25 Y=   25 Z=  bad  T(C) p=-1.5\r\n#");
    EXPECT_EQ(ui().TrackBar1->value(), 0);   // left end
    EXPECT_EQ(ui().TrackBar2->value(), 40);  // right end
    EXPECT_EQ(ui().TrackBar3->value(), 30);  // unreadable: stays
    EXPECT_EQ(ui().Label32->text(), QStringLiteral("  bad"));
    EXPECT_EQ(ui().Edit10->text(), QStringLiteral("-1.5C"));
}

TEST_F(MonitorWindowTest, ALoggerLostDuringMonitoringBringsTheSettingsBack) {
    ui().Button10->click();
    catalog.Unplug();
    form->Session().Tick();
    ASSERT_FALSE(form->Session().Modes().In(LinkMode::Monitor));
    EXPECT_EQ(ui().Button10->text(), QStringLiteral("モニタ"));
    ExpectShown(MonitorControls(), false);

    // No serial port at all.
    Connect();
    ui().Button10->click();
    catalog.entries.clear();
    catalog.devices.clear();
    form->Session().Tick();
    ASSERT_FALSE(form->Session().Modes().In(LinkMode::Monitor));
    EXPECT_FALSE(ui().Memo1->isHidden());
}

}  // namespace
}  // namespace zorv::test
