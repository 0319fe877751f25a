#pragma once
// A window built from its Designer form, in the design font.
#include <QWidget>

#include "ui/widgets/DesignFont.h"
#include "ui/widgets/FullTextTips.h"

namespace zorv {

template <class UiForm, int FontPixels>
class DesignedWindow : public QWidget {
public:
    explicit DesignedWindow(QWidget* parent = nullptr) : QWidget(parent) {
        ui.setupUi(this);
        ApplyDesignFont(*this, FontPixels);
        AddFullTextTips(*this);
    }
    UiForm ui;
};

}  // namespace zorv
