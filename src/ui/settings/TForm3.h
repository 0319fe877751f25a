#pragma once
// The device-ID dialog.
#include "ui/widgets/DesignedWindow.h"
#include "ui_TForm3.h"

namespace zorv {

class TForm3 : public DesignedWindow<Ui::TForm3, 13> {
public:
    using DesignedWindow::DesignedWindow;
};

}  // namespace zorv
