#pragma once
// The main window's controls come from the window's two design files: the
// compact window's (TForm1.ui) and the rest (TForm1More.ui), the lower rows
// that "↓" shows and the adjustment and service column that Ctrl+Shift+S
// shows. The compact window shows none of the rest, so they are made right
// after the window is first painted, or earlier, as soon as something
// reaches one of them. Made either way, they are the window's children under
// their design names, geometry and captions, in the design's tab order, and
// show what they would show had they been made with the window.
#include <QObject>
#include <array>
#include <cstddef>
#include <functional>

#include "ui_TForm1.h"
#include "ui_TForm1More.h"

namespace zorv {

// Both files' controls.
struct Form1Ui : Ui::TForm1, Ui::TForm1More {};

class Form1Controls : public QObject {
public:
    using MoreWrite = std::function<void(Ui::TForm1More&)>;

    // What the window writes into the rest on every poll tick, before its
    // first paint too. Until they are made the latest write of each kind is
    // kept, and it is applied when they are.
    enum class Kept : std::size_t { PollInterval, PortList, VcpList, ServiceKey, ReplyLeftover, Count };

    // `made` runs when the rest are made, before the kept writes: it gives
    // them what the window gives its controls at start (lists, texts and
    // handlers). The window's setup makes the compact window's controls
    // (Compact().setupUi).
    Form1Controls(QWidget& form, MoreWrite made);

    Ui::TForm1& Compact() { return ui_; }
    Ui::TForm1More& More();  // made now if not yet
    Form1Ui& All() {
        More();
        return ui_;
    }
    bool MoreMade() const { return made_; }

    // Writes into the rest now if they are made, else when they are.
    void Keep(Kept kind, MoreWrite write);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void MakeMore();

    QWidget& form_;
    Form1Ui ui_{};
    MoreWrite made_hook_;
    bool made_ = false;
    std::array<MoreWrite, static_cast<std::size_t>(Kept::Count)> kept_;
};

}  // namespace zorv
