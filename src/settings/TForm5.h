#pragma once
// The scheduled-start (reservation) dialog.
#include <QWidget>

#include "app/DesignFont.h"
#include "ui_TForm5.h"

namespace zorv {

class TForm5 : public QWidget {
    Q_OBJECT
public:
    explicit TForm5(QWidget* parent = nullptr) : QWidget(parent) {
        ui.setupUi(this);
        ApplyDesignFont(*this, 13);
    }
    Ui::TForm5 ui;
};

}  // namespace zorv
