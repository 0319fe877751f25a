// Online capture and live monitor against the virtual logger: the stream is
// captured in real time without losing a sample, and the monitor asks for a
// reading per tick and for the status once it is switched off.
#include <gtest/gtest.h>

#include <QSlider>
#include <QStringList>

#include "core/Listing.h"
#include "data/CaptureFormat.h"
#include "data/OnlineCapture.h"
#include "integration/LoggerFixture.h"

namespace zorv::test {
namespace {

class CaptureIntegration : public LoggerFixture {
protected:
    void SetUp() override {
        LoggerFixture::SetUp();
        ASSERT_TRUE(ConnectedAndIdle());
        ASSERT_TRUE(logger.WaitForTranscript("mmpp"));
    }

    // Presses "5ms" and types `seconds` once the reading has arrived.
    void Capture(const QString& seconds) {
        dialogs.answer = seconds;
        dialogs.whileAsking = [this] { WaitUntil([this] { return form->Memo1().Count() >= 1; }); };
        ui().Button40->click();
    }

    // The capture has ended and its listing is built.
    bool Captured(int ms) {
        return WaitUntil([this] { return form->Capture().Progress().row == 0 && form->Memo1().Count() > 2; }, ms);
    }

    // Every data line holds the next sample of the stream: none lost, none twice.
    void ExpectEverySampleInOrder(std::size_t rows) {
        const auto& lines = form->Memo1().Lines();
        ASSERT_EQ(lines.size(), 2 + rows + 1);
        for (std::size_t w = 1; w <= rows; ++w) {
            const QStringList fields = QString::fromStdString(lines[1 + w]).split(u',');
            ASSERT_EQ(fields.size(), 5) << lines[1 + w];
            const int expected = static_cast<int>((w - 1) % kSequencePeriod);
            ASSERT_EQ(SequenceOf(fields[1].trimmed().toInt(), fields[2].trimmed().toInt()), expected)
                << "row " << w << ": " << lines[1 + w];
            ASSERT_EQ(fields[3].trimmed().toInt(), 10) << "1 G";
        }
    }

    // The host's commands since the connection, one a line.
    QStringList Commands() const {
        QFile f(logger.Root() + "/transcript.log");
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }
};

TEST_F(CaptureIntegration, AFiveSecondCaptureInRealTimeLosesNoSample) {
    Capture(QStringLiteral("5"));
    ASSERT_EQ(form->Capture().Progress().rowsWanted, 1000);
    ASSERT_TRUE(Captured(20000));

    const auto& lines = form->Memo1().Lines();
    EXPECT_EQ(lines[0].rfind("Start Time=", 0), 0u);
    EXPECT_NE(lines[0].find(" @1G=10"), std::string::npos);
    EXPECT_EQ(lines[1].rfind("X=", 0), 0u) << lines[1];
    EXPECT_EQ(lines.back().rfind("End=>", 0), 0u);
    ExpectEverySampleInOrder(999);
    // The temperature of the reading closes every line: ' 23.x'.
    EXPECT_EQ(lines[2].substr(lines[2].size() - 6, 4), ", 23") << lines[2];

    EXPECT_TRUE(WaitUntil([&] { return logger.State("capturing") == QStringLiteral("0"); }));
    EXPECT_GE(logger.State("samples_sent").toInt(), 1000);
    const QStringList commands = Commands();
    ASSERT_GE(commands.size(), 3);
    EXPECT_EQ(commands.mid(commands.size() - 3), (QStringList{"n", "x", "<SP>"}));
    EXPECT_NE(form->Timer1().Interval(), 0);
    EXPECT_TRUE(ui().ProgressBar1->isHidden());
}

// Ten times the logger's rate: 6,000 samples in three seconds.
TEST_F(CaptureIntegration, AFasterStreamLosesNoSampleEither) {
    logger.Control(QStringLiteral("set sample_hz 2000"));
    ASSERT_TRUE(WaitUntil([&] { return logger.State("sample_hz") == QStringLiteral("2000"); }));
    Capture(QStringLiteral("30"));
    ASSERT_EQ(form->Capture().Progress().rowsWanted, 6000);
    ASSERT_TRUE(Captured(30000));
    ExpectEverySampleInOrder(5999);

    // The next exchange starts clean: no sample ran into its lines.
    form->Memo1().Clear();
    form->Session().Requests().RequestStatusRefresh();
    ASSERT_TRUE(WaitUntil([&] { return !form->Session().Requests().StatusRefreshDue(); }));
    ASSERT_TRUE(ConnectedAndIdle());
    ASSERT_GE(form->Memo1().Count(), 1u);
    EXPECT_EQ(form->Memo1().Lines().front().rfind("@M=", 0), 0u) << form->Memo1().Lines().front();
}

TEST_F(CaptureIntegration, MonitorAsksForAReadingEachTickAndTheStatusAfterwards) {
    const int before = static_cast<int>(Commands().size());
    ui().Button10->click();
    ASSERT_TRUE(WaitUntil([&] { return Commands().size() >= static_cast<qsizetype>(before + 4); }));
    ASSERT_TRUE(WaitUntil([&] { return ui().Edit10->text().endsWith(u'C'); }));
    EXPECT_TRUE(ui().Edit10->text().startsWith(QStringLiteral("23.")));
    EXPECT_EQ(ui().TrackBar3->value(), 30);  // Z: 1 G of model 10
    EXPECT_EQ(ui().Label32->text(), QStringLiteral("   10"));

    ui().Button10->click();
    const int stopped = static_cast<int>(Commands().size());
    ASSERT_TRUE(WaitUntil([&] {
        return Commands().contains(QStringLiteral("p")) && Commands().size() > stopped &&
               Commands().back() == QStringLiteral("p");
    }));
    const QStringList commands = Commands();
    // While monitoring: one reading request per tick and nothing else.
    const QStringList during = commands.mid(before, stopped - before);
    EXPECT_GE(during.size(), 4);
    EXPECT_EQ(during.count(QStringLiteral("n")), during.size()) << during.join(u' ').toStdString();
    EXPECT_EQ(commands.mid(stopped), (QStringList{"p"}));
    EXPECT_TRUE(ConnectedAndIdle());
    EXPECT_FALSE(ui().Memo1->isHidden());
}

}  // namespace
}  // namespace zorv::test
