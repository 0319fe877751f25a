#pragma once
// What the command line asks of the command-line tool, read and checked
// before any logger is touched: the command, its target, its options, and
// the settings and schedule in the forms that go on the wire. Anything the
// tool would refuse is refused here with a usage error.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include <string>
#include <vector>

#include "cli/ArchiveCommand.h"

namespace zorv::cli {

enum class Command {
    List,
    Status,
    Set,
    NewStart,
    On,
    Sleep,
    Schedule,
    Download,
    Capture,
    Monitor,
    FirmwareUpdate,
    Convert,
    Events,  // a listing file's shock events and summary
    Report,  // a listing file's shock report (PDF)
    Archive  // the recording archive's commands
};

// The file a download or a conversion writes: the logger's listing as the
// window saves it, or the analysis file.
enum class FileFormat { Logger, Analysis };

// One NAME=VALUE of `set`, with what goes on the wire and what the status
// answer must show afterwards.
struct Setting {
    enum class Name { Interval, Sampling, Threshold, Model, ThresholdDetect, Buzzer, Wait, Unit };
    Name name;
    QString text;     // the value as the logger reports it ("10min", "16Hz", "07", "10", "05")
    char code = 0;    // interval and sampling: the code letter
    bool on = false;  // switches
};

// The settings of a `zorv status --json` object (one logger's, also as an
// array of one), as NAME=VALUE pairs `set` takes: interval, sampling,
// threshold, wait, buzzer and threshold-detect. The unit number and the
// model say which logger it is and are not copied. Empty with `error` set
// when the text is no such object.
QStringList SettingsOfStatus(const QByteArray& json, QString* error);

// A port ("/dev/ttyUSB0", "ttyUSB0", "COM3") or a unit number (1-99).
struct Target {
    std::string port;
    int unit = 0;  // 0: a port
};

struct Invocation {
    Command command = Command::List;
    std::optional<Target> target;
    bool all = false;
    bool json = false;
    bool generic = false;
    int timeoutMs = 10000;
    std::vector<Setting> settings;
    QString schedule;  // "MM/DD hh:mm"
    bool yes = false;
    std::optional<QString> output;
    bool force = false;
    bool testImage = false;
    FileFormat format = FileFormat::Logger;
    QString input;         // convert: the logger-format file
    QString settingsFile;  // set --from: a `status --json` file whose settings come first
    int seconds = 0;       // capture: how long the logger streams
    int count = 0;         // monitor: readings before it ends (0: until interrupted)
    // Shocks (events, report, download --report): the threshold in g (none:
    // the logger's detection threshold where known, else 2 g), the report's
    // language ("ja", "en"; empty: the desktop's), and download's report.
    std::optional<double> thresholdG;
    QString language;
    bool report = false;
    bool noArchive = false;                 // download: not into the recording archive
    std::optional<ArchiveRequest> archive;  // archive: what it asks
};

// What the command line comes to: an invocation, text to print and exit 0
// (help, version), or a usage error (exit 2).
struct Parsed {
    std::optional<Invocation> invocation;
    QString text;
    QString error;
};

// What --threshold takes, in g.
inline constexpr double kMinThresholdG = 0.01;
inline constexpr double kMaxThresholdG = 300;

Parsed ParseCommandLine(const QStringList& arguments);

// One NAME=VALUE; nothing with `error` set (naming the accepted values).
std::optional<Setting> ParseSetting(const QString& pair, QString* error);
// A target word; nothing when it is neither a port nor a unit number 1-99.
std::optional<Target> ParseTarget(const QString& word);
// True when `target` names `port` ("/x/dev/ttyUSB0" is "ttyUSB0"; "com3" is "COM3").
bool TargetNamesPort(const Target& target, const std::string& port);

// A reservation judged against the clock. The schedule carries no year, so
// the logger starts at the next such minute: this year's, or next year's
// once this year's has passed. A day the scheduled-start dialog would correct
// is refused; a start more than this many days ahead, and 29 February (the
// dialog's leap-year question), ask for --yes.
inline constexpr int kScheduleQuestionDays = 15;
struct ScheduleVerdict {
    QString refusal;      // not empty: refused, whatever --yes says
    QString question;     // not empty: needs --yes
    QString reservation;  // what goes on the wire, "MM/DD hh:mm" (one-digit fields read as two)
};
ScheduleVerdict CheckSchedule(const QString& text, const QDateTime& now);

QString UsageText();
QString CommandHelp(Command command);

}  // namespace zorv::cli
