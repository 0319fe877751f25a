/*
 * Turns a logger's reported values and live readings into JSON or aligned text, and writes text or
 * raw bytes to a C stream. The formatters only build and return their result; writing is left to
 * the two print functions, so a caller formats first and prints afterwards. The status fields come
 * from two tables that drive both the JSON and the text form, so a row added there appears in
 * both. In JSON a number or switch that cannot be read becomes null, while the text form shows
 * what the logger reported.
 */
#include "cli/Output.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonValue>
#include <algorithm>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "core/LoggerModel.h"
#include "data/LiveMonitoring.h"

namespace zorv::cli {
namespace {

using T = LoggerModel::Text;

// Only a whole decimal number that fits 64 bits counts once the surrounding spaces are gone: " 12
// " gives 12, while "", "12.5" and an overflowing value give null, never 0.
QJsonValue NumberOrNull(const QString& text) {
    bool ok = false;
    const qlonglong n = text.trimmed().toLongLong(&ok);
    return ok ? QJsonValue(n) : QJsonValue(QJsonValue::Null);
}

// A switch the logger reports as "ON"/"OFF" (or "1"/"0"); null for anything else.
QJsonValue SwitchOrNull(const QString& text) {
    const QString t = text.trimmed();
    if (t.compare(u"ON", Qt::CaseInsensitive) == 0 || t == u"1") return true;
    if (t.compare(u"OFF", Qt::CaseInsensitive) == 0 || t == u"0") return false;
    return QJsonValue(QJsonValue::Null);
}

QString Port(const LoggerReport& r) { return QString::fromStdString(r.port); }

// One status value: its JSON key, its label in the text, and the JSON type
// of its value (the text as `set` takes it, a number, or a switch).
enum class Kind { Text, Number, Switch };
// The key and kind serve the JSON and the label serves the text. Both strings are read as Latin-1,
// so keep them ASCII.
struct Field {
    const char* key;
    const char* label;
    T text;
    Kind kind;
};
// Row order is the order of the text lines; QJsonObject sorts its keys itself. These keys join
// those of ListJson in one object, where inserting a key already present would replace its value.
constexpr Field kSettings[] = {
    {"interval", "Interval", T::Interval, Kind::Text},
    {"sampling", "Sampling", T::Sampling, Kind::Text},
    {"threshold", "Threshold", T::Threshold, Kind::Number},
    {"start_year", "Start year", T::StartYear, Kind::Number},
    {"wait", "Wait", T::Wait, Kind::Number},
    {"detection_flag", "Detection flag", T::DetectionFlag, Kind::Switch},
    // The logger does not report its scheduled start: the reservation field
    // holds the clock read at connection, where a schedule would begin.
    {"connected_at", "Connected at", T::Reservation, Kind::Text},
};
// Nested under "service" in the JSON, but printed in the text as plain lines after the settings.
constexpr Field kService[] = {
    {"hazard", "Hazard", T::Hazard, Kind::Number},         {"gravity", "Gravity", T::Gravity, Kind::Switch},
    {"endless", "Endless", T::Endless, Kind::Switch},      {"hz100", "100Hz", T::Hz100, Kind::Switch},
    {"display", "Display", T::DisplayValue, Kind::Number}, {"df", "DF", T::DfValue, Kind::Number},
    {"lvalue", "L value", T::LValue, Kind::Number},        {"adjust_x", "Adjust X", T::AdjustX, Kind::Number},
    {"adjust_y", "Adjust Y", T::AdjustY, Kind::Number},    {"adjust_z", "Adjust Z", T::AdjustZ, Kind::Number},
};

QJsonValue Typed(const Field& f, const QString& text) {
    switch (f.kind) {
        case Kind::Number:
            return NumberOrNull(text);
        case Kind::Switch:
            return SwitchOrNull(text);
        case Kind::Text:
            break;
    }
    // Text passes through unchanged, without trimming.
    return text;
}

QString OnOff(bool on) { return on ? QStringLiteral("on") : QStringLiteral("off"); }

}  // namespace

// Flushing after each call makes the text appear at once even when the stream is a pipe or a file,
// which would otherwise be buffered.
void Print(FILE* to, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), to);
    std::fflush(to);
}

bool PrintBytes(FILE* to, std::string_view bytes) {
#ifdef _WIN32
    // In text mode the Windows runtime writes each LF as CR LF, so CR LF would come out as CR CR
    // LF. The stream stays in binary mode after the call.
    _setmode(_fileno(to), _O_BINARY);  // CR LF stays CR LF
#endif
    const std::size_t written = std::fwrite(bytes.data(), 1, bytes.size(), to);
    // The flush comes first so that it runs even after a short write; true means that every byte
    // was accepted and the flush succeeded.
    return std::fflush(to) == 0 && written == bytes.size();
}

// The match is exact, without trimming or case folding, so an empty or unfamiliar state reads
// "unknown".
QString RunStateWord(const QString& reported) {
    if (reported == QStringLiteral("開始")) return QStringLiteral("running");
    if (reported == QStringLiteral("Sleep")) return QStringLiteral("sleeping");
    return QStringLiteral("unknown");
}

// The model pointer is dereferenced unchecked here and in the other report formatters, so it must
// not be null.
QJsonObject ListJson(const LoggerReport& r) {
    const LoggerModel& m = *r.model;
    return QJsonObject{
        {"port", Port(r)},
        {"unit", NumberOrNull(m.Get(T::UnitNumber))},
        {"model", m.Get(T::Model)},
        {"firmware", m.Get(T::FirmwareText)},
        {"updatable", r.updatable},
        {"records", NumberOrNull(m.Get(T::RecordCount))},
        {"capacity", NumberOrNull(m.Get(T::RecordCapacity))},
        {"state", RunStateWord(m.Get(T::RunState))},
    };
}

QJsonObject StatusJson(const LoggerReport& r) {
    const LoggerModel& m = *r.model;
    // Starting from the list object keeps the shared fields identical in both outputs.
    QJsonObject o = ListJson(r);
    for (const Field& f : kSettings) o.insert(QLatin1String(f.key), Typed(f, m.Get(f.text)));
    o.insert(QStringLiteral("buzzer"), m.BuzzerShowsOn());
    o.insert(QStringLiteral("threshold_detect"), m.ThresholdDetect());
    QJsonObject service;
    for (const Field& f : kService) service.insert(QLatin1String(f.key), Typed(f, m.Get(f.text)));
    o.insert(QStringLiteral("service"), service);
    return o;
}

QString ListTable(const std::vector<LoggerReport>& loggers) {
    const QStringList head{"PORT", "UNIT", "MODEL", "FIRMWARE", "RECORDS", "CAPACITY", "STATE"};
    std::vector<QStringList> rows{head};
    for (const LoggerReport& r : loggers) {
        const LoggerModel& m = *r.model;
        rows.push_back({Port(r), m.Get(T::UnitNumber), m.Get(T::Model), m.Get(T::FirmwareText),
                        m.Get(T::RecordCount).trimmed(), m.Get(T::RecordCapacity).trimmed(),
                        RunStateWord(m.Get(T::RunState))});
    }
    // The heading is among the rows, so a column is never narrower than its title. The widths are
    // sized from the heading, so a row must not have more cells than it.
    std::vector<qsizetype> width(static_cast<std::size_t>(head.size()), 0);
    for (const QStringList& row : rows)
        for (qsizetype c = 0; c < row.size(); ++c)
            width[static_cast<std::size_t>(c)] = std::max(width[static_cast<std::size_t>(c)], row[c].size());
    QString out;
    for (const QStringList& row : rows) {
        QString line;
        for (qsizetype c = 0; c < row.size(); ++c) {
            // Cells are padded to the column width plus two: with "COM12" the widest port, "COM3"
            // is filled to 7 characters. The last column needs no padding.
            if (c + 1 < row.size())
                line += row[c].leftJustified(width[static_cast<std::size_t>(c)] + 2);
            else
                line += row[c];
        }
        out += line.trimmed() + u'\n';
    }
    return out;
}

QString StatusText(const LoggerReport& r) {
    const LoggerModel& m = *r.model;
    std::vector<std::pair<QString, QString>> lines{
        {"Port", Port(r)},
        {"Unit", m.Get(T::UnitNumber)},
        {"Model", m.Get(T::Model)},
        {"Firmware", m.Get(T::FirmwareText)},
        {"Updatable", r.updatable ? QStringLiteral("yes") : QStringLiteral("no")},
        {"State", RunStateWord(m.Get(T::RunState))},
        {"Records", m.Get(T::RecordCount).trimmed()},
        {"Capacity", m.Get(T::RecordCapacity).trimmed()},
    };
    for (const Field& f : kSettings) lines.emplace_back(QLatin1String(f.label), m.Get(f.text));
    lines.emplace_back(QStringLiteral("Buzzer"), OnOff(m.BuzzerShowsOn()));
    lines.emplace_back(QStringLiteral("Threshold detect"), OnOff(m.ThresholdDetect()));
    for (const Field& f : kService) lines.emplace_back(QLatin1String(f.label), m.Get(f.text));
    QString out;
    // The value starts at column 18: "Port:" gets 13 spaces, while "Threshold detect:" has 17
    // characters and leaves just one. A longer label would not be cut, but would push its value
    // out of line.
    for (const auto& [label, value] : lines) out += (label + u':').leftJustified(18) + value + u'\n';
    return out;
}

QString ReadingLine(const LiveReading& reading, int countsPerG, const QDateTime& when, bool json) {
    // A scale of zero or less falls back to 1, which avoids dividing by zero; the g figures then
    // equal the raw counts.
    const int perG = countsPerG > 0 ? countsPerG : 1;
    std::optional<double> temperature;
    if (reading.temperature) {
        bool ok = false;
        // Parsed in the C locale, so the decimal sign is a point whatever the system settings. A
        // missing or unreadable temperature leaves the optional empty.
        const double t = reading.temperature->trimmed().toDouble(&ok);
        if (ok) temperature = t;
    }
    const std::pair<const char*, const MonitorAxis*> axes[] = {{"x", &reading.x}, {"y", &reading.y}, {"z", &reading.z}};
    if (json) {
        QJsonObject o{{"time", when.toString(Qt::ISODateWithMs)}};
        for (const auto& [name, axis] : axes) {
            // An axis without a value keeps both its keys, set to null, so each object has the
            // same shape. With 256 counts per g, a value of 512 gives "x": 512 and "x_g": 2.
            o.insert(QLatin1String(name), axis->value ? QJsonValue(*axis->value) : QJsonValue(QJsonValue::Null));
            o.insert(QLatin1String(name) + QStringLiteral("_g"),
                     axis->value ? QJsonValue(static_cast<double>(*axis->value) / perG) : QJsonValue(QJsonValue::Null));
        }
        o.insert(QStringLiteral("temperature_c"),
                 temperature ? QJsonValue(*temperature) : QJsonValue(QJsonValue::Null));
        // Compact form has no line breaks inside, so each reading is one line and a reader can
        // split the stream at newlines.
        return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)) + u'\n';
    }
    QString line = when.toString(QStringLiteral("hh:mm:ss.zzz"));
    for (const auto& [name, axis] : axes) {
        line += QStringLiteral("  %1 ").arg(QChar::fromLatin1(name[0]).toUpper());
        // The placeholder is as wide as the number form, 4 characters for the counts and 6 for the
        // g figure, so columns stay aligned: 512 at 256 counts per g prints " 512 (  2.00 g)".
        // Change both together.
        line += axis->value ? QStringLiteral("%1 (%2 g)")
                                  .arg(*axis->value, 4)
                                  .arg(static_cast<double>(*axis->value) / perG, 6, 'f', 2)
                            : QStringLiteral("   - (     - g)");
    }
    // Both forms take 9 characters as long as the temperature fits in 5.
    line += temperature ? QStringLiteral("  %1 C").arg(*temperature, 5, 'f', 1) : QStringLiteral("      - C");
    return line + u'\n';
}

}  // namespace zorv::cli
