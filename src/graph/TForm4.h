#pragma once
// The statistics window.
#include <QWidget>

#include "app/DesignFont.h"
#include "ui_TForm4.h"

namespace zorv {

class TForm4 : public QWidget {
    Q_OBJECT
public:
    explicit TForm4(QWidget* parent = nullptr) : QWidget(parent) {
        ui.setupUi(this);
        ApplyDesignFont(*this, 12);
    }
    Ui::TForm4 ui;
};

}  // namespace zorv
