#pragma once
// Where the small dialogs open: the device-ID and wait-option dialogs in the
// middle of the screen, the reservation dialog over the main window; and how
// they close without sending.
#include <QGuiApplication>
#include <QKeySequence>
#include <QRect>
#include <QScreen>
#include <QShortcut>
#include <QWidget>

namespace zorv {

inline void CentreOn(QWidget& dialog, const QRect& area) {
    const QSize size = dialog.frameGeometry().size().expandedTo(dialog.size());
    dialog.move(area.center() - QPoint(size.width() / 2, size.height() / 2));
}

inline void CentreOnScreen(QWidget& dialog) {
    const QScreen* screen = dialog.screen() ? dialog.screen() : QGuiApplication::primaryScreen();
    if (screen) CentreOn(dialog, screen->availableGeometry());
}

// Shows a dialog without taking the input from other windows (not modal).
inline void ShowDialog(QWidget& dialog) {
    dialog.show();
    dialog.raise();
    dialog.activateWindow();
}

// Escape anywhere in the dialog closes it; nothing is sent.
inline void CloseOnEscape(QWidget& dialog) {
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), &dialog);
    escape->setContext(Qt::WindowShortcut);
    QObject::connect(escape, &QShortcut::activated, &dialog, &QWidget::close);
}

}  // namespace zorv
