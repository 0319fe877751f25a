/*
 * Copies the selection's bounds and statistics from the shared graph state into the window's
 * labels. Each tick reads whatever GraphState and the logger values hold at that moment, so a
 * change of the counts per G reaches the figures on the next tick even when the selection stays
 * the same.
 */
#include "ui/graph/StatisticsDisplay.h"

#include <QCoreApplication>

#include "core/LoggerModel.h"
#include "ui/graph/GraphState.h"
#include "ui_TForm4.h"

namespace zorv {

StatisticsDisplay::StatisticsDisplay(Ui::TForm4& ui, const LoggerValues& logger, const GraphState& graph)
    : ui_(ui), logger_(logger), graph_(graph) {}

void StatisticsDisplay::Timer1Timer() {
    const Statistics& s = graph_.stats;
    const std::int32_t c = logger_.countsPerG;
    // A label whose text is unchanged is left alone, which spares a relayout and repaint on ticks
    // that bring nothing new.
    auto set = [](QLabel* label, const std::string& text) {
        const QString value = QString::fromStdString(text);
        if (label->text() != value) label->setText(value);
    };
    if (ui_.Label1->text() != graph_.SelectionStartText) ui_.Label1->setText(graph_.SelectionStartText);
    if (ui_.Label2->text() != graph_.SelectionEndText) ui_.Label2->setText(graph_.SelectionEndText);
    // The heads (graph/GraphScale.h's kMaxHead, ...) in the user's language;
    // the figures as the graph computes them.
    auto head = [](const char* source) { return QCoreApplication::translate("TForm4", source).toStdString(); };
    set(ui_.Label3, StatValueText(head(QT_TRANSLATE_NOOP("TForm4", "●最大値  : ")), s.StatMax, c, s.empty));
    set(ui_.Label4, StatValueText(head(QT_TRANSLATE_NOOP("TForm4", "●最小値  : ")), s.StatMin, c, s.empty));
    set(ui_.Label7, StatMeanText(head(QT_TRANSLATE_NOOP("TForm4", "●平均値  : ")), s, c));
    set(ui_.Label5, QCoreApplication::translate("TForm4", "●データ数  : %1個").arg(s.StatCount).toStdString());
}

}  // namespace zorv
