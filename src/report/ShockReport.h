#pragma once
// The shock report: an A4 PDF of a recording's shocks for the people who
// receive the goods. Page 1: a header (the logger, where the recording came
// from, interval and sampling where known, the threshold used), the summary
// table and the histogram of event peaks, the whole recording's X, Y, Z and
// temperature drawn as vectors, and the largest events; then every event in
// time order on the following pages. Every page carries its number. The text
// is real text (searchable, copyable), in the user's language.
//
// Only Qt Core types in this header: the command-line tool includes it and
// links the report library, which draws with Qt Gui on the offscreen
// platform (report/ToolApplication).
#include <QByteArray>
#include <QDateTime>
#include <QString>

#include "analysis/ShockEvents.h"
#include "report/ReportTexts.h"

namespace zorv {

class Recording;

// Where the threshold came from, as the header says.
enum class ThresholdOrigin { Default, Logger, Given };

struct ReportSource {
    QString model;         // the logger's model text ("" unknown)
    QString unit;          // its unit number
    QString file;          // the file the recording was loaded from or saved to
    QDateTime downloaded;  // when it was downloaded (invalid: not known)
    QString interval;      // as the logger reports them ("" not known)
    QString sampling;
    ThresholdOrigin thresholdOrigin = ThresholdOrigin::Default;
};

// The recording's own description (model, unit, file) as a report source.
ReportSource ReportSourceOf(const Recording& recording);

struct ReportRequest {
    const ShockSeries* series = nullptr;
    const ShockAnalysis* analysis = nullptr;
    ReportSource source;
    ReportLanguage language = ReportLanguage::Japanese;
    QDateTime made;  // printed as the report's date; invalid: now
};

// How many of the largest events page 1 lists.
inline constexpr std::size_t kLargestEventsListed = 10;

// The report's bytes (a PDF).
QByteArray ShockReportPdf(const ReportRequest& request);
// Writes the report to `path` atomically: the file appears whole or not at
// all, and an existing one is replaced only once the new one is written.
// Throws PlatformError with the reason (naming the path) when it cannot be
// written.
void SaveShockReport(const ReportRequest& request, const QString& path);

// "ZORV<model>_U<unit>-report.pdf" beside a listing "x.csv": "x-report.pdf".
QString ReportPathBeside(const QString& listingPath);

}  // namespace zorv
