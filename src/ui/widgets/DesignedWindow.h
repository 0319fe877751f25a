#pragma once
// A window built from its Designer form, in the design font: one of the
// program's secondary windows (graph, statistics, the small dialogs), so
// that closing the main window ends the program whichever of them are open.
#include <QWidget>

#include "ui/widgets/DesignFont.h"
#include "ui/widgets/FullTextTips.h"

namespace zorv {

template <class UiForm, int FontPixels>
class DesignedWindow : public QWidget {
public:
    explicit DesignedWindow(QWidget* parent = nullptr) : QWidget(parent) {
        setAttribute(Qt::WA_QuitOnClose, false);
        ui.setupUi(this);
        ApplyDesignFont(*this, FontPixels);
        AddFullTextTips(*this);
    }
    UiForm ui;
};

}  // namespace zorv
