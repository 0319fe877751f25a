/*
 * Places and colours the statistics window and starts the timer whose ticks refresh the labels
 * through StatisticsDisplay. The first refresh comes one interval after construction.
 */
#include "ui/graph/TForm4.h"

#include "ui/graph/StatisticsDisplay.h"

namespace zorv {

TForm4::TForm4(const LoggerValues& logger, const GraphState& graph, QWidget* parent)
    : DesignedWindow(parent), behaviour_(std::make_unique<StatisticsDisplay>(ui, logger, graph)) {
    move(815, 118);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xD4, 0xD0, 0xC8));  // button face
    setPalette(pal);
    setAutoFillBackground(true);
    timer1_.setInterval(500);
    QObject::connect(&timer1_, &QTimer::timeout, this, [this] { behaviour_->Timer1Timer(); });
    timer1_.start();
}

// Defined here, where StatisticsDisplay is a complete type that unique_ptr can delete.
TForm4::~TForm4() = default;

}  // namespace zorv
