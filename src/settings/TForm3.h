/*
 * Builds its controls from the generated form on construction, applies the design font and leaves
 * them public.
 */
#pragma once
// The device-ID dialog.
#include <QWidget>

#include "app/DesignFont.h"
#include "ui_TForm3.h"

namespace zorv {

class TForm3 : public QWidget {
    Q_OBJECT
public:
    explicit TForm3(QWidget* parent = nullptr) : QWidget(parent) {
        ui.setupUi(this);
        ApplyDesignFont(*this, 13);
    }
    Ui::TForm3 ui;
};

}  // namespace zorv
