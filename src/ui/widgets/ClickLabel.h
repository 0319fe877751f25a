#pragma once
// A label that reports clicks and double-clicks, for the captions that act
// as buttons ("↓", "本体番号", "予約日時", ...).
#include <QLabel>

namespace zorv {

class ClickLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

signals:
    void clicked();
    void doubleClicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

}  // namespace zorv
