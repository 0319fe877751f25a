#pragma once
// The statistics window's behaviour: every 500 ms it shows the statistics
// the graph window's paint computed for the selection.
namespace Ui {
class TForm4;
}

namespace zorv {

struct LoggerValues;
struct GraphState;

class StatisticsDisplay {
public:
    StatisticsDisplay(Ui::TForm4& ui, const LoggerValues& logger, const GraphState& graph);
    void Timer1Timer();

private:
    Ui::TForm4& ui_;
    const LoggerValues& logger_;
    const GraphState& graph_;
};

}  // namespace zorv
