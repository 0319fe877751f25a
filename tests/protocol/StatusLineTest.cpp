// Status lines: what each key reads and where, and what the display does.
#include <gtest/gtest.h>

#include "protocol/RecordingTables.h"
#include "protocol/StatusHandling.h"
#include "protocol/StatusLine.h"
#include "support/Form1Fixture.h"

namespace zorv::test {
namespace {

// Checks how one status line becomes a StatusEffect, and what a StatusEffect then does to the
// window. The first half needs no window: Read passes a line to ReadStatusLine, and the checks
// tell a field that was set from one the line left alone. That difference carries through to the
// display, where HandleLine leaves earlier values standing when a line yields nothing. The fixture
// tests share one form within a test, so later checks there build on the lines handled before
// them.
StatusEffect Read(std::string_view line) { return ReadStatusLine(line); }

TEST(StatusLine, ThreeFieldKeys) {
    // b is the first character after the first space; fields at b+2, b+8, b+14.
    auto fx = Read("@A h: 0005, 0000,-0001");
    // The first space is at index 2, so b is 3 and the five-character fields start at 5, 11 and
    // 17. A shown number keeps the sign column and the last two digits, " 0005" giving " 05"; a
    // switch reads " 0000" as OFF and "-0001" as ON.
    EXPECT_EQ(fx.hazard, QStringLiteral(" 05"));
    EXPECT_EQ(fx.gravity, QStringLiteral("OFF"));
    EXPECT_EQ(fx.endless, QStringLiteral("ON"));
    EXPECT_FALSE(fx.hz100);

    fx = Read("@A x: 0000,-0012, 0003");
    EXPECT_EQ(fx.hz100, QStringLiteral("OFF"));
    EXPECT_EQ(fx.displayValue, QStringLiteral("-12"));
    EXPECT_EQ(fx.dfValue, QStringLiteral(" 03"));
    EXPECT_FALSE(fx.hazard);

    fx = Read("@F a: 0001,-0002, 0099");
    EXPECT_EQ(fx.adjustX, QStringLiteral(" 01"));
    EXPECT_EQ(fx.adjustY, QStringLiteral("-02"));
    EXPECT_EQ(fx.adjustZ, QStringLiteral(" 99"));

    // The third field needs indexes 17 to 21, but this line ends at 20. The two complete fields
    // before it are dropped too: a line is taken whole or not at all.
    EXPECT_TRUE(Read("@A h: 0005, 0000,-000").Empty());  // one short
    EXPECT_TRUE(Read("@Ah").Empty());                    // no space at all
}

TEST(StatusLine, SingleCharacterKeys) {
    struct Case {
        const char* line;
        std::function<void(const StatusEffect&)> check;
    };
    // A check sees only the fields it names, so a field set by mistake passes unless an entry
    // asserts that it is unset, as the G entry does with countsPerG.
    const Case cases[] = {
        {"@L=   12", [](auto& fx) { EXPECT_EQ(fx.lValue, QStringLiteral("12")); }},
        {"@G=3 QRD-10 V2",
         [](auto& fx) {
             // '3' is 0x33, whose low three bits give 3. The model in the text sets no scale under
             // this key, while the lower-case g below does.
             EXPECT_EQ(fx.modelCode, '3' & 7);
             EXPECT_EQ(fx.firmwareText, QStringLiteral("QRD-10 V2"));
             EXPECT_FALSE(fx.countsPerG);
         }},
        {"@g=5 QRD-50",
         [](auto& fx) {
             // The code is not the digit's low bits, which would be 5. With "@g=3 QRD", where no
             // model digits follow, the code is the digit's 3 and model stays unset.
             EXPECT_EQ(fx.modelCode, 2);
             EXPECT_EQ(fx.countsPerG, 2);
             EXPECT_EQ(fx.model, QStringLiteral("50"));
             EXPECT_EQ(fx.firmwareText, QStringLiteral("QRD-50"));
         }},
        {"@g=3 QRD",
         [](auto& fx) {
             EXPECT_EQ(fx.modelCode, 3);
             EXPECT_FALSE(fx.model);
         }},
        {"@R=^", [](auto& fx) { EXPECT_EQ(fx.intervalIndex, 8); }},
        {"@R=a", [](auto& fx) { EXPECT_EQ(fx.intervalIndex, 9); }},
        {"@R=Z", [](auto& fx) { EXPECT_EQ(fx.intervalIndex, 15); }},  // not a code: shown as "???"
        {"@I=A",
         [](auto& fx) {
             EXPECT_EQ(fx.sampling, QStringLiteral("5msec"));
             EXPECT_EQ(fx.fastSampling, 1);
         }},
        {"@I=5",
         [](auto& fx) {
             EXPECT_EQ(fx.sampling, QStringLiteral("Real(32Hz)"));
             // This 0 is a value that was set, not a missing one: the display needs it to clear
             // the 1 left by an earlier "@I=A".
             EXPECT_EQ(fx.fastSampling, 0);
         }},
        {"@I=0", [](auto& fx) { EXPECT_EQ(fx.sampling, QStringLiteral("0.5秒")); }},
        {"@I=z",
         [](auto& fx) {
             EXPECT_EQ(fx.sampling, QStringLiteral("Real(16Hz)"));
             EXPECT_EQ(fx.fastSampling, 0);
         }},
        {"@D=1x2", [](auto& fx) { EXPECT_EQ(fx.threshold, QStringLiteral("12")); }},
        {"@d=34", [](auto& fx) { EXPECT_EQ(fx.threshold, QStringLiteral("34")); }},
        {"@M=N0012", [](auto& fx) { EXPECT_EQ(fx.unitNumber, QStringLiteral("12")); }},
        {"@M=N0012xyz", [](auto& fx) { EXPECT_EQ(fx.unitNumber, QStringLiteral("12")); }},
        {"@Y=2026", [](auto& fx) { EXPECT_EQ(fx.startYear, QStringLiteral("2026")); }},
        {"@B=BZ: 0", [](auto& fx) { EXPECT_EQ(fx.buzzer, QStringLiteral("BZ-ON")); }},
        {"@B=BZ: 1", [](auto& fx) { EXPECT_EQ(fx.buzzer, QStringLiteral("BZ-OFF")); }},
        {"@W=TH: 1", [](auto& fx) { EXPECT_EQ(fx.thresholdDetect, true); }},
        {"@W=TH: 0", [](auto& fx) { EXPECT_EQ(fx.thresholdDetect, false); }},
        {"@T=QRD02",
         [](auto& fx) {
             // For 02, 20 and 5x the scale is 100 divided by the model number: 50, 5 and, for 50,
             // 2. 00 gives 1 instead, 9x is taken as model 10, and 07 matches no model, so it sets
             // nothing.
             EXPECT_EQ(fx.model, QStringLiteral("02"));
             EXPECT_EQ(fx.countsPerG, 50);
         }},
        {"@T=QRD00", [](auto& fx) { EXPECT_EQ(fx.countsPerG, 1); }},
        {"@T=QRD20", [](auto& fx) { EXPECT_EQ(fx.countsPerG, 5); }},
        {"@T=QRD5x", [](auto& fx) { EXPECT_EQ(fx.countsPerG, 2); }},
        {"@T=QRD9x", [](auto& fx) { EXPECT_EQ(fx.model, QStringLiteral("10")); }},
        {"@T=QRD07", [](auto& fx) { EXPECT_TRUE(fx.Empty()); }},
        {"@w=W05", [](auto& fx) { EXPECT_EQ(fx.wait, QStringLiteral("05")); }},
        {"@s=ST: 0", [](auto& fx) { EXPECT_EQ(fx.runState, QStringLiteral("Sleep")); }},
        {"@s=ST: 1", [](auto& fx) { EXPECT_EQ(fx.runState, QStringLiteral("開始")); }},
        {"@C= 1234 32000",
         [](auto& fx) {
             EXPECT_EQ(fx.recordCountText, QStringLiteral("1234"));
             EXPECT_EQ(fx.recordCount, 1234);
             EXPECT_EQ(fx.recordCapacity, QStringLiteral("32000"));
             EXPECT_FALSE(fx.negativeCount);
         }},
        {"@C=-5  32000",
         [](auto& fx) {
             // The text keeps the sign for display while the number is the magnitude, with the
             // sign in its own flag, so the count can serve as a progress maximum.
             EXPECT_EQ(fx.recordCountText, QStringLiteral("-5"));
             EXPECT_EQ(fx.recordCount, 5);
             EXPECT_TRUE(fx.negativeCount);
             EXPECT_EQ(fx.recordCapacity, QStringLiteral("32000"));
         }},
        {"@C=77",
         [](auto& fx) {  // no space after the count: the rest of the line is the count
             EXPECT_EQ(fx.recordCount, 77);
             EXPECT_FALSE(fx.recordCapacity);
         }},
        {"@C=12a 3",
         [](auto& fx) {
             // The whole word is kept for the error message, and recordCount stays unset so that
             // the display can hold on to its last good count.
             EXPECT_EQ(fx.countNotANumber, QStringLiteral("12a"));
             EXPECT_FALSE(fx.recordCount);
         }},
    };
    for (const auto& c : cases) {
        // The checks run inside lambdas, so without the trace a failure would not say which line
        // was being read.
        SCOPED_TRACE(c.line);
        c.check(Read(c.line));
    }
}

TEST(StatusLine, MalformedLinesChangeNothing) {
    // An unknown key, bare keys, text without "@", an empty line, and values that stop too early:
    // "@B=BZ:" ends before the digit that decides between on and off.
    const char* lines[] = {"@",   "@Q=1", "@R", "@I",  "@D=1", "@d=", "@T=QRD", "@B=BZ:",   "@W",
                           "@s=", "@L=1", "@M", "@G=", "@G=3", "@C",  "@Rx",    "nonsense", ""};
    for (const char* line : lines) EXPECT_TRUE(Read(line).Empty()) << line;
}

TEST(FirmwareMarker, FirstSeventyFromPositionTenDecides) {
    // Ten characters fill indexes 0 to 9, so what follows starts at 10, the first place that
    // counts. The last is 49, as the pair with 50 and 49 dots shows.
    const std::string filler(10, '.');
    EXPECT_TRUE(HasFirmwareMarker(filler + "7013"));
    EXPECT_TRUE(HasFirmwareMarker("ABCDE70xxx" + std::string(10, '.') + "7013"));  // "70" at 5 is too early
    EXPECT_FALSE(HasFirmwareMarker(filler + "7099 7013"));                         // the first "70" decides
    EXPECT_FALSE(HasFirmwareMarker(std::string(50, '.') + "7013"));                // starts after position 49
    EXPECT_TRUE(HasFirmwareMarker(std::string(49, '.') + "7013"));
    EXPECT_FALSE(HasFirmwareMarker(filler + "70"));
    // Here "70" starts at 11, well within range, so it is the leading "@" that rules the line out.
    EXPECT_FALSE(HasFirmwareMarker("@" + filler + "7013"));
    EXPECT_FALSE(HasFirmwareMarker("short"));
}

using StatusDisplayTest = Form1Fixture;

TEST_F(StatusDisplayTest, FillsTheWindow) {
    StatusHandling& d = form->Status();
    d.HandleLine("@I=A");
    EXPECT_EQ(ui().ComboBox3->currentText(), QStringLiteral("5msec"));
    EXPECT_EQ(values().fastSampling, 1);
    d.HandleLine("@I=5");
    EXPECT_EQ(values().fastSampling, 0);

    d.HandleLine("@R=J");
    EXPECT_EQ(ui().ComboBox2->currentText(), QStringLiteral("10min"));
    EXPECT_EQ(values().intervalIndex, 5);
    EXPECT_EQ(values().intervalLabel, QStringLiteral("10min"));
    d.HandleLine("@R=Z");
    EXPECT_EQ(ui().ComboBox2->currentText(), QStringLiteral("???"));

    d.HandleLine("@Y=2031");
    EXPECT_EQ(ui().Label15->text(), QStringLiteral("2031"));

    d.HandleLine("@T=QRD02");
    EXPECT_EQ(ui().ComboBox5->currentText(), QStringLiteral("02"));
    EXPECT_EQ(values().countsPerG, 50);
    // An unknown model gives an empty effect, so both the box and the scale must still show what
    // "@T=QRD02" left.
    d.HandleLine("@T=QRD07");
    EXPECT_EQ(ui().ComboBox5->currentText(), QStringLiteral("02"));
    EXPECT_EQ(values().countsPerG, 50);

    d.HandleLine("@C=-5  32000");
    EXPECT_EQ(dialogs.messages, QStringList{QStringLiteral("データ数不具合")});
    EXPECT_EQ(ui().Label13->text(), QStringLiteral("-5"));
    EXPECT_EQ(values().recordCount, 5);
    EXPECT_EQ(ui().ProgressBar1->maximum(), 5);
    EXPECT_EQ(ui().ProgressBar1->value(), 0);

    d.HandleLine("@C=x1 2");
    EXPECT_EQ(dialogs.errors, QStringList{QStringLiteral("'x1' は整数ではありません")});
    EXPECT_EQ(values().recordCount, 5);  // kept

    // Showing settings sends nothing.
    EXPECT_TRUE(port.writes.empty());
}

TEST_F(StatusDisplayTest, FirmwareButtonsAppearForAnUpdatableLogger) {
    StatusHandling& d = form->Status();
    d.HandleLine("ZORV QRD-10 FW 7099");
    EXPECT_FALSE(ui().Button37->isVisibleTo(form.get()));
    d.HandleLine("ZORV QRD-10 FW 7013");
    EXPECT_EQ(values().firmwareUpdatable, 1);
    // isVisibleTo asks whether the button would show once the form does, so the check holds even
    // if the form is not on screen.
    for (auto* b : {ui().Button37, ui().Button38, ui().Button39}) EXPECT_TRUE(b->isVisibleTo(form.get()));
}

TEST_F(StatusDisplayTest, ThresholdDetectionChangeAnswersTheLogger) {
    Connect();
    port.SetOpen(true);  // inside the status reply
    form->Status().HandleLine("@W=TH: 1");
    EXPECT_TRUE(ui().CheckBox2->isChecked());
    EXPECT_EQ(values().thresholdDetectOn, 1);
    EXPECT_EQ(ui().Edit12->text(), QStringLiteral("1"));
    // The logger's report ticks the box, and that change sends a command back. Only "k1" is
    // written at once; "p" waits in the first follow-up slot.
    EXPECT_EQ(port.writes, std::vector<std::string>{"k1"});
    EXPECT_EQ(requests().FollowUps()[0], "p");

    port.ClearWrites();
    form->Status().HandleLine("@W=TH: 1");  // unchanged: runs nothing
    EXPECT_TRUE(port.writes.empty());

    form->Status().HandleLine("@W=TH: 0");
    EXPECT_FALSE(ui().CheckBox2->isChecked());
    EXPECT_EQ(values().thresholdDetectOn, 0);
    EXPECT_EQ(port.writes, std::vector<std::string>{"k0"});
}

TEST_F(StatusDisplayTest, UserClickOnCheckBox2SendsTheOpposite) {
    Connect();
    ui().CheckBox2->click();
    EXPECT_EQ(port.writes, std::vector<std::string>{"k1"});
    EXPECT_TRUE(ui().CheckBox2->isChecked());
    EXPECT_EQ(form->Timer1().Interval(), 0);
    ui().CheckBox2->click();
    // Writes pile up over both clicks. The extra parentheses keep the macro from splitting its
    // argument at the comma inside the braces.
    EXPECT_EQ(port.writes, (std::vector<std::string>{"k1", "k0"}));
}

}  // namespace
}  // namespace zorv::test
