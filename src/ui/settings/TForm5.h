#pragma once
// The scheduled-start (reservation) dialog.
#include <QComboBox>
#include <QTimer>

#include "ui/widgets/DesignedWindow.h"
#include "ui/widgets/DialogPlacement.h"
#include "ui_TForm5.h"

namespace zorv {

class TForm5 : public DesignedWindow<Ui::TForm5, 13> {
public:
    explicit TForm5(QWidget* parent = nullptr) : DesignedWindow(parent) {
        // The fields keep what is typed: no inline completion, no new list items.
        for (QComboBox* field : {ui.ComboBox1, ui.ComboBox2, ui.ComboBox3, ui.ComboBox4}) {
            field->setInsertPolicy(QComboBox::NoInsert);
            field->setCompleter(nullptr);
        }
        Timer1.setInterval(1000);
        CloseOnEscape(*this);
    }

    QTimer Timer1;  // runs for the dialog's whole life, shown or hidden
};

}  // namespace zorv
