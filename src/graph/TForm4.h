#pragma once
// The statistics window.
#include "core/DesignedWindow.h"
#include "ui_TForm4.h"

namespace zorv {

class TForm4 : public DesignedWindow<Ui::TForm4, 12> {
public:
    using DesignedWindow::DesignedWindow;
};

}  // namespace zorv
