/*
 * Loads a listing, finds its shock events and delivers the result as JSON, a terminal table or a
 * saved report. RunEvents and RunReport share one path: the file becomes a recording, the
 * recording a series of points, and the series with a threshold an analysis. WriteDownloadReport
 * follows the same steps itself, because its default threshold can come from the logger. The
 * analysis refers back to its series by index and is scaled by the series' counts per g, so the
 * two travel together. A PlatformError ends each of the three functions as a message and a failure
 * result.
 */
#include "cli/ShockCommands.h"

#include <QDateTime>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <cmath>

#include "cli/Output.h"
#include "data/ListingFile.h"
#include "platform/DesktopLanguage.h"
#include "platform/PlatformError.h"

namespace zorv::cli {
namespace {

// Errors go to stderr, so stdout carries only results that a script may be reading.
void Complain(const QString& text) { Print(stderr, QStringLiteral("zorv: %1\n").arg(text)); }

// "2026-03-04T05:00:07.250", as the analysis file writes times.
QString IsoTime(std::int64_t ms) {
    // The date "2026-03-04" fills indexes 0 to 9, so index 10 is the separator before the time.
    // Only that character changes; the text must be longer than ten characters.
    std::string text = FormatShockTime(ms);
    text[10] = 'T';
    return QString::fromStdString(text);
}

// A value in g rounded to what the counts can tell (4 decimals).
double RoundG(double g) { return std::round(g * 10000.0) / 10000.0; }

// The key doubles as the unit: callers pass "g" for acceleration and "c" for temperature, which
// gives objects such as {"g": 1.25, "time": "..."}.
QJsonObject Timed(const char* key, double value, std::int64_t ms) {
    return {{QLatin1String(key), value}, {QStringLiteral("time"), IsoTime(ms)}};
}

QString ThresholdText(double g) { return QString::number(g, 'f', 2) + QStringLiteral(" g"); }
QString Signed(double g) { return QString::fromStdString(FormatSignedG(g)); }
QString Time(std::int64_t ms) { return QString::fromStdString(FormatShockTime(ms)); }
QString Duration(std::int64_t ms) { return QString::fromStdString(FormatDuration(ms)); }

// Keeps everything one run needs alive together: events point into the series by index, and the
// report request holds plain pointers to the series and the analysis.
struct LoadedShocks {
    ShockSeries series;
    ShockAnalysis analysis;
    // RunReport reads the report's source details from this after the analysis is done.
    Recording recording;
};

// Catches nothing itself: a PlatformError passes through to RunEvents or RunReport, which turn it
// into a message and exit status 1.
LoadedShocks Analyse(const Invocation& inv, const QString& file) {
    LoadedShocks out;
    out.recording = LoadListingFile(file).recording;
    out.series = MakeShockSeries(out.recording);
    // A threshold given on the command line wins, even when it equals the default; RunReport tests
    // the same optional to record where the value came from.
    out.analysis = AnalyseShocks(out.series, inv.thresholdG.value_or(kDefaultThresholdG));
    return out;
}

}  // namespace

// The desktop's languages are asked only when the invocation's code gives no report language, so a
// code that ReportLanguageOfCode does not resolve also falls back to the desktop.
ReportLanguage ReportLanguageFor(const Invocation& invocation) {
    if (const auto chosen = ReportLanguageOfCode(invocation.language)) return *chosen;
    return ReportLanguageOfDesktop(DesktopUiLanguages());
}

// The series must be the one the analysis was made from, since counts are scaled by its counts per
// g and peak times are looked up in its points.
QJsonObject ShockJson(const ShockSeries& series, const ShockAnalysis& analysis, const QString& file) {
    const ShockSummary& s = analysis.summary;
    QJsonObject summary{{QStringLiteral("samples"), static_cast<qint64>(s.samples)},
                        {QStringLiteral("median_step_ms"), static_cast<qint64>(s.medianStepMs)},
                        {QStringLiteral("events"), static_cast<qint64>(s.events)},
                        {QStringLiteral("time_above_ms"), static_cast<qint64>(s.timeAboveMs)},
                        {QStringLiteral("untimed_samples"), static_cast<qint64>(series.untimedSamples)}};
    // Without samples the extremes hold no meaningful values. "first" and "last" are then present
    // as null, while "x", "y", "z" and "largest_vector" are left out, so a reader must test for
    // those keys.
    if (s.samples > 0) {
        summary.insert(QStringLiteral("first"), IsoTime(s.firstMs));
        summary.insert(QStringLiteral("last"), IsoTime(s.lastMs));
        const char* axes[] = {"x", "y", "z"};
        for (std::size_t a = 0; a < 3; ++a)
            summary.insert(
                QLatin1String(axes[a]),
                QJsonObject{
                    {QStringLiteral("max"), Timed("g", RoundG(series.InG(s.maximum[a].value)), s.maximum[a].timeMs)},
                    {QStringLiteral("min"), Timed("g", RoundG(series.InG(s.minimum[a].value)), s.minimum[a].timeMs)}});
        // The analysis keeps the square of the vector in counts, so it goes through VectorG with
        // the scale rather than through InG as the single axes do.
        summary.insert(
            QStringLiteral("largest_vector"),
            Timed("g", RoundG(VectorG(s.largestVectorSquare.value, series.countsPerG)), s.largestVectorSquare.timeMs));
    } else {
        summary.insert(QStringLiteral("first"), QJsonValue::Null);
        summary.insert(QStringLiteral("last"), QJsonValue::Null);
    }
    // Temperatures are held in tenths of a degree, so 234 is written as 23.4. The mean has a
    // fraction of its own and is rounded to two decimals: 234.56 tenths becomes 2345.6, then 2346,
    // then 23.46.
    if (s.hasTemperature)
        summary.insert(
            QStringLiteral("temperature"),
            QJsonObject{{QStringLiteral("min"), Timed("c", s.temperatureMin.value / 10.0, s.temperatureMin.timeMs)},
                        {QStringLiteral("max"), Timed("c", s.temperatureMax.value / 10.0, s.temperatureMax.timeMs)},
                        {QStringLiteral("mean_c"), std::round(s.temperatureMeanTenths * 10.0) / 100.0}});
    else
        summary.insert(QStringLiteral("temperature"), QJsonValue::Null);
    QJsonArray histogram;
    for (const PeakBand& b : s.histogram)
        histogram.append(QJsonObject{{QStringLiteral("from_g"), b.lowerG},
                                     {QStringLiteral("to_g"), b.upperG},
                                     {QStringLiteral("events"), static_cast<qint64>(b.events)}});
    summary.insert(QStringLiteral("histogram"), histogram);

    // Numbers count from 1 in the order of the analysis, as in ShockText's table, so an event has
    // the same number in both forms.
    QJsonArray events;
    for (std::size_t i = 0; i < analysis.events.size(); ++i) {
        const ShockEvent& e = analysis.events[i];
        // peakPoint is an index into series.points, not a time. An event without a temperature
        // keeps its key with null, so every event object has the same keys.
        events.append(QJsonObject{
            {QStringLiteral("number"), static_cast<qint64>(i + 1)},
            {QStringLiteral("start"), IsoTime(e.startMs)},
            {QStringLiteral("duration_ms"), static_cast<qint64>(e.durationMs)},
            {QStringLiteral("samples"), static_cast<qint64>(e.Samples())},
            {QStringLiteral("peak_x_g"), RoundG(series.InG(e.peakCounts[0]))},
            {QStringLiteral("peak_y_g"), RoundG(series.InG(e.peakCounts[1]))},
            {QStringLiteral("peak_z_g"), RoundG(series.InG(e.peakCounts[2]))},
            {QStringLiteral("peak_vector_g"), RoundG(VectorG(e.peakVectorSquare, series.countsPerG))},
            {QStringLiteral("peak_time"), IsoTime(series.points[e.peakPoint].timeMs)},
            {QStringLiteral("axis"), QString::fromLatin1(ShockAxisName(e.dominant))},
            {QStringLiteral("temperature_c"),
             e.temperatureTenths ? QJsonValue(*e.temperatureTenths / 10.0) : QJsonValue(QJsonValue::Null)},
            {QStringLiteral("irregular"), e.irregular},
        });
    }
    return {{QStringLiteral("file"), file},
            {QStringLiteral("threshold_g"), analysis.thresholdG},
            {QStringLiteral("counts_per_g"), series.countsPerG},
            {QStringLiteral("counts_per_g_known"), series.countsPerGKnown},
            {QStringLiteral("summary"), summary},
            {QStringLiteral("events"), events}};
}

// Builds the key and value rows first, then adds the event table only if there are events. Values
// are rounded for reading, more coarsely than the JSON's four decimals in the case of the vector.
QString ShockText(const ShockSeries& series, const ShockAnalysis& analysis, const QString& file) {
    const ShockSummary& s = analysis.summary;
    QString t;
    // Padding to 22 columns lines the values up. leftJustified does not cut a longer key, so a new
    // key of 22 characters or more would touch its value; the longest now, "Without a valid time",
    // has 20.
    const auto row = [&t](const QString& key, const QString& value) { t += key.leftJustified(22) + value + u'\n'; };
    row(QStringLiteral("File"), file);
    // The scale is marked as assumed when the series does not know it, because every value in g
    // below depends on it. A known scale fills %2 with nothing.
    row(QStringLiteral("Threshold"), ThresholdText(analysis.thresholdG) +
                                         QStringLiteral(", %1 counts per G%2")
                                             .arg(series.countsPerG)
                                             .arg(series.countsPerGKnown ? QString() : QStringLiteral(" (assumed)")));
    if (s.samples == 0) {
        row(QStringLiteral("Samples"), QStringLiteral("0"));
    } else {
        row(QStringLiteral("Period"), Time(s.firstMs) + QStringLiteral(" to ") + Time(s.lastMs));
        row(QStringLiteral("Samples"),
            QStringLiteral("%1 (median step %2)").arg(s.samples).arg(Duration(s.medianStepMs)));
        // Adding 0, 1 or 2 to 'X' gives the row names X, Y and Z, matching the order of the
        // maximum and minimum arrays.
        for (std::size_t a = 0; a < 3; ++a)
            row(QStringLiteral("%1").arg(QChar(u'X' + int(a))),
                QStringLiteral("max %1 g at %2, min %3 g at %4")
                    .arg(Signed(series.InG(s.maximum[a].value)), Time(s.maximum[a].timeMs),
                         Signed(series.InG(s.minimum[a].value)), Time(s.minimum[a].timeMs)));
        row(QStringLiteral("Largest vector sum"),
            QStringLiteral("%1 g at %2")
                .arg(QString::number(VectorG(s.largestVectorSquare.value, series.countsPerG), 'f', 2),
                     Time(s.largestVectorSquare.timeMs)));
    }
    // Tested apart from the sample count, as hasTemperature alone says whether these fields are
    // filled; the row is left out otherwise, where the JSON writes null.
    if (s.hasTemperature)
        row(QStringLiteral("Temperature"),
            QStringLiteral("min %1 C at %2, max %3 C at %4, mean %5 C")
                .arg(QString::number(s.temperatureMin.value / 10.0, 'f', 1), Time(s.temperatureMin.timeMs),
                     QString::number(s.temperatureMax.value / 10.0, 'f', 1), Time(s.temperatureMax.timeMs),
                     QString::number(s.temperatureMeanTenths / 10.0, 'f', 2)));
    if (series.untimedSamples > 0) row(QStringLiteral("Without a valid time"), QString::number(series.untimedSamples));
    row(QStringLiteral("Events"),
        QStringLiteral("%1, %2 above the threshold").arg(s.events).arg(Duration(s.timeAboveMs)));
    if (!s.histogram.empty()) {
        QStringList bands;
        for (const PeakBand& b : s.histogram)
            bands << QStringLiteral("%1-%2 g: %3").arg(b.lowerG).arg(b.upperG).arg(b.events);
        row(QStringLiteral("Event peaks"), bands.join(QStringLiteral(", ")));
    }
    if (analysis.events.empty()) return t;
    // These widths must match those in the loop below or the columns drift apart. Positive widths
    // align right and negative ones left; 23 fits a start such as "2026-03-04 05:00:07.250". Qt
    // reads %10 as the tenth marker, not as %1 followed by 0.
    t += QStringLiteral("\n%1  %2  %3  %4  %5  %6  %7  %8  %9  %10\n")
             .arg(QStringLiteral("#"), 5)
             .arg(QStringLiteral("Start"), -23)
             .arg(QStringLiteral("Duration"), 12)
             .arg(QStringLiteral("X (g)"), 6)
             .arg(QStringLiteral("Y (g)"), 6)
             .arg(QStringLiteral("Z (g)"), 6)
             .arg(QStringLiteral("Vector"), 6)
             .arg(QStringLiteral("Axis"), 4)
             .arg(QStringLiteral("Temp C"), 6)
             .arg(QStringLiteral("Irregular"));
    for (std::size_t i = 0; i < analysis.events.size(); ++i) {
        const ShockEvent& e = analysis.events[i];
        // Each arg call fills the lowest marker left, so the calls must stay in column order. A
        // missing temperature shows as "-", and a regular event leaves the last column blank.
        t += QStringLiteral("%1  %2  %3  %4  %5  %6  %7  %8  %9  %10\n")
                 .arg(qulonglong(i + 1), 5)
                 .arg(Time(e.startMs), -23)
                 .arg(Duration(e.durationMs), 12)
                 .arg(Signed(series.InG(e.peakCounts[0])), 6)
                 .arg(Signed(series.InG(e.peakCounts[1])), 6)
                 .arg(Signed(series.InG(e.peakCounts[2])), 6)
                 .arg(QString::number(VectorG(e.peakVectorSquare, series.countsPerG), 'f', 2), 6)
                 .arg(QString::fromLatin1(ShockAxisName(e.dominant)), 4)
                 .arg(e.temperatureTenths ? QString::number(*e.temperatureTenths / 10.0, 'f', 1) : QStringLiteral("-"),
                      6)
                 .arg(e.irregular ? QStringLiteral("yes") : QString());
    }
    return t;
}

// The whole output is built before Print is called, so a file that fails to load or analyse leaves
// stdout empty and gives status 1.
int RunEvents(const Invocation& inv) {
    try {
        const LoadedShocks shocks = Analyse(inv, inv.input);
        if (inv.json)
            Print(stdout, QString::fromUtf8(QJsonDocument(ShockJson(shocks.series, shocks.analysis, inv.input))
                                                .toJson(QJsonDocument::Indented)));
        else
            Print(stdout, ShockText(shocks.series, shocks.analysis, inv.input));
    } catch (const PlatformError& e) {
        Complain(QString::fromUtf8(e.what()));
        return 1;
    }
    return 0;
}

// Both checks on the target come before the listing is loaded, so a refused path costs no
// analysis. The report's path is printed only once it has been saved.
int RunReport(const Invocation& inv) {
    const QString out = inv.output ? *inv.output : ReportPathBeside(inv.input);
    // Comes before the existence check, which a folder would also meet: the user would be told to
    // use --force, and with --force the folder would pass.
    if (QFileInfo(out).isDir()) {
        Complain(QStringLiteral("%1 is a folder; -o names the report's file").arg(out));
        return 1;
    }
    if (!inv.force && QFileInfo::exists(out)) {
        Complain(QStringLiteral("%1 exists; --force replaces it").arg(out));
        return 1;
    }
    try {
        const LoadedShocks shocks = Analyse(inv, inv.input);
        ReportRequest request;
        // The request borrows these pointers, so shocks must live until SaveShockReport returns.
        request.series = &shocks.series;
        request.analysis = &shocks.analysis;
        // This assigns the whole source, so the file name and the threshold's origin must be set
        // after it.
        request.source = ReportSourceOf(shocks.recording);
        request.source.file = inv.input;
        request.source.thresholdOrigin = inv.thresholdG ? ThresholdOrigin::Given : ThresholdOrigin::Default;
        request.language = ReportLanguageFor(inv);
        SaveShockReport(request, out);
    } catch (const PlatformError& e) {
        Complain(QString::fromUtf8(e.what()));
        return 1;
    }
    Print(stdout, out + u'\n');
    return 0;
}

// Failure is an empty result rather than an exit status; problem may be null and is left untouched
// on success.
std::optional<QString> WriteDownloadReport(const Invocation& inv, const QString& csvPath,
                                           const DownloadedLogger& logger, QString* problem) {
    const QString out = ReportPathBeside(csvPath);
    try {
        const LoadedListing loaded = LoadListingFile(csvPath);
        const ShockSeries series = MakeShockSeries(loaded.recording);
        // The logger's threshold is in counts and means something in g only with a known scale, so
        // 0 is passed in place of an assumed one.
        const double threshold = inv.thresholdG.value_or(
            DefaultThresholdG(logger.thresholdCounts, series.countsPerGKnown ? series.countsPerG : 0));
        const ShockAnalysis analysis = AnalyseShocks(series, threshold);
        ReportRequest request;
        request.series = &series;
        request.analysis = &analysis;
        request.source.model = logger.model;
        request.source.unit = logger.unit;
        request.source.interval = logger.interval;
        request.source.sampling = logger.sampling;
        request.source.file = csvPath;
        // The file's modification time stands as the download time, so the listing must already be
        // written when this is called.
        request.source.downloaded = QFileInfo(csvPath).lastModified();
        // Names the source of the threshold chosen above, and has to follow the same choice.
        // Without a given threshold, 50 counts with a known scale is labelled Logger; 0 counts, no
        // counts or an assumed scale is labelled Default.
        request.source.thresholdOrigin =
            inv.thresholdG ? ThresholdOrigin::Given
            : logger.thresholdCounts && *logger.thresholdCounts > 0 && series.countsPerGKnown
                ? ThresholdOrigin::Logger
                : ThresholdOrigin::Default;
        request.language = ReportLanguageFor(inv);
        // Thrown rather than returned so that the refusal reaches the caller through problem, like
        // a failed load or save.
        if (!inv.force && QFileInfo::exists(out))
            throw PlatformError(QStringLiteral("%1 exists; --force replaces it").arg(out).toStdString());
        SaveShockReport(request, out);
    } catch (const PlatformError& e) {
        if (problem) *problem = QString::fromUtf8(e.what());
        return std::nullopt;
    }
    return out;
}

}  // namespace zorv::cli
