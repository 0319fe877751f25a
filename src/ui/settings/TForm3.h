/*
 * Builds the window from its Designer form with a 13-pixel font and makes Escape close it.
 */
#pragma once
// The device-ID dialog.
#include "ui/widgets/DesignedWindow.h"
#include "ui/widgets/DialogPlacement.h"
#include "ui_TForm3.h"

namespace zorv {

class TForm3 : public DesignedWindow<Ui::TForm3, 13> {
public:
    explicit TForm3(QWidget* parent = nullptr) : DesignedWindow(parent) { CloseOnEscape(*this); }
};

}  // namespace zorv
