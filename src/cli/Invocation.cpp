/*
 * Turns the words typed after the program's name into a checked request, or into a text to print
 * or an error, without talking to a logger. ParseCommandLine reads the words in one pass, then
 * checks options against the command, and only then interprets targets, files and settings, since
 * an option may stand before the command it belongs to. Settings from the line and from a saved
 * status file become the same NAME=VALUE strings and go through ParseSetting, so both meet the
 * same rules. TargetNamesPort and CheckSchedule are separate: they need a real port name or the
 * current time, which parsing does not have. The help texts at the end repeat the limits checked
 * above them.
 */
#include "cli/Invocation.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <array>

#include "data/CaptureFormat.h"
#include "protocol/RecordingTables.h"
#include "settings/ReservationRules.h"

namespace zorv::cli {
namespace {

// Pairs the word typed with its command. The word is a plain C string so that the table can be
// constexpr.
struct CommandName {
    const char* word;
    Command command;
};
// The count is part of the type: one more entry does not compile until 15 is raised, while one
// fewer would leave an entry with a null word for CommandOf to read. A new command also needs a
// case in CommandHelp, a line in UsageText and a place in the option checks of ParseCommandLine.
constexpr std::array<CommandName, 15> kCommands{{
    {"list", Command::List},
    {"status", Command::Status},
    {"set", Command::Set},
    {"new-start", Command::NewStart},
    {"on", Command::On},
    {"sleep", Command::Sleep},
    {"schedule", Command::Schedule},
    {"download", Command::Download},
    {"capture", Command::Capture},
    {"monitor", Command::Monitor},
    {"firmware-update", Command::FirmwareUpdate},
    {"convert", Command::Convert},
    {"events", Command::Events},
    {"report", Command::Report},
    {"archive", Command::Archive},
}};

// Compares exactly, case included, so "List" is unknown. "help" is deliberately absent from the
// table: ParseCommandLine handles that word itself before it asks here.
std::optional<Command> CommandOf(const QString& word) {
    for (const CommandName& c : kCommands)
        if (word == QLatin1String(c.word)) return c.command;
    return std::nullopt;
}

// A whole number of one or two digits within lo..hi.
std::optional<int> SmallNumber(const QString& text, int lo, int hi) {
    // The pattern is tested first because toInt alone would also take a sign or surrounding
    // spaces, such as "+5". It also bounds the length: "007" is refused although its value is 7,
    // while "07" gives 7.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,2}$"));
    if (!digits.match(text).hasMatch()) return std::nullopt;
    const int n = text.toInt();
    if (n < lo || n > hi) return std::nullopt;
    return n;
}

// Pads with a zero to at least two places: 5 becomes "05" and 12 stays "12". It does not cut
// longer numbers, so callers check the range first.
QString TwoDigitText(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

// Keeps "neither word" apart from "off": an empty optional means the text was not understood, and
// callers must test that before they use the bool inside.
std::optional<bool> Switch(const QString& text) {
    if (text.compare(u"on", Qt::CaseInsensitive) == 0) return true;
    if (text.compare(u"off", Qt::CaseInsensitive) == 0) return false;
    return std::nullopt;
}

// The label as the logger reports it, whatever the case of the value typed.
std::optional<QString> LabelOf(const QStringList& labels, const QString& value) {
    for (const QString& label : labels)
        if (label.compare(value, Qt::CaseInsensitive) == 0) return label;
    return std::nullopt;
}

}  // namespace

// Splits at the first '=' and checks the value by the rule for that name; names are matched
// exactly, in lower case. On refusal it returns nothing and, when error is not null, writes a
// message listing what would have been accepted. On success the result holds the value in the form
// to be used, such as "05" for threshold=5, not always as typed.
std::optional<Setting> ParseSetting(const QString& pair, QString* error) {
    // Only the first '=' separates, so a later one stays in the value: "model=a=b" has the value
    // "a=b". With no '=' at all the whole text serves as the name, for the messages.
    const qsizetype eq = pair.indexOf(u'=');
    const QString name = eq < 0 ? pair : pair.left(eq);
    const QString value = eq < 0 ? QString() : pair.mid(eq + 1);
    const auto refuse = [&](const QString& accepted) -> std::optional<Setting> {
        // The three texts go into one arg call, which replaces all markers in a single pass.
        // Chained calls would search the typed value again, and a '%3' in it would be replaced
        // too.
        if (error) *error = QStringLiteral("%1: '%2' is not accepted; %1 takes %3").arg(name, value, accepted);
        return std::nullopt;
    };
    // A missing '=' is told apart from an empty value: "interval" is refused here, while
    // "interval=" goes on and gets the list of accepted intervals.
    if (eq < 0) {
        if (error) *error = QStringLiteral("'%1' is not NAME=VALUE").arg(pair);
        return std::nullopt;
    }
    using N = Setting::Name;
    if (name == u"interval") {
        const QStringList labels = IntervalSelectorItems();
        const auto label = LabelOf(labels, value);
        if (!label) return refuse(labels.join(u' '));
        // The code is looked up with the label from the list, not with the typed text, so a value
        // in another case still finds its code. The dereference relies on each label of
        // IntervalSelectorItems having a code; adding a label without one would break this line.
        return Setting{N::Interval, *label, *IntervalCodeOf(*label)};
    }
    if (name == u"sampling") {
        const QStringList labels = SamplingSelectorItems();
        const auto label = LabelOf(labels, value);
        if (!label) return refuse(labels.join(u' '));
        return Setting{N::Sampling, *label, SamplingCodeOf(*label)};
    }
    if (name == u"threshold") {
        // The upper end is 98, not 99, unlike wait and unit. "5" is accepted and stored as "05";
        // "99" and "100" are refused, the first by range and the second by length.
        const auto n = SmallNumber(value, 0, 98);
        if (!n) return refuse(QStringLiteral("00 to 98 (one digit is read as two: 5 is 05)"));
        return Setting{N::Threshold, TwoDigitText(*n)};
    }
    if (name == u"model") {
        const QStringList models = ModelSelectorItems();
        if (!models.contains(value)) return refuse(models.join(u' '));
        return Setting{N::Model, value};
    }
    if (name == u"threshold-detect" || name == u"buzzer") {
        const auto on = Switch(value);
        if (!on) return refuse(QStringLiteral("on or off"));
        // Both switches share this branch and differ only in the name stored. The text keeps the
        // value as typed, say "ON", so the final bool is the field to act on; the 0 only fills the
        // place of the code, which a switch does not have.
        return Setting{name == u"buzzer" ? N::Buzzer : N::ThresholdDetect, value, 0, *on};
    }
    if (name == u"wait") {
        const auto n = SmallNumber(value, 0, 99);
        if (!n) return refuse(QStringLiteral("a number from 0 to 99"));
        return Setting{N::Wait, TwoDigitText(*n)};
    }
    if (name == u"unit") {
        // Starts at 1 because 0 is no unit number: in a Target, unit 0 means that a port was given
        // instead.
        const auto n = SmallNumber(value, 1, 99);
        if (!n) return refuse(QStringLiteral("a number from 1 to 99"));
        return Setting{N::Unit, TwoDigitText(*n)};
    }
    if (error)
        *error = QStringLiteral(
                     "unknown setting '%1'; the settings are interval, sampling, threshold, model, "
                     "threshold-detect, buzzer, wait and unit")
                     .arg(name);
    return std::nullopt;
}

// Rebuilds the NAME=VALUE words that would set another logger the same way. It returns an empty
// list on failure, and a successful result is never empty, so callers can test for emptiness
// alone. Values are only turned into text here; whether a setting accepts them is decided later by
// ParseSetting.
QStringList SettingsOfStatus(const QByteArray& json, QString* error) {
    const auto refuse = [error](const QString& why) {
        if (error) *error = why;
        return QStringList();
    };
    QJsonParseError parseError{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    // A null document covers both broken JSON and empty input, and the parser's own message says
    // which.
    if (doc.isNull()) return refuse(QStringLiteral("not JSON (%1)").arg(parseError.errorString()));
    // For an array object() gives an empty object, which the branch below replaces with the
    // array's only element.
    QJsonObject status = doc.object();
    if (doc.isArray()) {
        const QJsonArray loggers = doc.array();
        // An array of one is accepted, since the status of all loggers is written as an array even
        // when one is plugged in. With none or several there is no telling whose settings to copy.
        // An element that is not an object turns into an empty one and is refused at the end, when
        // no pair was found.
        if (loggers.size() != 1)
            return refuse(QStringLiteral("holds %1 loggers' status; give one logger's (zorv status TARGET --json)")
                              .arg(loggers.size()));
        status = loggers.first().toObject();
    }
    // The keys of `status --json` and the names `set` takes, in the order the
    // status lists them.
    struct Key {
        const char* json;
        // Kept apart from the JSON key because the two spellings can differ: threshold_detect in
        // the file is threshold-detect for set.
        const char* setting;
    };
    // This order is also the order in which the settings are later applied. Unit number and model
    // are left out, so a copied set-up never changes what identifies the target logger; adding the
    // unit here would make it fail with --all.
    constexpr Key kKeys[] = {{"interval", "interval"},   {"sampling", "sampling"},
                             {"threshold", "threshold"}, {"wait", "wait"},
                             {"buzzer", "buzzer"},       {"threshold_detect", "threshold-detect"}};
    QStringList pairs;
    for (const Key& key : kKeys) {
        const QJsonValue v = status.value(QLatin1String(key.json));
        QString text;
        // A missing key is skipped, so a file with only some of the settings still works. A key
        // that is present with null is not undefined: it falls through to the refusal below and
        // fails the whole file.
        if (v.isUndefined()) continue;
        if (v.isBool())
            text = v.toBool() ? QStringLiteral("on") : QStringLiteral("off");
        else if (v.isDouble() && v.toDouble() == static_cast<double>(v.toInt()))
            text = QString::number(v.toInt());
        else if (v.isString())
            text = v.toString();
        else
            return refuse(QStringLiteral("%1 holds no value set takes").arg(QLatin1String(key.json)));
        pairs << QStringLiteral("%1=%2").arg(QLatin1String(key.setting), text);
    }
    if (pairs.isEmpty()) return refuse(QStringLiteral("holds none of a status's settings"));
    return pairs;
}

// Decides from the shape of the word alone, without looking at the ports present. A word made only
// of digits is always a unit number, so "100" or "0" is refused and not tried as a port name. Any
// other word is taken as a port, with unit 0 to mark it as such.
std::optional<Target> ParseTarget(const QString& word) {
    if (word.isEmpty() || word.startsWith(u'-')) return std::nullopt;
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    if (digits.match(word).hasMatch()) {
        const auto unit = SmallNumber(word, 1, 99);
        if (!unit) return std::nullopt;
        return Target{{}, *unit};
    }
    // Refuses a word no port could have: one of more than 4096 characters, or one with a NUL
    // inside, at which a system call taking a C string would stop reading.
    if (word.size() > 4096 || word.contains(QChar(0))) return std::nullopt;
    return Target{word.toStdString(), 0};
}

// True when the target was given as a port and means this one. A bare name also matches the last
// part of a path, and case is ignored throughout. A target that gives a unit number never matches
// here, so the caller has to compare unit numbers separately.
bool TargetNamesPort(const Target& target, const std::string& port) {
    if (target.unit != 0 || target.port.empty()) return false;
    const QString wanted = QString::fromStdString(target.port);
    const QString name = QString::fromStdString(port);
    if (wanted.compare(name, Qt::CaseInsensitive) == 0) return true;
    // A name with a separator is meant as a whole path. Having failed the full comparison, it must
    // not match by its last part, or a path in one directory would select a port in another.
    if (wanted.contains(u'/') || wanted.contains(u'\\')) return false;
    // Takes the later of the two kinds of separator. For "/dev/ttyUSB0" the last slash is at 4, so
    // the text from 5 on, "ttyUSB0", is compared. For "COM3" both searches give -1 and mid(0) is
    // the whole name.
    const qsizetype slash = std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
    return name.mid(slash + 1).compare(wanted, Qt::CaseInsensitive) == 0;
}

// The verdict has three parts in order: a refusal, a question to put to the user, and the
// reservation text. A refusal comes with no reservation; a question comes with one, so that the
// schedule can go ahead once it is answered. The time is passed in, so the result depends on the
// arguments and not on a clock read here.
ScheduleVerdict CheckSchedule(const QString& text, const QDateTime& now) {
    // Month, day and hour may have one digit, but the minute needs two: "1/5 8:00" fits and "1/5
    // 8:0" does not. Exactly one space separates date and time.
    static const QRegularExpression form(QStringLiteral("^([0-9]{1,2})/([0-9]{1,2}) ([0-9]{1,2}):([0-9]{2})$"));
    const auto m = form.match(text);
    const QString shape = QStringLiteral(
                              "'%1' is not a schedule: give \"MM/DD hh:mm\" with month 01-12, day 01-31, "
                              "hour 00-23 and minute 00-59")
                              .arg(text);
    if (!m.hasMatch()) return {shape, {}, {}};
    const int month = m.captured(1).toInt(), day = m.captured(2).toInt();
    const int hour = m.captured(3).toInt(), minute = m.captured(4).toInt();
    // Hour and minute need no lower bound, since the pattern lets no sign through. Days are
    // checked only against 31 here; whether the month has that day is left to CheckDay.
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59) return {shape, {}, {}};
    // One-digit fields are read as two, as the logger takes them.
    const QString reservation =
        QStringLiteral("%1/%2 %3:%4")
            .arg(TwoDigitText(month), TwoDigitText(day), TwoDigitText(hour), TwoDigitText(minute));

    // A day that needs correcting is refused and not silently changed; the corrected day appears
    // only in the message. This test must come before the one on the message, which takes any
    // remaining message to be about the leap day.
    const DayVerdict dayVerdict = CheckDay(month, day);
    if (dayVerdict.correctedDay != 0)
        return {QStringLiteral("%1/%2 does not exist; the scheduled-start dialog would make it %1/%3")
                    .arg(TwoDigitText(month), TwoDigitText(day), TwoDigitText(dayVerdict.correctedDay)),
                {},
                {}};
    // Returning here also keeps 02/29 away from the date arithmetic below, where QDate would be
    // invalid in a common year and the comparisons would mean nothing.
    if (dayVerdict.message)
        return {{},
                QStringLiteral("%1/%2 exists only in a leap year").arg(TwoDigitText(month), TwoDigitText(day)),
                reservation};

    // The schedule carries no year: the logger starts at the next such
    // minute, this year's or, once that has passed, next year's.
    const QDateTime minuteNow(now.date(), QTime(now.time().hour(), now.time().minute()));
    QDateTime start(QDate(now.date().year(), month, day), QTime(hour, minute));
    // Both sides are whole minutes and the test is strict, so the current minute still counts as
    // this year's: at 12:00:30 a schedule for 12:00 equals minuteNow and stays. With the seconds
    // left in, it would move a year ahead.
    if (start < minuteNow) start = start.addYears(1);
    const QString nowText = minuteNow.toString(QStringLiteral("MM/dd hh:mm"));
    // Compared in seconds, so a start exactly at the limit raises no question but one a minute
    // later does. With the 15 days the help text gives, "01/05 08:00" at 12/20 08:00 moves to next
    // year, is 16 days ahead and is asked about. The number shown is rounded down: 15 days and one
    // hour reads as 15 days.
    if (minuteNow.secsTo(start) > kScheduleQuestionDays * 24 * 3600)
        return {{},
                QStringLiteral("%1 is %2 days ahead: the logger would start on %3 (now %4)")
                    .arg(reservation)
                    .arg(minuteNow.secsTo(start) / (24 * 3600))
                    .arg(start.toString(QStringLiteral("yyyy/MM/dd")), nowText),
                reservation};
    return {{}, {}, reservation};
}

namespace {

// For mistakes in how the command was written. Messages about a setting's value or the contents of
// a file go out without this hint, since they already say what is wrong.
QString Usage(const QString& error) { return QStringLiteral("%1 (see zorv --help)").arg(error); }

}  // namespace

// The result has three parts: a request to run, a text to print, or an error; each return fills
// the part that applies and leaves the others empty. The first mistake met ends the parsing, so
// one error is reported at a time. With set --from this also reads the settings file, so a bad
// file is found before any logger is contacted.
Parsed ParseCommandLine(const QStringList& arguments) {
    Invocation inv;
    std::optional<Command> command;
    bool help = false, helpWord = false, formatGiven = false;
    QStringList positionals;
    QStringList pairs;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        // Gives the value of an option in either form, "--timeout=5" or "--timeout 5". The second
        // form moves i on, so the loop does not see the value as a word of its own. The next word
        // is taken whatever it looks like, which is what lets "-o -" work; "--timeout --json"
        // takes "--json" as the value and is then refused as no number. It returns false only when
        // nothing follows.
        const auto value = [&](const QString& option, QString* out) {
            if (a.startsWith(option + u'=')) {
                *out = a.mid(option.size() + 1);
                return true;
            }
            if (i + 1 >= arguments.size()) return false;
            *out = arguments[++i];
            return true;
        };
        QString v;
        if (a == u"-h" || a == u"--help") {
            // Only noted, not answered at once, because the command may still follow: "--help
            // download" and "download --help" both end in that command's help.
            help = true;
        } else if (a == u"--version") {
            // Answers at once, so words after it are not looked at, but a mistake before it is
            // still reported.
            return {std::nullopt, QStringLiteral("zorv " ZORV_VERSION), {}};
        } else if (a == u"--generic") {
            inv.generic = true;
        } else if (a == u"--timeout" || a.startsWith(u"--timeout=")) {
            if (!value(QStringLiteral("--timeout"), &v))
                return {std::nullopt, {}, Usage(QStringLiteral("--timeout needs a number of seconds"))};
            bool ok = false;
            const int seconds = v.toInt(&ok);
            // The range also keeps the product below small: at most 600 seconds, or 600000 ms,
            // which fits an int easily.
            if (!ok || seconds < 1 || seconds > 600)
                return {std::nullopt, {}, Usage(QStringLiteral("--timeout takes 1 to 600 seconds, not '%1'").arg(v))};
            inv.timeoutMs = seconds * 1000;
        } else if (a == u"--json") {
            inv.json = true;
        } else if (a == u"--all") {
            inv.all = true;
        } else if (a == u"--yes" || a == u"-y") {
            inv.yes = true;
        } else if (a == u"--force" || a == u"-f") {
            inv.force = true;
        } else if (a == u"--from" || a.startsWith(u"--from=")) {
            // An empty name has to be refused here, because an empty settingsFile stands for "not
            // given" in the later checks and the option would otherwise be ignored silently.
            if (!value(QStringLiteral("--from"), &v) || v.isEmpty())
                return {std::nullopt, {}, Usage(QStringLiteral("--from needs a file written by zorv status --json"))};
            inv.settingsFile = v;
        } else if (a == u"--seconds" || a.startsWith(u"--seconds=")) {
            bool ok = false;
            // ok starts false and is set only by toInt, so a missing value and one that is no
            // number end in the same refusal. After parsing, seconds at 0 means that the option
            // was not given; count works the same way.
            if (value(QStringLiteral("--seconds"), &v)) inv.seconds = v.toInt(&ok);
            if (!ok || inv.seconds < kCaptureMinSeconds || inv.seconds > kCaptureMaxSeconds)
                return {
                    std::nullopt,
                    {},
                    Usage(QStringLiteral("--seconds takes %1 to %2").arg(kCaptureMinSeconds).arg(kCaptureMaxSeconds))};
        } else if (a == u"--count" || a.startsWith(u"--count=")) {
            bool ok = false;
            if (value(QStringLiteral("--count"), &v)) inv.count = v.toInt(&ok);
            if (!ok || inv.count < 1)
                return {std::nullopt, {}, Usage(QStringLiteral("--count takes a number of readings, 1 or more"))};
        } else if (a == u"--threshold" || a.startsWith(u"--threshold=")) {
            bool ok = false;
            double g = 0;
            if (value(QStringLiteral("--threshold"), &v)) g = v.toDouble(&ok);
            if (!ok || !(g >= kMinThresholdG && g <= kMaxThresholdG))
                return {std::nullopt,
                        {},
                        Usage(QStringLiteral("--threshold takes g from %1 to %2, not '%3'")
                                  .arg(kMinThresholdG)
                                  .arg(kMaxThresholdG)
                                  .arg(v))};
            inv.thresholdG = g;
        } else if (a == u"--lang" || a.startsWith(u"--lang=")) {
            if (!value(QStringLiteral("--lang"), &v) || (v != u"ja" && v != u"en"))
                return {std::nullopt, {}, Usage(QStringLiteral("--lang takes ja or en"))};
            inv.language = v;
        } else if (a == u"--report") {
            inv.report = true;
        } else if (a == u"--no-archive") {
            inv.noArchive = true;
        } else if (a == u"--test-image") {
            inv.testImage = true;
        } else if (a == u"--format" || a.startsWith(u"--format=")) {
            if (!value(QStringLiteral("--format"), &v) || (v != u"logger" && v != u"analysis"))
                return {std::nullopt, {}, Usage(QStringLiteral("--format takes logger or analysis"))};
            inv.format = v == u"analysis" ? FileFormat::Analysis : FileFormat::Logger;
            // Remembered separately because the format has a default: without this flag a format
            // that was asked for could not be told from one that was not, and convert and the
            // misplaced-option check need the difference.
            formatGiven = true;
        } else if (a == u"-o" || a == u"--output" || a.startsWith(u"--output=")) {
            if (!value(QStringLiteral("--output"), &v) || v.isEmpty())
                return {std::nullopt, {}, Usage(QStringLiteral("-o needs a file or directory"))};
            // Output is optional, so "not given" stays distinct from a name; an empty name never
            // gets this far.
            inv.output = v;
        } else if (a.startsWith(u'-') && a.size() > 1) {
            // Must come after the known options. A lone "-" is let through as an ordinary word,
            // hence the test on the size.
            return {std::nullopt, {}, Usage(QStringLiteral("unknown option '%1'").arg(a))};
        } else if (!command && !helpWord) {
            if (a == u"help") {
                helpWord = true;
                continue;
            }
            command = CommandOf(a);
            if (!command) return {std::nullopt, {}, Usage(QStringLiteral("unknown command '%1'").arg(a))};
            if (*command == Command::Archive) {
                // The archive's commands read their own words.
                ArchiveParsed archive = ParseArchiveArguments(arguments.mid(i + 1));
                if (!archive.error.isEmpty()) return {std::nullopt, {}, QStringLiteral("archive: ") + archive.error};
                if (!archive.request) return {std::nullopt, archive.text, {}};
                inv.command = Command::Archive;
                inv.archive = archive.request;
                return {inv, {}, {}};
            }
        } else if (helpWord) {
            // Words after "help" are looked up as commands but never run, so "help archive"
            // arrives here and not in the archive branch above. The text shown is that of the last
            // one named.
            command = CommandOf(a);
            if (!command) return {std::nullopt, {}, Usage(QStringLiteral("unknown command '%1'").arg(a))};
            // The dereference is sound because the two branches before it take every case without
            // a command. For set, any word with '=' is a setting wherever it stands, so the target
            // may come before, between or after the settings.
            help = true;
        } else if (*command == Command::Set && a.contains(u'=')) {
            pairs << a;
        } else {
            positionals << a;
        }
    }
    // Comes before the test for a missing command, so that "--help" alone prints the general text
    // and is no error.
    if (help || helpWord) return {std::nullopt, command ? CommandHelp(*command) : UsageText(), {}};
    if (!command) return {std::nullopt, {}, Usage(QStringLiteral("no command given"))};
    inv.command = *command;
    const Command c = *command;

    // Gives a ready refusal when an option was used with a command that does not take it, and
    // nothing otherwise, so each rule below fits in one entry.
    const auto misplaced = [&](bool given, const char* option, bool allowed) -> std::optional<Parsed> {
        if (given && !allowed)
            return Parsed{
                std::nullopt, {}, Usage(QStringLiteral("%1 does not go with this command").arg(QLatin1String(option)))};
        return std::nullopt;
    };
    const bool onFile = c == Command::Convert || c == Command::Events || c == Command::Report;
    // Commands that work on files, and those limited to one logger, cannot take --all; list is
    // left out because it already covers every logger.
    const bool takesAll = c != Command::List && c != Command::FirmwareUpdate && !onFile && c != Command::Monitor;
    const bool writes =
        c == Command::Download || c == Command::Convert || c == Command::Capture || c == Command::Report;
    // A download counts as making a report only with --report. Without it, --threshold and --lang
    // are refused for download, not ignored.
    const bool reports = c == Command::Report || (c == Command::Download && inv.report);
    // All entries are evaluated before the loop starts, and the first refusal in list order is the
    // one reported. Each entry tests whether an option was given through its "not given" value, so
    // a new option needs such a value or a flag like formatGiven.
    for (const auto& check :
         {misplaced(inv.json, "--json",
                    c == Command::List || c == Command::Status || c == Command::Monitor || c == Command::Events),
          misplaced(inv.report, "--report", c == Command::Download),
          misplaced(inv.thresholdG.has_value(), "--threshold", reports || c == Command::Events),
          misplaced(!inv.language.isEmpty(), "--lang", reports), misplaced(inv.all, "--all", takesAll),
          misplaced(inv.yes, "--yes", c == Command::Schedule || c == Command::FirmwareUpdate || c == Command::NewStart),
          misplaced(inv.force, "--force", writes || c == Command::Set), misplaced(inv.output.has_value(), "-o", writes),
          misplaced(inv.seconds != 0, "--seconds", c == Command::Capture),
          misplaced(inv.count != 0, "--count", c == Command::Monitor),
          misplaced(formatGiven, "--format", c == Command::Download || c == Command::Convert),
          misplaced(!inv.settingsFile.isEmpty(), "--from", c == Command::Set),
          misplaced(inv.testImage, "--test-image", c == Command::FirmwareUpdate),
          misplaced(inv.noArchive, "--no-archive", c == Command::Download)})
        if (check) return *check;
    // An output that was not given never equals "-", so only an explicit one is refused. Several
    // loggers' files on one stream could not be told apart.
    if (inv.all && inv.output == QStringLiteral("-"))
        return {std::nullopt,
                {},
                Usage(QStringLiteral("-o - writes one file to standard output; with --all, -o names a directory"))};

    if (c == Command::Convert) {
        if (positionals.size() != 1)
            return {std::nullopt, {}, Usage(QStringLiteral("convert needs one logger-format file"))};
        // Convert has its own default. This has to precede the next test, which then refuses only
        // a format that was explicitly given as logger.
        if (!formatGiven) inv.format = FileFormat::Analysis;
        if (inv.format != FileFormat::Analysis)
            return {std::nullopt, {}, Usage(QStringLiteral("convert writes --format analysis"))};
        // Returns before targets are read, so a file whose name is all digits is not taken for a
        // unit number.
        inv.input = positionals.takeFirst();
        return {inv, {}, {}};
    }
    if (c == Command::Events || c == Command::Report) {
        if (positionals.size() != 1)
            return {std::nullopt,
                    {},
                    Usage(QStringLiteral("%1 needs one logger-format file")
                              .arg(c == Command::Events ? QStringLiteral("events") : QStringLiteral("report")))};
        inv.input = positionals.takeFirst();
        if (c == Command::Report && inv.output == QStringLiteral("-"))
            return {std::nullopt, {}, Usage(QStringLiteral("report writes a file: -o names it"))};
        return {inv, {}, {}};
    }
    // Only download can have report set at this point, as the misplaced-option check has refused
    // it elsewhere. The report is named after the CSV, so there must be a file on disk to stand
    // beside.
    if (inv.report && (inv.format == FileFormat::Analysis || inv.output == QStringLiteral("-")))
        return {std::nullopt,
                {},
                Usage(QStringLiteral("--report goes beside the logger's CSV in a file: not with --format analysis "
                                     "or -o -"))};
    if (c == Command::Capture && inv.seconds == 0)
        return {std::nullopt,
                {},
                Usage(QStringLiteral("capture needs --seconds N (%1 to %2)")
                          .arg(kCaptureMinSeconds)
                          .arg(kCaptureMaxSeconds))};
    if (c == Command::Schedule) {
        if (positionals.isEmpty()) return {std::nullopt, {}, Usage(QStringLiteral("schedule needs \"MM/DD hh:mm\""))};
        // The last word is the time and whatever precedes it is the target: for 3 "01/05 08:00"
        // the schedule is "01/05 08:00" and "3" is left as the unit. The text is stored unchecked;
        // CheckSchedule judges it and needs the current time for that.
        inv.schedule = positionals.takeLast();
    }
    // Serves as both the limit and the index of the first word too many: with one target allowed,
    // the second word, at index 1, is the one named in the error.
    const qsizetype maxPositionals = c == Command::List ? 0 : 1;
    if (positionals.size() > maxPositionals)
        return {std::nullopt, {}, Usage(QStringLiteral("unexpected '%1'").arg(positionals.at(maxPositionals)))};
    if (!positionals.isEmpty()) {
        inv.target = ParseTarget(positionals.first());
        if (!inv.target)
            return {
                std::nullopt,
                {},
                Usage(
                    QStringLiteral("'%1' is neither a port nor a unit number from 1 to 99").arg(positionals.first()))};
        // A target and --all contradict each other; refusing both avoids acting on more loggers
        // than the target meant.
        if (inv.all) return {std::nullopt, {}, Usage(QStringLiteral("give a target or --all, not both"))};
    }
    if (c == Command::Set) {
        qsizetype fromFileCount = 0;
        if (!inv.settingsFile.isEmpty()) {
            // The file's settings first; pairs on the line may change them.
            constexpr qint64 kLargestStatus = 1 << 20;
            QFile file(inv.settingsFile);
            if (!file.open(QIODevice::ReadOnly))
                return {std::nullopt, {}, QStringLiteral("--from %1: %2").arg(inv.settingsFile, file.errorString())};
            QString why;
            // An oversized file is not read: it gives an empty list with why still empty, which
            // the message below turns into "too large". The read is bounded as well, so a file
            // that grows or does not report its true size cannot fill the memory.
            const QStringList fromFile =
                file.size() > kLargestStatus ? QStringList() : SettingsOfStatus(file.read(kLargestStatus), &why);
            if (fromFile.isEmpty())
                return {std::nullopt,
                        {},
                        QStringLiteral("--from %1: %2")
                            .arg(inv.settingsFile, why.isEmpty() ? QStringLiteral("too large for a status") : why)};
            fromFileCount = fromFile.size();
            // The file's pairs go in front and are not merged: a setting given in both places is
            // kept twice, and the one from the line is applied later. The order also matters to
            // fromFileCount, which marks where the file's pairs end.
            pairs = fromFile + pairs;
        }
        if (pairs.isEmpty()) return {std::nullopt, {}, Usage(QStringLiteral("set needs NAME=VALUE or --from FILE"))};
        for (qsizetype i = 0; i < pairs.size(); ++i) {
            QString error;
            const auto setting = ParseSetting(pairs[i], &error);
            if (!setting)
                return {std::nullopt,
                        {},
                        i < fromFileCount ? QStringLiteral("--from %1: %2").arg(inv.settingsFile, error) : error};
            // Can only come from the line, since SettingsOfStatus never yields a unit number. Two
            // loggers with the same number could no longer be told apart by it.
            if (setting->name == Setting::Name::Unit && inv.all)
                return {
                    std::nullopt,
                    {},
                    QStringLiteral("unit: every logger would get the same unit number; give one target, not --all")};
            inv.settings.push_back(*setting);
        }
    }
    return {inv, {}, {}};
}

// One fixed text, with limits such as 1 to 600 and 1 to 360 written out. They do not follow the
// constants and checks in ParseCommandLine, so a change there has to be made here too.
QString UsageText() {
    return QStringLiteral(
        "Usage: zorv [--generic] [--timeout SECONDS] COMMAND [OPTIONS] [ARGS]\n"
        "Works with the ZORV data loggers plugged in, one or all at once.\n"
        "\n"
        "Commands:\n"
        "  list [--json]                                 every logger plugged in\n"
        "  status [TARGET|--all] [--json]                every value the window shows\n"
        "  set [TARGET|--all] [--force] [--from FILE] NAME=VALUE...\n"
        "                                                change settings, in turn\n"
        "  new-start [TARGET|--all] [--yes]              clock set, new recording\n"
        "  on [TARGET|--all]                             start the logger\n"
        "  sleep [TARGET|--all]                          put the logger to sleep\n"
        "  schedule [TARGET|--all] [--yes] \"MM/DD hh:mm\" start at that time\n"
        "  download [TARGET|--all] [-o FILE|DIR|-] [--force] [--format logger|analysis]\n"
        "           [--report [--threshold G] [--lang ja|en]] [--no-archive]\n"
        "                                                save the recording as CSV\n"
        "  capture [TARGET|--all] --seconds N [-o FILE|DIR|-] [--force]\n"
        "                                                stream N seconds of 5 ms samples\n"
        "  monitor [TARGET] [--count N] [--json]         live readings, one line each\n"
        "  convert FILE [-o OUT|-] [--force] [--format analysis]\n"
        "                                                a listing as an analysis file\n"
        "  events FILE [--threshold G] [--json]          a listing's shocks and summary\n"
        "  report FILE [-o OUT.pdf] [--force] [--threshold G] [--lang ja|en]\n"
        "                                                a listing's shock report (PDF)\n"
        "  firmware-update [TARGET] [--yes] [--test-image]\n"
        "                                                rewrite the logger's firmware\n"
        "  archive list|show|export|note|import|sync     the recording archive\n"
        "  help [COMMAND]                                this text, or a command's\n"
        "\n"
        "TARGET is a port (/dev/ttyUSB0, ttyUSB0, COM3) or a unit number (1-99); without\n"
        "one, the only logger plugged in.\n"
        "\n"
        "Options:\n"
        "  --generic                 also accept the generic FTDI adapter (0403:6001)\n"
        "  --timeout SECONDS         how long a logger may stay silent while an answer\n"
        "                            is due, 1 to 600 (10)\n"
        "  --all                     every logger plugged in, all at once\n"
        "  --json                    list, status, monitor and events as JSON\n"
        "  -y, --yes                 answer yes to the question of new-start, schedule\n"
        "                            and firmware-update\n"
        "  -f, --force               replace an existing file (download, capture,\n"
        "                            convert, report); give a unit number another\n"
        "                            logger has\n"
        "                            (set)\n"
        "  -o, --output FILE|DIR|-   where download, capture, convert and report write\n"
        "                            (-: to stdout)\n"
        "  --seconds N               capture: how long, 1 to 360\n"
        "  --count N                 monitor: end after N readings\n"
        "  --format logger|analysis  the logger's own CSV (download's default) or the\n"
        "                            analysis file\n"
        "  --from FILE               set: first the settings of a status --json file\n"
        "  --threshold G             events, report: the shock threshold in g (the\n"
        "                            logger's detection threshold where known, else 2)\n"
        "  --report                  download: also the shock report beside each file\n"
        "  --lang ja|en              the report's language (the desktop's)\n"
        "  --no-archive              download: leave the recording out of the archive\n"
        "  --test-image              let firmware-update send the stand-in test image\n"
        "  -h, --help                help\n"
        "  --version                 the version\n"
        "\n"
        "Exit status: 0 done; 1 a logger refused, failed, went silent, or none was found;\n"
        "2 a usage error or a refused value; 130 stopped by Ctrl+C, 143 by SIGTERM\n"
        "(what came is kept). See man zorv.\n");
}

// Where limits or value lists are filled in from the parser's constants and tables, they follow a
// change by themselves; the rest is plain text to be kept in step by hand. The switch has no
// default, so a compiler that warns about unhandled enumerators can point out a command without
// help.
QString CommandHelp(Command command) {
    switch (command) {
        case Command::List:
            return QStringLiteral(
                "Usage: zorv list [--json]\n"
                "Every logger plugged in: port, unit number, model, firmware text, record count\n"
                "and capacity, run state. --json prints an array with stable keys.\n");
        case Command::Status:
            return QStringLiteral(
                "Usage: zorv status [TARGET|--all] [--json]\n"
                "Every value the main window shows for the logger; with --all for each logger,\n"
                "one block after another. --json prints one object (with --all an array).\n"
                "\"Connected at\" is the PC's clock when zorv connected: the logger does not\n"
                "report its scheduled start.\n");
        case Command::Set:
            // The value lists are the parser's own tables.
            return QStringLiteral(
                       "Usage: zorv set [TARGET|--all] [--force] [--from FILE] NAME=VALUE...\n"
                       "Settings, applied in the order given; each is checked in the status answer.\n"
                       "Values are taken whatever their case.\n"
                       "  interval=%1\n"
                       "  sampling=%2\n"
                       "  threshold=00..98 (5 is 05)   model=%3\n"
                       "  threshold-detect=on|off   buzzer=on|off\n"
                       "  wait=0..99            unit=1..99 (not with --all)\n"
                       "A unit number another logger plugged in has is refused unless --force.\n"
                       "--from FILE applies first the settings in a file written by\n"
                       "`zorv status TARGET --json` (interval, sampling, threshold, wait, buzzer,\n"
                       "threshold-detect; not the unit number or the model), so one logger's set-up\n"
                       "copies to others: zorv set --all --from one.json\n")
                .arg(IntervalSelectorItems().join(u'|'), SamplingSelectorItems().join(u'|'),
                     ModelSelectorItems().join(u'|'));
        case Command::NewStart:
            return QStringLiteral(
                "Usage: zorv new-start [TARGET|--all] [--yes]\n"
                "Sets the logger's clock to the PC's date and time and starts a new recording.\n"
                "A logger that holds records would lose them: zorv asks first, naming them,\n"
                "unless --yes. No answer (no terminal) is a no.\n");
        case Command::On:
            return QStringLiteral("Usage: zorv on [TARGET|--all]\nStarts the logger.\n");
        case Command::Sleep:
            return QStringLiteral("Usage: zorv sleep [TARGET|--all]\nPuts the logger to sleep.\n");
        case Command::Schedule:
            return QStringLiteral(
                "Usage: zorv schedule [TARGET|--all] [--yes] \"MM/DD hh:mm\"\n"
                "Starts the logger at the next such month, day, hour and minute: this year's,\n"
                "or next year's once it has passed (\"01/05 08:00\" in December is next\n"
                "January). One-digit fields are read as two (\"1/5 8:00\"). A day that does not\n"
                "exist is refused; a start more than 15 days ahead, or 02/29, needs --yes.\n");
        case Command::Download:
            return QStringLiteral(
                "Usage: zorv download [TARGET|--all] [-o FILE|DIR|-] [--force]\n"
                "                     [--format logger|analysis] [--no-archive]\n"
                "Downloads the recording and saves the listing as CSV, as the window saves it.\n"
                "Default file: ZORV<model>_U<unit>_<yyyymmdd>.csv in the working folder.\n"
                "-o - writes the file to standard output. The output is checked before\n"
                "anything is sent; an existing file needs --force. What came is never thrown\n"
                "away: a download cut short, or a save that fails, is kept as <file>.partial\n"
                "(beside the file, else in the working or the temporary folder) and named.\n"
                "--format analysis saves the analysis file instead (UTF-8 CSV in g and degrees).\n"
                "--report also writes the shock report beside each CSV (<file>-report.pdf), at\n"
                "--threshold G or the logger's detection threshold, in --lang's language.\n"
                "Every download, complete or cut short, is first kept in the recording archive\n"
                "(see zorv help archive); --no-archive leaves it out.\n");
        // The limits are the constants that ParseCommandLine tests --seconds against. Chained
        // calls are fine here because the first number inserted contains no marker for the second
        // to replace.
        case Command::Capture:
            return QStringLiteral(
                       "Usage: zorv capture [TARGET|--all] --seconds N [-o FILE|DIR|-] [--force]\n"
                       "Online capture, as the window's \"5ms\": the logger streams a sample every 5 ms\n"
                       "for N seconds (%1 to %2), saved as the window saves its listing.\n"
                       "Default file: ZORV<model>_U<unit>_<yyyymmdd>-capture.csv in the working folder.\n"
                       "A capture cut short (silence, unplugged, Ctrl+C) keeps what came as\n"
                       "<file>.partial.\n")
                .arg(kCaptureMinSeconds)
                .arg(kCaptureMaxSeconds);
        case Command::Monitor:
            return QStringLiteral(
                "Usage: zorv monitor [TARGET] [--count N] [--json]\n"
                "Live readings, as the window's \"モニタ\": every 300 ms the logger is asked for one,\n"
                "printed as a line (time, X, Y, Z in counts, temperature) until Ctrl+C or N\n"
                "readings. --json prints one JSON object per line.\n");
        case Command::Convert:
            return QStringLiteral(
                "Usage: zorv convert FILE [-o OUT|-] [--force] [--format analysis]\n"
                "Writes a listing saved in the logger's format (as the window and `zorv download`\n"
                "save it) as an analysis file: UTF-8 CSV, time in ISO 8601, x/y/z in g,\n"
                "temperature in degrees, an irregular flag (1 on a record whose time does not\n"
                "advance). Default OUT: FILE's name + -analysis.csv; -o - writes it to\n"
                "standard output.\n");
        case Command::Events:
            return QStringLiteral(
                "Usage: zorv events FILE [--threshold G] [--json]\n"
                "The shocks in a listing saved in the logger's format: every run of samples\n"
                "where an axis reaches the threshold (default 2 g), with its start, duration,\n"
                "peaks in g, vector sum, dominant axis, temperature and irregular records; and\n"
                "the recording's summary (period, extremes, temperatures, time above the\n"
                "threshold, peak histogram). --json prints one object with typed values.\n");
        case Command::Report:
            return QStringLiteral(
                "Usage: zorv report FILE [-o OUT.pdf] [--force] [--threshold G] [--lang ja|en]\n"
                "Writes the shock report of a listing saved in the logger's format: an A4 PDF\n"
                "with the summary, the whole recording drawn, the peak histogram, the ten\n"
                "largest events and then every event. Default OUT: FILE's name + -report.pdf;\n"
                "an existing file needs --force. The language is the desktop's unless --lang.\n");
        case Command::FirmwareUpdate:
            return QStringLiteral(
                "Usage: zorv firmware-update [TARGET] [--yes] [--test-image]\n"
                "Rewrites the firmware of a logger that reports itself updatable. Asks first\n"
                "unless --yes. A build carrying the stand-in test image needs --test-image.\n"
                "The first Ctrl+C only warns; a second stops the update.\n");
        // The archive's help comes from the same place as its parser, so its subcommands are
        // described in one spot.
        case Command::Archive:
            return ArchiveHelp();
    }
    // Reached only for a value outside the enumerators listed; it also gives the function a result
    // on every path.
    return UsageText();
}

}  // namespace zorv::cli
