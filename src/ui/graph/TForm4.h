#pragma once
// The statistics window "計算結果": six labels refreshed by a 500 ms timer
// that runs from program start, shown or not.
#include <QTimer>
#include <memory>

#include "ui/widgets/DesignedWindow.h"
#include "ui_TForm4.h"

namespace zorv {

struct LoggerValues;
struct GraphState;
class StatisticsDisplay;

class TForm4 : public DesignedWindow<Ui::TForm4, 12> {
public:
    TForm4(const LoggerValues& logger, const GraphState& graph, QWidget* parent = nullptr);
    ~TForm4() override;

    StatisticsDisplay& Behaviour() { return *behaviour_; }
    QTimer& Timer1() { return timer1_; }

private:
    std::unique_ptr<StatisticsDisplay> behaviour_;
    QTimer timer1_;
};

}  // namespace zorv
