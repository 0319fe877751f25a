#pragma once
// Typed characters as the design's key-press handlers see them: a key that
// produces a character (Backspace, Enter and Ctrl+letter included) goes to
// the handler first, which lets it through or discards it. Keys that type no
// character (arrows, Delete, Tab) always pass.
#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <functional>
#include <optional>

namespace zorv {

// The character a key press types, none for keys that type nothing.
inline std::optional<QChar> TypedChar(const QKeyEvent& key) {
    switch (key.key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Delete:
            return std::nullopt;
        case Qt::Key_Backspace:
            return QChar(u'\b');
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return QChar(u'\r');
        case Qt::Key_Escape:
            return QChar(u'\x1b');
        default:
            break;
    }
    if ((key.modifiers() & Qt::ControlModifier) && key.key() >= Qt::Key_A && key.key() <= Qt::Key_Z)
        return QChar(static_cast<char16_t>(key.key() - Qt::Key_A + 1));  // Ctrl+V is 0x16
    const QString text = key.text();
    if (text.isEmpty() || text[0] == u'\x7f') return std::nullopt;
    return text[0];
}

class KeyPressFilter : public QObject {
public:
    // Returns true when the typed character may reach the control.
    using Handler = std::function<bool(QChar)>;

    KeyPressFilter(QObject* parent, Handler handler) : QObject(parent), handler_(std::move(handler)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const auto typed = TypedChar(*static_cast<QKeyEvent*>(event));
            if (typed && !handler_(*typed)) return true;  // discarded
        }
        return QObject::eventFilter(watched, event);
    }

private:
    Handler handler_;
};

}  // namespace zorv
