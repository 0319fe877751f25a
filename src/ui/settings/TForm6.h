/*
 * Sets up a plain window with a 13-pixel font; its one behaviour of its own is closing on Escape.
 */
#pragma once
// The wait-option dialog.
#include "ui/widgets/DesignedWindow.h"
#include "ui/widgets/DialogPlacement.h"
#include "ui_TForm6.h"

namespace zorv {

class TForm6 : public DesignedWindow<Ui::TForm6, 13> {
public:
    explicit TForm6(QWidget* parent = nullptr) : DesignedWindow(parent) { CloseOnEscape(*this); }
};

}  // namespace zorv
