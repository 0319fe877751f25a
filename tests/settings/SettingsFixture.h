#pragma once
// The main window with its three settings dialogs attached, on the scripted
// port, for driving the start, detection and service handlers.
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "support/Form1Fixture.h"
#include "ui/settings/IdWaitDialogs.h"
#include "ui/settings/ReservationDialog.h"
#include "ui/settings/ServiceCommands.h"
#include "ui/settings/StartControl.h"
#include "ui/settings/TForm3.h"
#include "ui/settings/TForm5.h"
#include "ui/settings/TForm6.h"

namespace zorv::test {

class SettingsFixture : public Form1Fixture {
protected:
    void SetUp() override {
        Form1Fixture::SetUp();
        form3 = std::make_unique<TForm3>();
        form5 = std::make_unique<TForm5>();
        form6 = std::make_unique<TForm6>();
        form->AttachDialogs(*form3, *form5, *form6);
    }
    void TearDown() override {
        form6.reset();
        form5.reset();
        form3.reset();
    }

    // The user picks an item from a combo box's list.
    static void PickItem(QComboBox* box, const QString& text) {
        const int index = box->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
    // The user replaces a field's whole text by typing.
    static void TypeOver(QComboBox* box, const QString& text) {
        box->lineEdit()->selectAll();
        QTest::keyClicks(box->lineEdit(), text);
    }
    // The logger ends `n` answers.
    void Answers(int n) {
        for (int i = 0; i < n; ++i) port.Receive("#");
    }

    std::string Clock() const { return "s2026/12/13 23:07:20"; }

    std::unique_ptr<TForm3> form3;
    std::unique_ptr<TForm5> form5;
    std::unique_ptr<TForm6> form6;
};

}  // namespace zorv::test
