/*
 * Offers the system's serial ports in an editable Qt list and returns the chosen or typed name
 * with outer blanks removed.
 */
#include "ui/widgets/PortPicker.h"

#include <QApplication>
#include <QCollator>
#include <QCoreApplication>
#include <QInputDialog>
#include <QSerialPortInfo>
#include <algorithm>

namespace zorv {

std::optional<std::string> AskForSerialPort() {
    QStringList ports;
    const auto infos = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo& info : infos) ports << info.systemLocation();
    QCollator natural;
    // Compares digit runs as numbers, so ttyUSB2 comes before ttyUSB10.
    natural.setNumericMode(true);
    std::sort(ports.begin(), ports.end(), natural);

    bool ok = false;
    const QString choice = QInputDialog::getItem(
        QApplication::activeWindow(), QCoreApplication::translate("PortPicker", "Select a serial port"),
        QCoreApplication::translate("PortPicker", "Port:"), ports, 0, /*editable=*/true, &ok);
    // OK on a blank entry counts as a cancel.
    if (!ok || choice.trimmed().isEmpty()) return std::nullopt;
    return choice.trimmed().toStdString();
}

}  // namespace zorv
