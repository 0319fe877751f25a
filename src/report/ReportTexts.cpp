/*
 * Supplies the shock report's fixed texts in Japanese and English, the choice between the two
 * languages, and the report's font. ReportString uses a ReportText value as the index into one
 * table of pairs, so enum and table must stay in the same order. The language comes either from
 * the desktop's language list or from a code.
 */
#include "report/ReportTexts.h"

#include <QFont>
#include <array>

#include "platform/DesktopLanguage.h"

namespace zorv {
namespace {

// Both texts are UTF-8, as ReportString decodes them that way.
struct Pair {
    const char* ja;
    const char* en;
};

// In ReportText's order.
constexpr std::array<Pair, 39> kTexts{{
    {"衝撃レポート", "Shock report"},
    {"ロガー", "Logger"},
    {"ファイル", "File"},
    {"取得日時", "Downloaded"},
    {"記録間隔", "Interval"},
    {"サンプリング", "Sampling"},
    {"しきい値", "Threshold"},
    {"ロガーの設定", "the logger's"},
    {"既定値", "default"},
    {"指定値", "given"},
    {"1Gあたりのカウント", "Counts per G"},
    {"仮定", "assumed"},
    {"作成日時", "Made"},
    {"概要", "Summary"},
    {"期間", "Period"},
    {"サンプル数", "Samples"},
    {"間隔の中央値", "Median step"},
    {"最大", "max"},
    {"最小", "min"},
    {"最大の合成値", "Largest vector sum"},
    {"温度", "Temperature"},
    {"平均温度", "Mean temperature"},
    {"イベント数", "Events"},
    {"しきい値以上の時間", "Time above threshold"},
    {"イベントのピーク分布", "Event peaks"},
    {"記録全体", "Whole recording"},
    {"ピークの高いイベント", "The largest events"},
    {"全イベント", "All events"},
    {"番号", "No."},
    {"開始", "Start"},
    {"継続時間", "Duration"},
    {"合成", "Vector"},
    {"軸", "Axis"},
    {"不規則", "Irregular"},
    {"しきい値に達したサンプルはありません", "No sample reaches the threshold"},
    {"%1 / %2 ページ", "Page %1 of %2"},
    {"不明", "unknown"},
    {"日時の読めないサンプル", "Samples without a valid time"},
    {"温度", "Temp."},
}};
// Catches an entry added on one side only, as long as TemperatureShort stays the last enum value.
// Two swapped rows pass unnoticed.
static_assert(kTexts.size() == static_cast<std::size_t>(ReportText::TemperatureShort) + 1);

}  // namespace

QString ReportString(ReportText text, ReportLanguage language) {
    const Pair& p = kTexts[static_cast<std::size_t>(text)];
    return QString::fromUtf8(language == ReportLanguage::Japanese ? p.ja : p.en);
}

ReportLanguage ReportLanguageOfDesktop(const QStringList& uiLanguages) {
    // Every desktop language other than Japanese gives English.
    return DesktopLanguageOf(uiLanguages) == DesktopLanguage::Japanese ? ReportLanguage::Japanese
                                                                       : ReportLanguage::English;
}

// Only the exact lower-case codes match; "JA" or "ja-JP" gives nothing, and the caller decides
// what to do then.
std::optional<ReportLanguage> ReportLanguageOfCode(const QString& code) {
    if (code == u"ja") return ReportLanguage::Japanese;
    if (code == u"en") return ReportLanguage::English;
    return std::nullopt;
}

QFont ReportFont(double points, bool bold) {
    QFont font;
    // Qt tries the families in this order, so a missing font, or a character a font lacks, falls
    // to a later one. The Japanese texts depend on one of the later families being installed.
    font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Arial"),
                      QStringLiteral("Yu Gothic"), QStringLiteral("MS Gothic")});
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

}  // namespace zorv
