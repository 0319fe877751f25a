/*
 * Carries out one parsed command and returns the process's exit status. Conversions, event and
 * report commands and archive requests are handed on at once and talk to no logger. For the
 * others, Prepare makes one job per port, Run connects them and enters the event loop, and Act
 * hands out the work once each job has connected or ended. The loop stops when every job is done,
 * and Report then prints the saved paths and the failures. The jobs share the invocation, the
 * chosen port and, for downloads, one recording archive; progress, questions and complaints go to
 * stderr, results to stdout.
 */
#include "cli/Fleet.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryFile>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>

#include "archive/RecordingArchive.h"
#include "cli/Output.h"
#include "cli/ShockCommands.h"
#include "core/Listing.h"
#include "data/AnalysisExport.h"
#include "data/ListingArchive.h"
#include "data/ListingFile.h"
#include "data/LiveMonitoring.h"
#include "firmware/FirmwareImage.h"
#include "link/PortSearch.h"
#include "platform/PlatformError.h"
#include "platform/PortCatalog.h"

#ifdef _WIN32
#include <io.h>
// The Windows C runtime spells these two calls with an underscore; the macros let the constructor
// test the terminal without a platform branch.
#define ZORV_ISATTY _isatty
#define ZORV_FILENO _fileno
#else
#include <unistd.h>
#define ZORV_ISATTY isatty
#define ZORV_FILENO fileno
#endif

namespace zorv::cli {
namespace {

using T = LoggerModel::Text;

void Complain(const QString& text) { Print(stderr, QStringLiteral("zorv: %1\n").arg(text)); }

QString PortName(const std::string& port) { return QString::fromStdString(port); }

QString PortList(const std::vector<std::string>& ports) {
    QStringList names;
    for (const auto& p : ports) names << PortName(p);
    return names.join(QStringLiteral(", "));
}

// Keeps what follows the last slash or backslash, so "/dev/ttyUSB0" gives "ttyUSB0", which can go
// into a file name. Without a separator both searches give -1, the start becomes 0 and "COM3"
// stays whole.
QString BaseName(const std::string& port) {
    const QString p = PortName(port);
    return p.mid(std::max(p.lastIndexOf(u'/'), p.lastIndexOf(u'\\')) + 1);
}

// "run7.csv" -> "run7-analysis.csv"
QString AnalysisName(const QString& input) {
    QString base = input;
    // Another ending is kept, not replaced: "run7.txt" becomes "run7.txt-analysis.csv".
    if (base.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive)) base.chop(4);
    return base + QStringLiteral("-analysis.csv");
}

// A count that does not parse as a number is nullopt rather than 0, so callers can tell "unknown"
// from "empty".
std::optional<int> Records(const LoggerJob& job) {
    bool ok = false;
    const int n = job.Model().Get(T::RecordCount).trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

// The number as the logger's text. Act compares it as text, so a number to be matched must have
// the same leading zero.
QString Unit(const LoggerJob& job) { return job.Model().Get(T::UnitNumber); }

// Asks on the terminal; only "y" or "yes" is a yes. No terminal or no answer
// (end of input) is a no.
bool Ask(const QString& question) {
    Print(stderr, question + QStringLiteral(" [y/N] "));
    QTextStream in(stdin);
    const QString answer = in.readLine().trimmed().toLower();
    return answer == u"y" || answer == u"yes";
}

// A file can be made in the folder: one is made and removed again.
QString FolderProblem(const QString& folder) {
    // QTemporaryFile fills in the X's with a free name and deletes the file when probe goes out of
    // scope. An empty result means the folder can be written.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".zorv-XXXXXX")));
    if (probe.open()) return {};
    return probe.errorString();
}

// What the report's header says of a downloaded logger.
DownloadedLogger DownloadedLoggerOf(const LoggerJob& job) {
    const LoggerModel& m = job.Model();
    bool ok = false;
    const int threshold = m.Get(T::Threshold).trimmed().toInt(&ok);
    return {QStringLiteral("ZORV") + m.Get(T::Model), m.Get(T::UnitNumber), m.Get(T::Interval),
            LoggerModel::Shown(m.Get(T::Sampling)), ok ? std::optional<int>(threshold) : std::nullopt};
}

// Rounds to the nearest second and counts minutes past 60 without hours: 125.6 becomes 126 and
// prints "2:06", 3700 prints "61:40". A negative time prints "0:00".
QString Minutes(double seconds) {
    const auto s = static_cast<long long>(seconds < 0 ? 0 : seconds + 0.5);
    return QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace

Fleet::Fleet(Invocation invocation, QObject* parent) : QObject(parent), inv_(std::move(invocation)) {
    // stderr is tested, not stdout, because the progress lines go there; they still show when
    // stdout is redirected to a file.
    terminal_ = ZORV_ISATTY(ZORV_FILENO(stderr)) != 0;
    connect(&progressTimer_, &QTimer::timeout, this, [this] { DrawProgress(false); });
}

// Defaulted here, where RecordingArchive is a complete type, as deleting it through archive_
// requires.
Fleet::~Fleet() = default;

// Returns -1 when the jobs are ready and the command may go on, otherwise the exit status: 2 for a
// request that cannot be carried out as given, 1 for a failure such as no logger found. The checks
// that need no logger come first, so a refused schedule or output path ends the command before
// ports are searched.
int Fleet::Prepare() {
    const Command c = inv_.command;
    if (c == Command::FirmwareUpdate && CarriedFirmwareImage().standIn && !inv_.testImage) {
        Complain(QStringLiteral("this build carries only a stand-in test image (%1), not the logger's firmware; "
                                "--test-image sends it to a test logger")
                     .arg(QString::fromLatin1(CarriedFirmwareImage().source)));
        return 2;
    }
    if (c == Command::Schedule) {
        const ScheduleVerdict verdict = CheckSchedule(inv_.schedule, QDateTime::currentDateTime());
        if (!verdict.refusal.isEmpty()) {
            Complain(verdict.refusal);
            return 2;
        }
        // A doubtful schedule is not asked about on the terminal as a new start is; it is refused
        // until --yes is given.
        if (!verdict.question.isEmpty() && !inv_.yes) {
            Complain(verdict.question + QStringLiteral("; --yes schedules it anyway"));
            return 2;
        }
        // StepsFor sends inv_.schedule, so the reservation the check returned must replace the one
        // that was typed.
        inv_.schedule = verdict.reservation;
    }
    if (c == Command::Download || c == Command::Capture)
        if (const int status = CheckDownloadOutput(); status >= 0) return status;

    catalog_ = MakeSystemPortCatalog();
    const std::vector<std::string> found = FindLoggerPorts(*catalog_, inv_.generic);
    if (found.empty()) {
        // A script reading JSON still gets a valid, empty array, although the exit status is 1.
        if (c == Command::List && inv_.json) Print(stdout, QStringLiteral("[]\n"));
        Complain(QStringLiteral("no logger found"));
        return 1;
    }
    // Unit 0 marks a target that names a port, which can be settled now. A target with a unit
    // number waits for Act, since the number is known only after the loggers have answered;
    // targetPort_ stays empty until then.
    if (inv_.target && inv_.target->unit == 0) {
        for (const auto& port : found)
            if (TargetNamesPort(*inv_.target, port)) {
                targetPort_ = port;
                break;
            }
        if (targetPort_.empty()) {
            Complain(QStringLiteral("no logger at %1; loggers: %2").arg(PortName(inv_.target->port), PortList(found)));
            return 2;
        }
    } else if (!inv_.target && !inv_.all && c != Command::List) {
        // Without a target or --all, a single logger is taken as meant. With several the choice
        // would be a guess, so the command stops.
        if (found.size() > 1) {
            Complain(QStringLiteral("several loggers are plugged in (%1); name one or use --all").arg(PortList(found)));
            return 2;
        }
        targetPort_ = found.front();
    }
    // Every logger is asked for its unit number when a target names one, and
    // when a new unit number must not be another logger's.
    const bool everyOne = targetPort_.empty() || SetsUnit();
    for (const auto& port : found) {
        // Setting a unit on one port still connects to the others, whose numbers Act compares with
        // the new one. They get no work and are finished there.
        if (!everyOne && port != targetPort_) continue;
        // The job has two owners, jobs_ and its QObject parent. This holds because jobs_ is
        // destroyed before the QObject base, and a deleted child takes itself off its parent's
        // list.
        auto job = std::make_unique<LoggerJob>(port, *catalog_, inv_.timeoutMs, this);
        connect(job.get(), &LoggerJob::connected, this, &Fleet::OnJobConnected);
        connect(job.get(), &LoggerJob::finished, this, &Fleet::OnJobFinished);
        // The port is captured by value: the loop variable refers into the local list found, which
        // is gone by the time the event loop delivers warnings.
        connect(job.get(), &LoggerJob::warning, this,
                [port](const QString& text) { Complain(QStringLiteral("%1: %2").arg(PortName(port), text)); });
        jobs_.push_back(std::move(job));
    }
    return -1;
}

// Where a download goes must take a file before anything is sent: its folder
// exists and can be written, and an existing file is replaced only with --force.
int Fleet::CheckDownloadOutput() {
    // Problems with the file system give status 1; the wrong use of -o with --all below gives 2.
    const auto refuse = [](const QString& text) {
        Complain(text);
        return 1;
    };
    // The file name is built from the logger's model and unit, unknown until it answers, so only
    // the folder can be tried here.
    if (!inv_.output) {
        if (const QString problem = FolderProblem(QDir::currentPath()); !problem.isEmpty())
            return refuse(
                QStringLiteral("cannot write in the working folder %1: %2").arg(QDir::currentPath(), problem));
        return -1;
    }
    const QString& out = *inv_.output;
    if (out == u"-") return -1;
    // A trailing separator makes a folder of a path that does not exist yet: "-o logs/" is
    // created, while "-o logs" is a folder only if it is there already.
    const bool isDir = QFileInfo(out).isDir() || out.endsWith(u'/') || out.endsWith(u'\\');
    if (inv_.all && !isDir) {
        Complain(QStringLiteral("with --all, -o names a directory (end it with '/' to have it made): %1").arg(out));
        return 2;
    }
    if (isDir) {
        if (!QDir().mkpath(out)) return refuse(QStringLiteral("cannot make the directory %1").arg(out));
        if (const QString problem = FolderProblem(out); !problem.isEmpty())
            return refuse(QStringLiteral("cannot write in %1: %2").arg(out, problem));
        // A set downloadDir_ tells DownloadPath to make up names inside it; left empty, -o is the
        // file's own name.
        downloadDir_ = out;
        return -1;
    }
    // DownloadPath applies the same CsvSavePath, so the path checked here is the one written
    // later.
    const QString path = CsvSavePath(out);
    const QFileInfo file(path);
    if (!file.absoluteDir().exists())
        return refuse(
            QStringLiteral("cannot save %1: the folder %2 does not exist (-o ending in '/' names a folder to make)")
                .arg(path, file.path()));
    if (file.isDir()) return refuse(QStringLiteral("cannot save %1: it is a folder").arg(path));
    if (file.exists() && !inv_.force) return refuse(QStringLiteral("%1 exists; --force replaces it").arg(path));
    if (const QString problem = FolderProblem(file.absolutePath()); !problem.isEmpty())
        return refuse(QStringLiteral("cannot write in %1: %2").arg(file.path(), problem));
    return -1;
}

// A listing saved in the logger's format, written again as an analysis file.
int Fleet::Convert() {
    const bool toStdout = inv_.output == QStringLiteral("-");
    // A missing -o differs from "-" in the comparison above, so it leads to a name derived from
    // the input.
    const QString out = toStdout ? QString() : inv_.output ? CsvSavePath(*inv_.output) : AnalysisName(inv_.input);
    if (!toStdout && !inv_.force && QFileInfo::exists(out)) {
        Complain(QStringLiteral("%1 exists; --force replaces it").arg(out));
        return 1;
    }
    try {
        const LoadedListing loaded = LoadListingFile(inv_.input);
        const AnalysisText analysis = AnalysisCsv(loaded.recording);
        // Thrown so that a recording that cannot be written as analysis takes the same way out as
        // a file that cannot be loaded: one message naming the input, and status 1.
        if (!analysis.problem.isEmpty()) throw PlatformError(analysis.problem.toStdString());
        if (toStdout) {
            if (!PrintBytes(stdout, analysis.bytes)) {
                Complain(QStringLiteral("standard output could not be written"));
                return 1;
            }
            return 0;
        }
        SaveFileBytes(out, analysis.bytes);
    } catch (const PlatformError& e) {
        Complain(QStringLiteral("%1: %2").arg(inv_.input, QString::fromUtf8(e.what())));
        return 1;
    }
    // The path is printed only after the file was saved, so a path on stdout stands for a finished
    // file.
    Print(stdout, out + u'\n');
    return 0;
}

int Fleet::Run() {
    if (inv_.command == Command::Convert) return Convert();
    if (inv_.command == Command::Events) return RunEvents(inv_);
    if (inv_.command == Command::Report) return RunReport(inv_);
    if (inv_.command == Command::Archive) {
        RecordingArchive archive(ArchiveConfigFromSystem());
        return RunArchiveRequest(*inv_.archive, archive);
    }
    if (const int status = Prepare(); status >= 0) return status;
    for (auto& job : jobs_) job->Connect();
    if (terminal_ && (inv_.command == Command::Download || inv_.command == Command::Capture ||
                      inv_.command == Command::FirmwareUpdate))
        progressTimer_.start(250);
    QCoreApplication::exec();
    // Draws once more after the loop, as the last timer tick may have come before the jobs reached
    // their final state.
    DrawProgress(true);
    return Report();
}

// The first signal is kept for the exit status, while each call is passed on to all jobs.
void Fleet::Interrupt(int signal) {
    if (signal_ == 0) signal_ = signal;
    for (auto& job : jobs_) job->Interrupt();
}

void Fleet::OnJobConnected() { Act(); }

void Fleet::OnJobFinished() {
    // A failed connection may be the last answer Act was waiting for, so a finished job must
    // trigger it too. The jobs are checked afterwards because Act can itself end them.
    Act();
    for (const auto& job : jobs_)
        if (!job->Done()) return;
    QCoreApplication::exit(0);
}

// Once every logger has answered (or failed), each one gets its work.
void Fleet::Act() {
    // The work is given out once. acting_ stays set, so jobs that finish later, or while this
    // function is still running, do not start it again.
    if (acting_) return;
    for (const auto& job : jobs_)
        if (!job->Done() && !job->Connected()) return;
    acting_ = true;

    // The loggers worked on, and the others that answered.
    std::vector<LoggerJob*> working, others;
    // Jobs that failed to connect go into neither list. The others are here only for their unit
    // numbers.
    for (const auto& job : jobs_)
        if (job->Connected())
            (targetPort_.empty() || job->Port() == targetPort_ ? working : others).push_back(job.get());

    if (inv_.target && inv_.target->unit != 0) {
        // Padded to two digits to match the logger's text: target 7 looks for "07".
        const QString unit = QStringLiteral("%1").arg(inv_.target->unit, 2, 10, QLatin1Char('0'));
        std::vector<LoggerJob*> matching;
        QStringList units;
        for (LoggerJob* job : working) {
            units << QStringLiteral("%1 on %2").arg(Unit(*job), PortName(job->Port()));
            (Unit(*job) == unit ? matching : others).push_back(job);
        }
        if (matching.size() != 1) {
            const bool allAnswered =
                std::all_of(jobs_.begin(), jobs_.end(), [](const auto& job) { return !job->Failed(); });
            if (matching.empty())
                Complain(
                    QStringLiteral("no logger%1 has unit %2; units: %3")
                        .arg(allAnswered ? QString() : QStringLiteral(" that answered"), unit,
                             units.isEmpty() ? QStringLiteral("none answered") : units.join(QStringLiteral(", "))));
            else
                Complain(QStringLiteral("several loggers have unit %1; name the port instead").arg(unit));
            // A target that names no logger is a usage error; one that may be
            // a logger that did not answer is that logger's failure.
            if (allAnswered || !matching.empty()) usageStatus_ = 2;
            // Matches that cannot be told apart are moved to the others so that they get finished
            // below; working is then empty and no logger is sent anything.
            others.insert(others.end(), matching.begin(), matching.end());
            matching.clear();
        }
        working = matching;
    }

    // A unit number that another logger has already is refused unless --force.
    if (SetsUnit() && !inv_.force) {
        for (const Setting& setting : inv_.settings) {
            if (setting.name != Setting::Name::Unit) continue;
            for (LoggerJob* other : others)
                if (Unit(*other) == setting.text)
                    for (LoggerJob* job : working)
                        job->Fail(
                            QStringLiteral("unit: %1 is the unit of the logger on %2 already; --force sets it anyway")
                                .arg(setting.text, PortName(other->Port())));
        }
    }
    // Each job has to end, even one without work, or OnJobFinished would never leave the event
    // loop.
    for (LoggerJob* job : others) job->Finish();
    // A job no longer connected after the checks above gets no steps.
    std::erase_if(working, [](LoggerJob* job) { return !job->Connected(); });

    switch (inv_.command) {
        case Command::List: {
            std::vector<LoggerReport> reports;
            // The reports hold pointers to the jobs' models, so they are printed before the jobs
            // are finished.
            for (LoggerJob* job : working) reports.push_back({job->Port(), &job->Model(), job->Updatable()});
            if (inv_.json) {
                QJsonArray array;
                for (const LoggerReport& r : reports) array.append(ListJson(r));
                Print(stdout, QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Indented)));
            } else if (!reports.empty()) {
                Print(stdout, ListTable(reports));
            }
            for (LoggerJob* job : working) job->Finish();
            return;
        }
        case Command::Status: {
            // One logger: its object or its lines; --all: an array, or the
            // loggers' lines one block after another.
            QJsonArray array;
            QStringList blocks;
            for (LoggerJob* job : working) {
                const LoggerReport r{job->Port(), &job->Model(), job->Updatable()};
                if (inv_.json)
                    array.append(StatusJson(r));
                else
                    blocks << StatusText(r);
                job->Finish();
            }
            // The shape follows --all, not the number of loggers: --all gives an array even for
            // one. If no logger is left without --all, blocks is empty and no JSON object is
            // printed.
            if (inv_.json && inv_.all)
                Print(stdout, QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Indented)));
            else if (inv_.json && !array.isEmpty())
                Print(stdout,
                      QString::fromUtf8(QJsonDocument(array.first().toObject()).toJson(QJsonDocument::Indented)));
            else
                Print(stdout, blocks.join(u'\n'));
            return;
        }
        case Command::NewStart:
            // One question covers all the loggers and comes before any of them gets a step; a no
            // fails every job.
            if (!inv_.yes && !ConfirmNewStart(working)) {
                for (LoggerJob* job : working) job->Fail(QStringLiteral("not confirmed; nothing was sent"));
                return;
            }
            break;
        default:
            break;
    }

    // Download names that two loggers would share get the port's name.
    std::map<QString, int> names;
    const bool writes = inv_.command == Command::Download || inv_.command == Command::Capture;
    // Counts how many loggers would use each name. If two come to the same one its count is 2, and
    // both get their port's name added below, not just the second.
    if (writes)
        for (LoggerJob* job : working) ++names[DownloadPath(*job, false)];

    for (LoggerJob* job : working) {
        if (inv_.command == Command::FirmwareUpdate && !ConfirmFirmwareUpdate(*job)) continue;
        std::vector<LoggerJob::Step> steps;
        if (writes) {
            const QString plain = DownloadPath(*job, false);
            DownloadTarget target{DownloadPath(*job, names[plain] > 1), inv_.output == QStringLiteral("-"), {}};
            // The report's file is checked before a byte is sent, as the listing's is.
            if (inv_.report) target.beside = ReportPathBeside(target.path);
            if (inv_.command == Command::Capture)
                steps = job->Capture(target, inv_.force, inv_.seconds);
            else
                steps.push_back(job->Download(target, inv_.force, inv_.format));
            if (inv_.command == Command::Download && !inv_.noArchive) {
                // Made when the first download needs it and then shared by all jobs.
                if (!archive_) archive_ = std::make_unique<RecordingArchive>(ArchiveConfigFromSystem());
                job->ArchiveWith([this](const Listing& listing, const RecordingDescription& description) {
                    return ArchiveReceiptText(archive_->Add(ListingFileBytes(listing), description));
                });
            }
        } else if (inv_.command == Command::Monitor) {
            steps.push_back(job->Monitor(inv_.count, [json = inv_.json](const LiveReading& reading, int countsPerG) {
                Print(stdout, ReadingLine(reading, countsPerG, QDateTime::currentDateTime(), json));
            }));
        } else {
            steps = StepsFor(*job);
        }
        job->Run(std::move(steps));
    }
}

// Prepare uses this to connect to every logger, and Act to compare their numbers; the two must
// agree or the comparison would lack the others' units.
bool Fleet::SetsUnit() const {
    return inv_.command == Command::Set && std::any_of(inv_.settings.begin(), inv_.settings.end(),
                                                       [](const Setting& s) { return s.name == Setting::Name::Unit; });
}

// Builds the steps of the commands that need only the invocation; settings become one step each,
// in the order given. Downloads, captures and monitoring get theirs in Act.
std::vector<LoggerJob::Step> Fleet::StepsFor(LoggerJob& job) {
    std::vector<LoggerJob::Step> steps;
    switch (inv_.command) {
        case Command::Set:
            for (const Setting& setting : inv_.settings) steps.push_back(job.Set(setting));
            break;
        case Command::NewStart:
            steps.push_back(job.NewStart());
            break;
        case Command::On:
            steps.push_back(job.On());
            break;
        case Command::Sleep:
            steps.push_back(job.Sleep());
            break;
        case Command::Schedule:
            steps.push_back(job.Schedule(inv_.schedule));
            break;
        case Command::FirmwareUpdate:
            steps.push_back(job.FirmwareUpdate());
            break;
        default:
            break;
    }
    return steps;
}

bool Fleet::ConfirmFirmwareUpdate(LoggerJob& job) {
    // Comes before --yes is looked at, so --yes skips the question but not this condition.
    if (!job.Updatable()) {
        job.Fail(QStringLiteral("the logger does not report itself updatable"));
        return false;
    }
    if (inv_.yes) return true;
    if (Ask(QStringLiteral("Rewrite the firmware of the logger on %1 (unit %2)?").arg(PortName(job.Port()), Unit(job))))
        return true;
    job.Fail(QStringLiteral("not confirmed; nothing was sent"));
    return false;
}

// A new start erases the recording a logger holds: asked first, naming what
// goes. Loggers that hold no records are not asked about.
bool Fleet::ConfirmNewStart(const std::vector<LoggerJob*>& jobs) {
    QStringList holding;
    for (LoggerJob* job : jobs)
        if (const auto records = Records(*job); records && *records > 0)
            holding << QStringLiteral("%1 (unit %2): %3 records").arg(PortName(job->Port()), Unit(*job)).arg(*records);
    if (holding.isEmpty()) return true;
    // With one job and a non-empty list, that job is the one listed, so its record count has a
    // value and can be dereferenced.
    if (jobs.size() == 1)
        return Ask(QStringLiteral(
                       "The logger on %1 (unit %2) holds %3 records; a new start erases them.\nStart a new recording?")
                       .arg(PortName(jobs.front()->Port()), Unit(*jobs.front()))
                       .arg(*Records(*jobs.front())));
    return Ask(
        QStringLiteral("A new start erases the recordings the loggers hold:\n  %1\nStart new recordings on %2 loggers?")
            .arg(holding.join(QStringLiteral("\n  ")))
            .arg(jobs.size()));
}

// An -o that names a file wins over everything else. Otherwise the name is made of model, unit and
// today's date, then the port if names clash, then the kind, as in "_ttyUSB0-capture.csv". The
// clash flag has to come from Act, which sees all the loggers.
QString Fleet::DownloadPath(const LoggerJob& job, bool clash) const {
    if (inv_.output && downloadDir_.isEmpty() && *inv_.output != u"-") return CsvSavePath(*inv_.output);
    const LoggerModel& m = job.Model();
    QString name =
        QStringLiteral("ZORV%1_U%2_%3")
            .arg(m.Get(T::Model), m.Get(T::UnitNumber), QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
    if (clash) name += u'_' + BaseName(job.Port());
    name += inv_.command == Command::Capture      ? QStringLiteral("-capture.csv")
            : inv_.format == FileFormat::Analysis ? QStringLiteral("-analysis.csv")
                                                  : QStringLiteral(".csv");
    return downloadDir_.isEmpty() ? name : QDir(downloadDir_).filePath(name);
}

void Fleet::DrawProgress(bool final) {
    if (!terminal_) return;
    QString text;
    int lines = 0;
    for (const auto& job : jobs_) {
        const LoggerJob::Progress& p = job->CurrentProgress();
        // A job whose clock has not started has nothing to show and takes no line.
        if (!p.clock.isValid()) continue;
        QString line = QStringLiteral("%1  U%2  ").arg(BaseName(job->Port()), job->Model().Get(T::UnitNumber));
        const double seconds = p.clock.elapsed() / 1000.0;
        if (p.running) {
            line += p.total > 0 ? QStringLiteral("%1/%2 %3").arg(p.done).arg(p.total).arg(QLatin1String(p.unit))
                                : QStringLiteral("%1 %2").arg(p.done).arg(QLatin1String(p.unit));
            // Waits for a little time and some progress, which keeps the rate from being zero or
            // wild. With 500 of 2000 done after 10 seconds, the rate is 50/s and the remaining
            // 1500 give "0:30 left".
            if (seconds > 0.2 && p.done > 0) {
                const double rate = p.done / seconds;
                line += QStringLiteral("  %1/s").arg(static_cast<long long>(rate));
                if (p.total > p.done) line += QStringLiteral("  %1 left").arg(Minutes((p.total - p.done) / rate));
            }
        } else {
            line += job->Failed() ? QStringLiteral("failed")
                    : job->Done() ? QStringLiteral("done")
                                  : QStringLiteral("waiting");
        }
        text += QStringLiteral("\x1b[2K") + line + u'\n';
        ++lines;
    }
    // Moves the cursor up to the start of the block drawn last time, so the new lines, each
    // clearing its row first, overwrite the old ones instead of scrolling.
    if (drawnLines_ > 0) text.prepend(QStringLiteral("\x1b[%1F").arg(drawnLines_));
    drawnLines_ = lines;
    if (lines > 0 || final) Print(stderr, text);
}

// Prints the outcome of all jobs before settling the status. A usage status of 2 from Act is not
// lowered to 1 by a failed job or report, but an interrupt overrides both.
int Fleet::Report() {
    int status = usageStatus_;
    for (const auto& job : jobs_) {
        for (const QString& path : job->Saved()) {
            Print(stdout, path + u'\n');
            // A partial download is still listed, but no report is made from it.
            if (!inv_.report || path.endsWith(QStringLiteral(".partial"))) continue;
            QString problem;
            if (const auto report = WriteDownloadReport(inv_, path, DownloadedLoggerOf(*job), &problem)) {
                Print(stdout, *report + u'\n');
            } else {
                Complain(problem);
                if (status == 0) status = 1;
            }
        }
        if (job->Failed()) {
            Complain(QStringLiteral("%1: %2").arg(PortName(job->Port()), job->Failure()));
            if (status == 0) status = 1;
        }
    }
    for (const auto& job : jobs_)
        if (job->StoppedByInterrupt()) return 128 + signal_;
    return status;
}

}  // namespace zorv::cli
