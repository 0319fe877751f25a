/*
 * Turns left-button mouse events into signals, after QLabel's own handling.
 */
#include "ui/widgets/ClickLabel.h"

#include <QMouseEvent>

namespace zorv {

void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    // Dragging off the label before letting go cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
}

// Qt sends a release after each press, so a double-click also emits clicked twice.
void ClickLabel::mouseDoubleClickEvent(QMouseEvent* event) {
    QLabel::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton) emit doubleClicked();
}

}  // namespace zorv
