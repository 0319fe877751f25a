/*
 * Sets up the generated form's controls, then the design font, and exposes them through a public
 * member.
 */
#pragma once
// The wait-option dialog.
#include <QWidget>

#include "app/DesignFont.h"
#include "ui_TForm6.h"

namespace zorv {

class TForm6 : public QWidget {
    Q_OBJECT
public:
    explicit TForm6(QWidget* parent = nullptr) : QWidget(parent) {
        ui.setupUi(this);
        ApplyDesignFont(*this, 13);
    }
    Ui::TForm6 ui;
};

}  // namespace zorv
