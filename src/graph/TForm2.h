#pragma once
// The graph window.
#include <QWidget>

#include "app/DesignFont.h"
#include "ui_TForm2.h"

namespace zorv {

class TForm2 : public QWidget {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr) : QWidget(parent) {
        ui.setupUi(this);
        ApplyDesignFont(*this, 12);
    }
    Ui::TForm2 ui;
};

}  // namespace zorv
