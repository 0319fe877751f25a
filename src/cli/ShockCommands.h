#pragma once
// The tool's shock commands: `zorv events FILE` prints a listing's shock
// events and summary (a table, or JSON with typed values), `zorv report
// FILE` writes its shock report, and `download --report` writes the report
// beside each downloaded file.
#include <QJsonObject>
#include <QString>
#include <optional>

#include "analysis/ShockEvents.h"
#include "cli/Invocation.h"
#include "report/ShockReport.h"

namespace zorv::cli {

// The analysis of a recording as `events --json` prints it.
QJsonObject ShockJson(const ShockSeries& series, const ShockAnalysis& analysis, const QString& file);
// The same as a table for a terminal.
QString ShockText(const ShockSeries& series, const ShockAnalysis& analysis, const QString& file);

// The exit status of `zorv events` and `zorv report`.
int RunEvents(const Invocation& invocation);
int RunReport(const Invocation& invocation);

// The report of a downloaded listing at `csvPath`, beside it; the logger's
// texts fill its header. Returns the report's path, or nothing with
// `problem` set.
struct DownloadedLogger {
    QString model, unit, interval, sampling;
    std::optional<int> thresholdCounts;  // the logger's detection threshold
};
std::optional<QString> WriteDownloadReport(const Invocation& invocation, const QString& csvPath,
                                           const DownloadedLogger& logger, QString* problem);

// The report's language: --lang, else the desktop's.
ReportLanguage ReportLanguageFor(const Invocation& invocation);

}  // namespace zorv::cli
