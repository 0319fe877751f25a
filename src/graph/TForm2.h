#pragma once
// The graph window.
#include "core/DesignedWindow.h"
#include "ui_TForm2.h"

namespace zorv {

class TForm2 : public DesignedWindow<Ui::TForm2, 12> {
public:
    using DesignedWindow::DesignedWindow;
};

}  // namespace zorv
