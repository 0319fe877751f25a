// The status lines into the logger model, its texts and values, without a window.
#include <gtest/gtest.h>
#include <QSignalSpy>

#include "core/LoggerModel.h"
#include "protocol/RecordingTables.h"
#include "protocol/StatusHandling.h"
#include "support/QuietFakes.h"

namespace zorv::test {
namespace {

using T = LoggerModel::Text;

class StatusHandlingTest : public ::testing::Test {
protected:
    LoggerValues& values() { return model.Values(); }

    // The order of these members matters: status is built from the other two and has to come after
    // them.
    LoggerModel model;
    QuietDialogs dialogs;
    StatusHandling status{model, dialogs};
};

// These defaults can be written to files before a logger has reported anything, so they must be
// usable placeholders. The model text, by contrast, starts empty.
TEST_F(StatusHandlingTest, TheValuesThatGoIntoFilesHaveTheirTextsBeforeAnyStatus) {
    EXPECT_EQ(model.Get(T::StartYear), QStringLiteral("20XX"));
    EXPECT_EQ(model.Get(T::UnitNumber), QStringLiteral("00"));
    EXPECT_TRUE(model.BuzzerShowsOn());
    EXPECT_TRUE(model.Get(T::Model).isEmpty());
}

TEST_F(StatusHandlingTest, EachKeyFillsItsField) {
    const struct {
        const char* line;
        T field;
        const char* text;
    } cases[] = {
        {"@M=N0012", T::UnitNumber, "12"},
        {"@Y=2031", T::StartYear, "2031"},
        {"@G=1 ZORV QRD-10", T::FirmwareText, "ZORV QRD-10"},
        {"@T=QRD20", T::Model, "20"},
        {"@R=J", T::Interval, "10min"},
        {"@I=A", T::Sampling, "5msec"},
        {"@d=07", T::Threshold, "07"},
        {"@s=ST: 0", T::RunState, "Sleep"},
        {"@w=W05", T::Wait, "05"},
        {"@C=120 32000", T::RecordCount, "120"},
        {"@C=120 32000", T::RecordCapacity, "32000"},
        {"@A h= 0005, 0000,-0001", T::Hazard, " 05"},
        {"@A h= 0005, 0000,-0001", T::Gravity, "OFF"},
        {"@A h= 0005, 0000,-0001", T::Endless, "ON"},
        {"@L=ADJ12", T::LValue, "12"},
        {"@F x= 0001,-0002, 0003", T::AdjustY, "-02"},
    };
    // All lines go into one model, so fields filled by earlier rows stay set. The three parts of
    // an "@A" line fill three fields: 0005 becomes " 05", 0000 becomes "OFF" and -0001 becomes
    // "ON". From "@F" the second number, -0002, arrives as "-02".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        status.HandleLine(c.line);
        EXPECT_EQ(model.Get(c.field), QString::fromUtf8(c.text));
    }
    EXPECT_EQ(values().countsPerG, 5);
    EXPECT_EQ(values().intervalIndex, 5);
    EXPECT_EQ(values().fastSampling, 1);
    // The number is kept beside the text of the same "@C" line, which reads "120".
    EXPECT_EQ(values().recordCount, 120);
}

// The second line changes nothing, yet it must be signalled, so a listener can tell that a report
// came in.
TEST_F(StatusHandlingTest, ARepeatedReportNotifiesAgain) {
    QSignalSpy texts(&model, &LoggerModel::textChanged);
    status.HandleLine("@Y=2031");
    status.HandleLine("@Y=2031");
    EXPECT_EQ(texts.count(), 2);
}

TEST_F(StatusHandlingTest, SwitchesCountsAndTheFirmwareMarker) {
    QSignalSpy detect(&model, &LoggerModel::thresholdDetectChanged);
    QSignalSpy counts(&model, &LoggerModel::recordCountReported);
    QSignalSpy updatable(&model, &LoggerModel::firmwareUpdatable);

    // The two switches read in opposite ways: 1 turns the buzzer display off, but 1 turns
    // threshold detection on.
    status.HandleLine("@B=BZ: 1");
    EXPECT_FALSE(model.BuzzerShowsOn());
    status.HandleLine("@W=TH: 1");
    EXPECT_TRUE(model.ThresholdDetect());
    EXPECT_EQ(values().thresholdDetectOn, 1);
    EXPECT_EQ(model.Get(T::DetectionFlag), QStringLiteral("1"));
    EXPECT_EQ(detect.count(), 1);

    // A negative count is passed on by its magnitude, 5, and a message tells the user that the
    // count is faulty.
    status.HandleLine("@C=-5  32000");
    ASSERT_EQ(counts.count(), 1);
    EXPECT_EQ(counts.at(0).at(0).toInt(), 5);
    EXPECT_EQ(dialogs.messages, QStringList{QStringLiteral("データ数不具合")});

    status.HandleLine("ZORV QRD-10 FW 7099");
    EXPECT_EQ(updatable.count(), 0);
    status.HandleLine("ZORV QRD-10 FW 7013");
    status.HandleLine("@Y=2031");  // every line while the flag stands
    // 7099 did not raise the signal. 7013 raised it once, and the unrelated year line after it
    // raised it again, which makes two.
    EXPECT_EQ(updatable.count(), 2);
}

}  // namespace
}  // namespace zorv::test
