// "モニタ": the live monitor against a scripted port.
#include "ui/data/MonitorControl.h"

#include <QSlider>

#include "core/Listing.h"
#include "support/Form1Fixture.h"

namespace zorv::test {
namespace {

class MonitorTest : public Form1Fixture {
protected:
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

TEST_F(MonitorTest, OnAndOffSwapTheControlsAndTheTimer) {
    Connect();
    form->Memo1().Add("listing");
    ui().Button10->click();
    EXPECT_TRUE(form->Session().Modes().In(LinkMode::Monitor));
    EXPECT_EQ(form->Timer1().Interval(), 300);
    EXPECT_EQ(ui().Button10->text(), QStringLiteral("もどる"));
    EXPECT_EQ(form->Memo1().Lines(), (std::vector<std::string>{"On monitoring"}));
    ExpectShown(SettingsControls(), false);
    ExpectShown(MonitorControls(), true);
    EXPECT_TRUE(ui().Memo1->isHidden());

    ui().Button10->click();
    EXPECT_FALSE(form->Session().Modes().In(LinkMode::Monitor));
    EXPECT_TRUE(requests().StatusRefreshDue());
    EXPECT_EQ(form->Timer1().Interval(), 1000);
    EXPECT_EQ(ui().Button10->text(), QStringLiteral("モニタ"));
    EXPECT_EQ(form->Memo1().Count(), 0u);
    ExpectShown(SettingsControls(), true);  // Button11 included, hidden until now
    ExpectShown(MonitorControls(), false);
    EXPECT_FALSE(ui().Memo1->isHidden());

    port.ClearWrites();
    form->Session().Tick();
    EXPECT_EQ(port.Written(), "p");  // the status after monitoring
}

TEST_F(MonitorTest, EachTickAsksForAReadingThatMovesTheBars) {
    Connect();
    ui().Button10->click();
    port.ClearWrites();
    TickAndAnswer("X=   -3 Y=    2 Z=   10  T(C) p=23.0\r\n#");
    EXPECT_EQ(port.Written(), "n");
    EXPECT_EQ(ui().TrackBar1->value(), 17);
    EXPECT_EQ(ui().TrackBar2->value(), 22);
    EXPECT_EQ(ui().TrackBar3->value(), 30);
    EXPECT_EQ(ui().Label11->text(), QStringLiteral("   -3"));
    EXPECT_EQ(ui().Label27->text(), QStringLiteral("    2"));
    EXPECT_EQ(ui().Label32->text(), QStringLiteral("   10"));
    EXPECT_EQ(ui().Edit10->text(), QStringLiteral("23.0C"));
    EXPECT_EQ(ui().Label23->text(), QStringLiteral("3.5"));
    EXPECT_EQ(form->Memo1().Count(), 0u);  // readings are not listed
    EXPECT_FALSE(requests().ReadingOpen());

    TickAndAnswer("X=  -25 Y=   25 Z=  bad  T(C) p=-1.5\r\n#");
    EXPECT_EQ(port.Written(), "nn");
    EXPECT_EQ(ui().TrackBar1->value(), 0);   // left end
    EXPECT_EQ(ui().TrackBar2->value(), 40);  // right end
    EXPECT_EQ(ui().TrackBar3->value(), 30);  // unreadable: stays
    EXPECT_EQ(ui().Label32->text(), QStringLiteral("  bad"));
    EXPECT_EQ(ui().Edit10->text(), QStringLiteral("-1.5C"));
}

TEST_F(MonitorTest, TheSecondLineOfAnAnswerRescansTheFirst) {
    Connect();
    ui().Button10->click();
    form->Session().Tick();
    port.Receive("X=    5 p=20.0\r\n");
    EXPECT_EQ(ui().Label23->text(), QStringLiteral("3"));
    EXPECT_EQ(ui().Edit10->text(), QStringLiteral("20.0C"));
    ui().TrackBar1->setValue(0);
    port.Receive("Y=    7\r\n");
    EXPECT_EQ(ui().TrackBar1->value(), 25);  // the first line read again
    EXPECT_EQ(ui().TrackBar2->value(), 27);
    EXPECT_EQ(ui().Edit10->text(), QStringLiteral("20.0Y=    7C"));
}

TEST_F(MonitorTest, RetrySendsTheRetryCommandInPlaceOfTheNextReading) {
    Connect();
    ui().Button10->click();
    port.ClearWrites();
    ui().Button22->click();
    TickAndAnswer("OK hAAA\r\n#");
    form->Session().Tick();
    EXPECT_EQ(port.Written(), "hAAAn");
}

TEST_F(MonitorTest, ALoggerLostDuringMonitoringStopsIt) {
    Connect();
    ui().Button10->click();
    catalog.Unplug();
    form->Session().Tick();
    EXPECT_FALSE(form->Session().Modes().In(LinkMode::Monitor));
    EXPECT_FALSE(link().LoggerReady());
    EXPECT_TRUE(form->Session().Modes().In(LinkMode::Connecting));
    EXPECT_EQ(ui().Button10->text(), QStringLiteral("モニタ"));
    ExpectShown(MonitorControls(), false);

    // No serial port at all.
    Connect();
    ui().Button10->click();
    catalog.entries.clear();
    catalog.devices.clear();
    form->Session().Tick();
    EXPECT_FALSE(form->Session().Modes().In(LinkMode::Monitor));
    EXPECT_FALSE(link().LoggerReady());
    EXPECT_FALSE(ui().Memo1->isHidden());
}

}  // namespace
}  // namespace zorv::test
