#pragma once
// The statistics window.
#include <QWidget>

#include "ui_TForm4.h"

namespace zorv {

class TForm4 : public QWidget {
    Q_OBJECT
public:
    explicit TForm4(QWidget* parent = nullptr) : QWidget(parent) { ui.setupUi(this); }
    Ui::TForm4 ui;
};

}  // namespace zorv
