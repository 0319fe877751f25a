#pragma once
// What the command-line tool prints about a logger: the list's table and
// JSON, and every value of the status. The JSON keys are stable; scripts
// rely on them (docs/cli.md).
#include <QJsonObject>
#include <QString>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

class QDateTime;

namespace zorv {
class LoggerModel;
struct LiveReading;
}  // namespace zorv

namespace zorv::cli {

struct LoggerReport {
    std::string port;
    const LoggerModel* model;
    bool updatable;
};

// The text, UTF-8, to stdout or stderr at once.
void Print(FILE* to, const QString& text);
// A file's bytes as they are (`-o -`); false when they could not all be
// written (a closed pipe, a full disk).
bool PrintBytes(FILE* to, std::string_view bytes);

// "running", "sleeping" or "unknown", from the run state the logger reported.
QString RunStateWord(const QString& reported);

QJsonObject ListJson(const LoggerReport& logger);
QJsonObject StatusJson(const LoggerReport& logger);
QString ListTable(const std::vector<LoggerReport>& loggers);
QString StatusText(const LoggerReport& logger);

// One live reading as a line: the PC's time, X, Y and Z in counts and in g,
// the temperature; with `json` one JSON object (numbers; null for a field
// the logger did not send).
QString ReadingLine(const LiveReading& reading, int countsPerG, const QDateTime& when, bool json);

}  // namespace zorv::cli
