#include "cli/Fleet.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTextStream>
#include <cstdio>
#include <map>

#include "cli/Output.h"
#include "core/Listing.h"
#include "data/AnalysisExport.h"
#include "data/ListingFile.h"
#include "platform/PlatformError.h"
#include "firmware/FirmwareImage.h"
#include "link/PortSearch.h"
#include "platform/PortCatalog.h"

#ifdef _WIN32
#include <io.h>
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

QString BaseName(const std::string& port) {
    const QString p = PortName(port);
    return p.mid(std::max(p.lastIndexOf(u'/'), p.lastIndexOf(u'\\')) + 1);
}

// "run7.csv" -> "run7-analysis.csv"
QString AnalysisName(const QString& input) {
    QString base = input;
    if (base.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive)) base.chop(4);
    return base + QStringLiteral("-analysis.csv");
}

QString Minutes(double seconds) {
    const auto s = static_cast<long long>(seconds < 0 ? 0 : seconds + 0.5);
    return QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace

Fleet::Fleet(Invocation invocation, QObject* parent) : QObject(parent), inv_(std::move(invocation)) {
    terminal_ = ZORV_ISATTY(ZORV_FILENO(stderr)) != 0;
    connect(&progressTimer_, &QTimer::timeout, this, [this] { DrawProgress(false); });
}

Fleet::~Fleet() = default;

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
        if (!verdict.question.isEmpty() && !inv_.yes) {
            Complain(verdict.question + QStringLiteral("; --yes schedules it anyway"));
            return 2;
        }
    }
    if (c == Command::Download && inv_.output) {
        const QString& out = *inv_.output;
        const bool isDir = QFileInfo(out).isDir() || out.endsWith(u'/') || out.endsWith(u'\\');
        if (inv_.all && !isDir) {
            Complain(QStringLiteral("with --all, -o names a directory (end it with '/' to have it made): %1").arg(out));
            return 2;
        }
        if (isDir) {
            if (!QDir().mkpath(out)) {
                Complain(QStringLiteral("cannot make the directory %1").arg(out));
                return 1;
            }
            downloadDir_ = out;
        }
    }

    catalog_ = MakeSystemPortCatalog();
    const std::vector<std::string> found = FindLoggerPorts(*catalog_, inv_.generic);
    if (found.empty()) {
        if (c == Command::List && inv_.json) Print(stdout, QStringLiteral("[]\n"));
        Complain(QStringLiteral("no logger found"));
        return 1;
    }
    std::vector<std::string> chosen;
    if (inv_.target && inv_.target->unit == 0) {
        for (const auto& port : found)
            if (TargetNamesPort(*inv_.target, port)) chosen.push_back(port);
        if (chosen.empty()) {
            Complain(QStringLiteral("no logger at %1; loggers: %2").arg(PortName(inv_.target->port), PortList(found)));
            return 2;
        }
        chosen.resize(1);
    } else if (inv_.target || inv_.all || c == Command::List) {
        chosen = found;  // a unit number is looked up once they have answered
    } else if (found.size() == 1) {
        chosen = found;
    } else {
        Complain(QStringLiteral("several loggers are plugged in (%1); name one or use --all").arg(PortList(found)));
        return 2;
    }
    for (const auto& port : chosen) {
        auto job = std::make_unique<LoggerJob>(port, *catalog_, inv_.timeoutMs, this);
        connect(job.get(), &LoggerJob::connected, this, &Fleet::OnJobConnected);
        connect(job.get(), &LoggerJob::finished, this, &Fleet::OnJobFinished);
        connect(job.get(), &LoggerJob::warning, this,
                [port](const QString& text) { Complain(QStringLiteral("%1: %2").arg(PortName(port), text)); });
        jobs_.push_back(std::move(job));
    }
    return -1;
}

// A listing saved in the logger's format, written again as an analysis file.
int Fleet::Convert() {
    const QString out = inv_.output ? CsvSavePath(*inv_.output) : AnalysisName(inv_.input);
    if (!inv_.force && QFileInfo::exists(out)) {
        Complain(QStringLiteral("%1 exists; --force replaces it").arg(out));
        return 1;
    }
    try {
        ListingText text = LoadListingFile(inv_.input);
        Listing listing;
        listing.ReplaceAll(std::move(text.lines), text.finalLineEnd);
        SaveAnalysisFile(listing, out);
    } catch (const PlatformError& e) {
        Complain(QStringLiteral("%1: %2").arg(inv_.input, QString::fromUtf8(e.what())));
        return 1;
    }
    Print(stdout, out + u'\n');
    return 0;
}

int Fleet::Run() {
    if (inv_.command == Command::Convert) return Convert();
    if (const int status = Prepare(); status >= 0) return status;
    for (auto& job : jobs_) job->Connect();
    if (terminal_ && (inv_.command == Command::Download || inv_.command == Command::FirmwareUpdate)) progressTimer_.start(250);
    QCoreApplication::exec();
    DrawProgress(true);
    return Report();
}

void Fleet::Interrupt() {
    for (auto& job : jobs_) job->Interrupt();
}

void Fleet::OnJobConnected() { Act(); }

void Fleet::OnJobFinished() {
    Act();
    for (const auto& job : jobs_)
        if (!job->Done()) return;
    QCoreApplication::exit(0);
}

// Once every logger has answered (or failed), each one gets its work.
void Fleet::Act() {
    if (acting_) return;
    for (const auto& job : jobs_)
        if (!job->Done() && !job->Connected()) return;
    acting_ = true;

    std::vector<LoggerJob*> working;
    for (const auto& job : jobs_)
        if (job->Connected()) working.push_back(job.get());

    if (inv_.target && inv_.target->unit != 0) {
        const QString unit = QStringLiteral("%1").arg(inv_.target->unit, 2, 10, QLatin1Char('0'));
        std::vector<LoggerJob*> matching;
        QStringList units;
        for (LoggerJob* job : working) {
            units << QStringLiteral("%1 on %2").arg(job->Model().Get(T::UnitNumber), PortName(job->Port()));
            if (job->Model().Get(T::UnitNumber) == unit) matching.push_back(job);
        }
        if (matching.size() != 1) {
            Complain(matching.empty()
                         ? QStringLiteral("no logger has unit %1; units: %2").arg(unit, units.isEmpty() ? QStringLiteral("none answered") : units.join(QStringLiteral(", ")))
                         : QStringLiteral("several loggers have unit %1; name the port instead").arg(unit));
            usageStatus_ = 2;
            matching.clear();
        }
        for (LoggerJob* job : working)
            if (matching.empty() || job != matching.front()) job->Finish();
        working = matching;
    }

    switch (inv_.command) {
        case Command::List: {
            std::vector<LoggerReport> reports;
            for (const auto& job : jobs_)
                if (job->Connected()) reports.push_back({job->Port(), &job->Model(), job->Updatable()});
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
        case Command::Status:
            for (LoggerJob* job : working) {
                const LoggerReport r{job->Port(), &job->Model(), job->Updatable()};
                Print(stdout, inv_.json ? QString::fromUtf8(QJsonDocument(StatusJson(r)).toJson(QJsonDocument::Indented)) : StatusText(r));
                job->Finish();
            }
            return;
        default:
            break;
    }

    // Download names that two loggers would share get the port's name.
    std::map<QString, int> names;
    if (inv_.command == Command::Download)
        for (LoggerJob* job : working) ++names[DownloadPath(*job, false)];

    for (LoggerJob* job : working) {
        if (inv_.command == Command::FirmwareUpdate && !ConfirmFirmwareUpdate(*job)) continue;
        std::vector<LoggerJob::Step> steps;
        if (inv_.command == Command::Download) {
            const QString plain = DownloadPath(*job, false);
            steps.push_back(job->Download(DownloadPath(*job, names[plain] > 1), inv_.force, inv_.format));
        } else {
            steps = StepsFor(*job);
        }
        job->Run(std::move(steps));
    }
}

std::vector<LoggerJob::Step> Fleet::StepsFor(LoggerJob& job) {
    std::vector<LoggerJob::Step> steps;
    switch (inv_.command) {
        case Command::Set:
            for (const Setting& setting : inv_.settings) steps.push_back(job.Set(setting));
            break;
        case Command::NewStart: steps.push_back(job.NewStart()); break;
        case Command::On: steps.push_back(job.On()); break;
        case Command::Sleep: steps.push_back(job.Sleep()); break;
        case Command::Schedule: steps.push_back(job.Schedule(inv_.schedule)); break;
        case Command::FirmwareUpdate: steps.push_back(job.FirmwareUpdate()); break;
        default: break;
    }
    return steps;
}

bool Fleet::ConfirmFirmwareUpdate(LoggerJob& job) {
    if (!job.Updatable()) {
        job.Fail(QStringLiteral("the logger does not report itself updatable"));
        return false;
    }
    if (inv_.yes) return true;
    Print(stderr, QStringLiteral("Rewrite the firmware of the logger on %1 (unit %2)? [y/N] ")
                      .arg(PortName(job.Port()), job.Model().Get(T::UnitNumber)));
    QTextStream in(stdin);
    const QString answer = in.readLine().trimmed().toLower();
    if (answer == u"y" || answer == u"yes") return true;
    job.Fail(QStringLiteral("not confirmed; nothing was sent"));
    return false;
}

QString Fleet::DownloadPath(const LoggerJob& job, bool clash) const {
    const LoggerModel& m = job.Model();
    QString name;
    const bool analysis = inv_.format == FileFormat::Analysis;
    if (inv_.all) {
        name = QStringLiteral("ZORV%1_U%2_%3").arg(m.Get(T::Model), m.Get(T::UnitNumber), QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
        if (clash) name += u'_' + BaseName(job.Port());
        name += analysis ? QStringLiteral("-analysis.csv") : QStringLiteral(".csv");
    } else if (inv_.output && downloadDir_.isEmpty()) {
        return CsvSavePath(*inv_.output);
    } else if (analysis) {
        name = QStringLiteral("ZORV%1_U%2-analysis.csv").arg(m.Get(T::Model), m.Get(T::UnitNumber));
    } else {
        name = CsvSavePath(QStringLiteral("ZORV") + m.Get(T::UnitNumber));  // the window's default name
    }
    return downloadDir_.isEmpty() ? name : QDir(downloadDir_).filePath(name);
}

void Fleet::DrawProgress(bool final) {
    if (!terminal_) return;
    QString text;
    int lines = 0;
    for (const auto& job : jobs_) {
        const LoggerJob::Progress& p = job->CurrentProgress();
        if (!p.clock.isValid()) continue;
        QString line = QStringLiteral("%1  U%2  ").arg(BaseName(job->Port()), job->Model().Get(T::UnitNumber));
        const double seconds = p.clock.elapsed() / 1000.0;
        if (p.running) {
            line += p.total > 0 ? QStringLiteral("%1/%2 %3").arg(p.done).arg(p.total).arg(QLatin1String(p.unit))
                                : QStringLiteral("%1 %2").arg(p.done).arg(QLatin1String(p.unit));
            if (seconds > 0.2 && p.done > 0) {
                const double rate = p.done / seconds;
                line += QStringLiteral("  %1/s").arg(static_cast<long long>(rate));
                if (p.total > p.done) line += QStringLiteral("  %1 left").arg(Minutes((p.total - p.done) / rate));
            }
        } else {
            line += job->Failed() ? QStringLiteral("failed") : job->Done() ? QStringLiteral("done") : QStringLiteral("waiting");
        }
        text += QStringLiteral("\x1b[2K") + line + u'\n';
        ++lines;
    }
    if (drawnLines_ > 0) text.prepend(QStringLiteral("\x1b[%1F").arg(drawnLines_));
    drawnLines_ = lines;
    if (lines > 0 || final) Print(stderr, text);
}

int Fleet::Report() {
    int status = usageStatus_;
    for (const auto& job : jobs_) {
        for (const QString& path : job->Saved()) Print(stdout, path + u'\n');
        if (job->Failed()) {
            Complain(QStringLiteral("%1: %2").arg(PortName(job->Port()), job->Failure()));
            if (status == 0) status = 1;
        }
    }
    return status;
}

}  // namespace zorv::cli
