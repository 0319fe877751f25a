// The window's port picker: the system's ports offered, the choice returned.
#include <gtest/gtest.h>
#include <QApplication>
#include <QDialog>
#include <QInputDialog>
#include <QSerialPortInfo>
#include <QTimer>

#include "ui/widgets/PortPicker.h"

namespace zorv {
namespace {

// Answers the modal port picker once it shows: types `entry` and accepts,
// or cancels when there is no entry. Notes the ports it offered.
struct PickerAnswer {
    std::optional<QString> entry;
    QStringList offered;
    bool shown = false;
};

std::optional<std::string> AnswerPicker(PickerAnswer& answer) {
    QTimer poll;
    poll.setInterval(10);
    int ticks = 0;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            if (++ticks > 500)  // never shown: close anything left so the test ends
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (auto* stray = qobject_cast<QDialog*>(w)) stray->reject();
            return;
        }
        answer.shown = true;
        answer.offered = dialog->comboBoxItems();
        if (answer.entry) {
            dialog->setTextValue(*answer.entry);
            dialog->accept();
        } else {
            dialog->reject();
        }
    });
    poll.start();
    return AskForSerialPort();
}

TEST(QtComPortPicker, OffersTheSystemPortsAndReturnsTheChoice) {
    QStringList ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) ports << info.systemLocation();

    PickerAnswer typed{QStringLiteral("  /dev/ttyUSB3 "), {}, false};
    EXPECT_EQ(AnswerPicker(typed), std::optional<std::string>("/dev/ttyUSB3"));
    ASSERT_TRUE(typed.shown);
    ports.sort();
    typed.offered.sort();
    EXPECT_EQ(typed.offered, ports);

    PickerAnswer cancelled{std::nullopt, {}, false};
    EXPECT_EQ(AnswerPicker(cancelled), std::nullopt);
    EXPECT_TRUE(cancelled.shown);

    PickerAnswer empty{QStringLiteral("  "), {}, false};
    EXPECT_EQ(AnswerPicker(empty), std::nullopt);
}

}  // namespace
}  // namespace zorv
