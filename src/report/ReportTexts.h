#pragma once
// The shock report's texts in Japanese and English, and its font. The report
// is written in the language of the user who asks for it: the window's, or
// for the tool the desktop's (as the window chooses it) unless --lang says.
#include <QString>
#include <QStringList>
#include <optional>

class QFont;

namespace zorv {

enum class ReportLanguage { Japanese, English };

enum class ReportText {
    Title,
    Logger,
    SourceFile,
    Downloaded,
    Interval,
    Sampling,
    Threshold,
    ThresholdFromLogger,
    ThresholdDefault,
    ThresholdGiven,
    CountsPerG,
    Assumed,
    Made,
    Summary,
    Period,
    Samples,
    MedianStep,
    Maximum,
    Minimum,
    LargestVector,
    Temperature,
    Mean,
    Events,
    TimeAbove,
    Histogram,
    WholeRecording,
    LargestEvents,
    AllEvents,
    Number,
    Start,
    Duration,
    Vector,
    Axis,
    Irregular,
    NoEvents,
    Page,  // "%1 / %2"
    Unknown,
    UntimedSamples,
    TemperatureShort,
};

QString ReportString(ReportText text, ReportLanguage language);

// The language of a desktop whose preferred UI languages are `uiLanguages`
// (QLocale::uiLanguages()): the first Japanese or English one; none of them,
// or the C locale first, gives Japanese, as the window does.
ReportLanguage ReportLanguageOfDesktop(const QStringList& uiLanguages);
// "ja" and "en"; nothing for any other text.
std::optional<ReportLanguage> ReportLanguageOfCode(const QString& code);

// The report's font: Latin text and figures from a Latin face, Japanese from
// a CJK face, both embedded so the text can be searched and copied.
QFont ReportFont(double points, bool bold = false);

}  // namespace zorv
