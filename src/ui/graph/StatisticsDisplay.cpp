#include "ui/graph/StatisticsDisplay.h"

#include "core/SharedState.h"
#include "ui/graph/GraphState.h"
#include "ui_TForm4.h"

namespace zorv {

StatisticsDisplay::StatisticsDisplay(Ui::TForm4& ui, const SharedState& state, const GraphState& graph)
    : ui_(ui), state_(state), graph_(graph) {}

void StatisticsDisplay::Timer1Timer() {
    const Statistics& s = graph_.stats;
    const std::int32_t c = state_.CountsPerG;
    auto set = [](QLabel* label, const std::string& text) {
        const QString value = QString::fromStdString(text);
        if (label->text() != value) label->setText(value);
    };
    if (ui_.Label1->text() != graph_.SelectionStartText) ui_.Label1->setText(graph_.SelectionStartText);
    if (ui_.Label2->text() != graph_.SelectionEndText) ui_.Label2->setText(graph_.SelectionEndText);
    set(ui_.Label3, StatValueText(kMaxHead, s.StatMax, c, s.empty));
    set(ui_.Label4, StatValueText(kMinHead, s.StatMin, c, s.empty));
    set(ui_.Label7, StatValueText(kMeanHead, s.StatAverage, c, s.empty));
    set(ui_.Label5, StatCountText(s.StatCount));
}

}  // namespace zorv
