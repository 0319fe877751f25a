// The command-line tool against the window: for the same action on two
// loggers set up alike, the bytes on the wire are the same, and a download
// saved by the tool is the file the window saves.
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>

#include "data/OnlineCapture.h"
#include "integration/LoggerFixture.h"
#include "platform/PortClaim.h"
#include "support/ScriptedFileDialog.h"
#include "ui/data/ListingFiles.h"
#include "ui/settings/TForm3.h"
#include "ui/settings/TForm5.h"
#include "ui/settings/TForm6.h"

namespace zorv::test {
namespace {

// The clock text the start commands carry differs by the second it was sent.
std::string MaskClock(const std::string& wire) {
    static const QRegularExpression clock(QStringLiteral("s\\d{4}/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d"));
    return QString::fromLatin1(wire).replace(clock, QStringLiteral("s<clock>")).toStdString();
}

struct ZorvRun {
    int status = -1;
    QString out, err;
};

ZorvRun RunZorv(const QString& root, const QStringList& args, const QString& dir = {}) {
    QProcess zorv;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZORV_SYSROOT"), root);
    zorv.setProcessEnvironment(env);
    if (!dir.isEmpty()) zorv.setWorkingDirectory(dir);
    zorv.start(QStringLiteral(ZORV_CLI_EXE), args);
    ZorvRun run;
    if (!zorv.waitForFinished(60000)) return run;
    run.status = zorv.exitStatus() == QProcess::NormalExit ? zorv.exitCode() : -1;
    run.out = QString::fromUtf8(zorv.readAllStandardOutput());
    run.err = QString::fromUtf8(zorv.readAllStandardError());
    return run;
}

class CliIntegration : public LoggerFixture {
protected:
    void BeforeStart() override {
        for (VirtualLogger* l : {&logger, &cliLogger}) {
            l->Control(QStringLiteral("set start 2026/03/04 05:06:00"));
            l->Control(QStringLiteral("set count 250"));
        }
        ASSERT_TRUE(WaitUntil([&] { return logger.State("count") == "250" && cliLogger.State("count") == "250"; }));
    }
    void SetUp() override {
        ASSERT_TRUE(cliLogger.Started());
        LoggerFixture::SetUp();
        form->AttachDialogs(form3, form5, form6);
        ASSERT_TRUE(ConnectedAndIdle());
        ASSERT_TRUE(logger.WaitForTranscript("mmpp"));
    }
    // The window's transcript once its action is over and the link idle.
    std::string WindowWire(std::size_t atLeast) {
        EXPECT_TRUE(WaitUntil([&] { return logger.Transcript().size() >= atLeast; }));
        EXPECT_TRUE(ConnectedAndIdle());
        return MaskClock(logger.Transcript());
    }

public:
    using LoggerFixture::ui;
    VirtualLogger cliLogger;
    TForm3 form3;
    TForm5 form5;
    TForm6 form6;
};

struct WireCase {
    const char* name;
    QStringList args;
    std::function<void(CliIntegration&)> window;
    std::string wire;  // after the connection's "mmpp", the clock masked
};

class CliWire : public CliIntegration, public ::testing::WithParamInterface<WireCase> {};

// Each command of the tool and the window's action for it, on two loggers
// set up alike: the same bytes reach the logger.
TEST_P(CliWire, SendsTheWindowsBytes) {
    const WireCase& c = GetParam();
    c.window(*this);
    const std::string window = WindowWire(4 + c.wire.size());
    const ZorvRun run = RunZorv(cliLogger.Root(), c.args);
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(window, "mmpp" + c.wire);
    EXPECT_EQ(MaskClock(cliLogger.Transcript()), "mmpp" + c.wire);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, CliWire,
    ::testing::Values(
        WireCase{
            "interval", {"set", "interval=1sec"}, [](CliIntegration& t) { UserPick(t.ui().ComboBox2, "1sec"); }, "jap"},
        WireCase{"sampling",
                 {"set", "sampling=Real(32Hz)"},
                 [](CliIntegration& t) { UserPick(t.ui().ComboBox3, "Real(32Hz)"); },
                 "i5p"},
        WireCase{
            "threshold", {"set", "threshold=12"}, [](CliIntegration& t) { UserPick(t.ui().ComboBox1, "12"); }, "d12p"},
        WireCase{"model", {"set", "model=50"}, [](CliIntegration& t) { UserPick(t.ui().ComboBox5, "50"); }, "50p"},
        WireCase{"detect", {"set", "threshold-detect=on"}, [](CliIntegration& t) { t.ui().CheckBox2->click(); }, "k1p"},
        WireCase{
            "buzzer", {"set", "buzzer=off"}, [](CliIntegration& t) { emit t.ui().Label19->doubleClicked(); }, "z1p"},
        WireCase{"wait",
                 {"set", "wait=7"},
                 [](CliIntegration& t) {
                     emit t.ui().Label30->clicked();
                     t.form6.ui.Edit1->setText("7");
                     t.form6.ui.Button1->click();
                 },
                 "w07p"},
        WireCase{"unit",
                 {"set", "unit=5"},
                 [](CliIntegration& t) {
                     emit t.ui().Label17->doubleClicked();
                     t.form3.ui.Edit1->setText("5");
                     t.form3.ui.Button1->click();
                 },
                 "N05p"},
        WireCase{"newstart", {"new-start", "--yes"}, [](CliIntegration& t) { t.ui().Button2->click(); }, "s<clock>t"},
        WireCase{"sleep", {"sleep"}, [](CliIntegration& t) { UserPick(t.ui().ComboBox4, "Sleep"); }, "fp"},
        WireCase{"on",
                 {"on"},
                 [](CliIntegration& t) {
                     // Typed: the start selector offers "開始" only as the status shows it.
                     t.ui().ComboBox4->lineEdit()->setText(QStringLiteral("開始"));
                     emit t.ui().ComboBox4->lineEdit()->textEdited(QStringLiteral("開始"));
                 },
                 "op"}),
    [](const ::testing::TestParamInfo<WireCase>& info) { return std::string(info.param.name); });

// A scheduled start: the dialog confirmed unchanged (the connection's
// minute) and the same reservation given to the tool.
TEST_F(CliIntegration, ScheduleSendsTheWindowsFourSteps) {
    const QString reservation = ui().Label25->text();
    const int index = ui().ComboBox4->findText(QStringLiteral("予約開始"));
    ui().ComboBox4->setCurrentIndex(index);
    emit ui().ComboBox4->activated(index);
    ASSERT_TRUE(form5.isVisible());
    form5.ui.Button1->click();
    const std::string expected = "mmpps<clock>l" + reservation.toStdString() + "ft";
    EXPECT_EQ(WindowWire(expected.size() + 12), expected);  // the clock is 19 characters

    const ZorvRun run = RunZorv(cliLogger.Root(), {"schedule", "--yes", reservation});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(MaskClock(cliLogger.Transcript()), expected);
    EXPECT_EQ(cliLogger.State("reservation"), reservation);
}

// "取得" then "保存" in the window and `zorv download` give the same file.
TEST_F(CliIntegration, DownloadSavesTheWindowsFile) {
    QTemporaryDir dir;
    ui().Button30->click();
    ASSERT_TRUE(
        WaitUntil([&] { return !form->Session().Modes().In(LinkMode::Download) && !ui().Memo1->isHidden(); }, 30000));
    ScriptedFileDialog save, open;
    form->Files().UseDialogs(save, open);
    save.answers << dir.filePath("window.csv");
    ui().Button6->click();

    const ZorvRun run = RunZorv(cliLogger.Root(), {"download", "-o", "tool"}, dir.path());
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QStringLiteral("tool.csv\n"));
    QFile window(dir.filePath("window.csv")), tool(dir.filePath("tool.csv"));
    ASSERT_TRUE(window.open(QIODevice::ReadOnly));
    ASSERT_TRUE(tool.open(QIODevice::ReadOnly));
    const QByteArray bytes = window.readAll();
    EXPECT_EQ(bytes.count('\n'), 252);
    EXPECT_EQ(tool.readAll(), bytes);
    EXPECT_EQ(MaskClock(cliLogger.Transcript()), "mmppD");

    // An existing file stays as it was unless --force.
    const ZorvRun again = RunZorv(cliLogger.Root(), {"download", "-o", "window.csv"}, dir.path());
    EXPECT_EQ(again.status, 1);
    EXPECT_TRUE(again.err.contains("window.csv exists")) << again.err.toStdString();
    EXPECT_EQ(MaskClock(cliLogger.Transcript()), "mmppD") << "refused before anything is sent";
}

// "5ms" then "保存" in the window and `zorv capture` give the same listing
// and the same bytes on the wire; only the start and end times differ.
TEST_F(CliIntegration, CaptureSavesTheWindowsListing) {
    QTemporaryDir dir;
    dialogs.answer = QStringLiteral("5");
    dialogs.whileAsking = [this] { WaitUntil([this] { return form->Memo1().Count() >= 1; }); };
    ui().Button40->click();
    ASSERT_TRUE(WaitUntil([&] { return form->Capture().Progress().row == 0 && form->Memo1().Count() > 2; }, 30000));
    ScriptedFileDialog save, open;
    form->Files().UseDialogs(save, open);
    save.answers << dir.filePath("window.csv");
    ui().Button6->click();

    const ZorvRun run = RunZorv(cliLogger.Root(), {"capture", "--seconds", "5", "-o", "tool.csv"}, dir.path());
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QStringLiteral("tool.csv\n"));
    QFile window(dir.filePath("window.csv")), tool(dir.filePath("tool.csv"));
    ASSERT_TRUE(window.open(QIODevice::ReadOnly));
    ASSERT_TRUE(tool.open(QIODevice::ReadOnly));
    QList<QByteArray> windowLines = window.readAll().split('\n'), toolLines = tool.readAll().split('\n');
    ASSERT_EQ(windowLines.size(), 2 + 999 + 1 + 1) << "headers, samples, the end line and the final line end";
    ASSERT_EQ(toolLines.size(), windowLines.size());
    const QRegularExpression start(QStringLiteral("^Start Time=\\d{4}/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d @1G=10\r$"));
    for (const auto* lines : {&windowLines, &toolLines}) {
        EXPECT_TRUE(start.match(QString::fromLatin1(lines->front())).hasMatch()) << lines->front().toStdString();
        EXPECT_TRUE(lines->at(lines->size() - 2).startsWith("End=>")) << lines->at(lines->size() - 2).toStdString();
    }
    // Each sample line starts with the capture's date and minute, which may
    // turn between the two captures; what follows is the sample's.
    auto samples = [](QList<QByteArray> lines) {
        for (QByteArray& line : lines) line = line.mid(17);
        return lines;
    };
    EXPECT_EQ(toolLines.at(1), windowLines.at(1)) << "the reading";
    EXPECT_EQ(samples(toolLines.mid(2, 999)), samples(windowLines.mid(2, 999))) << "every sample";
    EXPECT_EQ(cliLogger.Transcript(), "mmppnx ") << "a reading, the stream's start and its stop";
    EXPECT_EQ(logger.Transcript().substr(0, 7), cliLogger.Transcript()) << "as the window sends them";
}

// `zorv monitor` asks for a reading every 300 ms and prints each; --count
// ends it, --json gives typed values.
TEST_F(CliIntegration, MonitorPrintsLiveReadings) {
    const ZorvRun run = RunZorv(cliLogger.Root(), {"monitor", "--count", "3", "--json"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QStringList lines = run.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << run.out.toStdString();
    for (const QString& line : lines) {
        const QJsonObject o = QJsonDocument::fromJson(line.toUtf8()).object();
        EXPECT_TRUE(o["x"].isDouble() && o["y"].isDouble() && o["z"].isDouble()) << line.toStdString();
        EXPECT_EQ(o["z"].toInt(), 10) << "1 G at 10 counts per G";
        EXPECT_DOUBLE_EQ(o["z_g"].toDouble(), 1.0);
        EXPECT_NEAR(o["temperature_c"].toDouble(), 23.5, 0.5);
    }
    EXPECT_EQ(cliLogger.Transcript(), "mmppnnn") << "one request per reading";

    const ZorvRun text = RunZorv(cliLogger.Root(), {"monitor", "--count", "1"});
    ASSERT_EQ(text.status, 0) << text.err.toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\\.\\d{3}  X +-?\\d+ \\( *-?\\d\\.\\d\\d g\\)  "
                                                  "Y .*  Z   10 \\(  1\\.00 g\\)   23\\.\\d C\n$"))
                    .match(text.out)
                    .hasMatch())
        << text.out.toStdString();
}

// While the window is connected to its logger, the tool leaves it alone and
// says who holds it.
TEST_F(CliIntegration, ThePortOfTheWindowsLoggerIsRefused) {
    // The window in this test claims no port; a claim held here stands for it.
    const std::string port = (cliLogger.Root() + "/dev/ttyUSB0").toStdString();
    auto claim = PortClaim::Acquire(port, "zorv_updater (pid 4242)");
    ASSERT_NE(claim, nullptr);
    const ZorvRun run = RunZorv(cliLogger.Root(), {"status"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, QString::fromStdString("zorv: " + port + ": in use by zorv_updater (pid 4242)\n"));
    EXPECT_EQ(cliLogger.Transcript(), "") << "not a byte to a logger in use";
    claim.reset();
    EXPECT_EQ(RunZorv(cliLogger.Root(), {"status"}).status, 0);
}

}  // namespace
}  // namespace zorv::test
