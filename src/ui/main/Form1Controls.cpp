#include "ui/main/Form1Controls.h"

#include <QEvent>
#include <QTimer>

namespace zorv {

Form1Controls::Form1Controls(QWidget& form, MoreWrite made) : form_(form), made_hook_(std::move(made)) {
    form.installEventFilter(this);
}

Ui::TForm1More& Form1Controls::More() {
    if (!made_) MakeMore();
    return ui_;
}

void Form1Controls::Keep(Kept kind, MoreWrite write) {
    if (made_) {
        write(ui_);
        return;
    }
    kept_[static_cast<std::size_t>(kind)] = std::move(write);
}

// The first paint has put the compact window on the screen; the rest are
// made once it is shown.
bool Form1Controls::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &form_ && event->type() == QEvent::Paint) {
        form_.removeEventFilter(this);
        QTimer::singleShot(0, this, [this] { More(); });
    }
    return false;
}

void Form1Controls::MakeMore() {
    made_ = true;
    form_.removeEventFilter(this);
    const qsizetype first = form_.children().size();
    Ui::TForm1More& more = ui_;
    more.setupUi(&form_);
    // The design's tab order runs through the lower rows and the service
    // column to Memo2, and from there on to the port lists.
    QWidget::setTabOrder(more.Edit5, ui_.Memo2);

    if (made_hook_) made_hook_(more);
    for (MoreWrite& write : kept_) {
        if (write) write(more);
        write = nullptr;
    }

    // Controls made on a window already shown stay hidden until shown; the
    // window's own show would have shown those nothing hid.
    if (form_.isVisible()) {
        const QObjectList children = form_.children();
        for (qsizetype i = first; i < children.size(); ++i) {
            auto* control = qobject_cast<QWidget*>(children[i]);
            if (control && !control->testAttribute(Qt::WA_WState_ExplicitShowHide)) control->show();
        }
    }
}

}  // namespace zorv
