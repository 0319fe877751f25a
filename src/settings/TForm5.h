#pragma once
// The scheduled-start (reservation) dialog.
#include "core/DesignedWindow.h"
#include "ui_TForm5.h"

namespace zorv {

class TForm5 : public DesignedWindow<Ui::TForm5, 13> {
public:
    using DesignedWindow::DesignedWindow;
};

}  // namespace zorv
