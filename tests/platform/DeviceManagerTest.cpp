/*
 * Opens the serial port window over a made-up sysfs tree and reads back its table row by row. The
 * tree's root reaches OpenDeviceManager through the ZORV_SYSROOT environment variable, so the
 * variable must be set before the window opens. A port is then added and the window opened again,
 * to see the same window list it.
 */
#include "ui/widgets/DeviceManager.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTableWidget>

#include "platform/FakeSysfs.h"

namespace zorv {
namespace {

QDialog* PortsWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("serialPortsWindow") && w->isVisible()) return qobject_cast<QDialog*>(w);
    return nullptr;
}

QStringList Row(const QTableWidget& table, int row) {
    QStringList cells;
    for (int column = 0; column < table.columnCount(); ++column)
        cells << (table.item(row, column) ? table.item(row, column)->text() : QString());
    return cells;
}

TEST(DeviceManager, ShowsTheSerialPortsOfTheSystemRootInAWindow) {
    test::FakeSysfs sys;
    sys.AddPlatformSerial("ttyS0");
    sys.AddUsbSerial("ttyUSB0", "1-1", "0fe3", "6002", "00000001");
    const QString root = QString::fromStdString(sys.Root().string());
    // The destructor unsets the variable even when an ASSERT leaves the test early. Declared after
    // sys, this object is destroyed before the temporary tree is removed.
    struct SysrootScope {
        explicit SysrootScope(const QString& root) { qputenv("ZORV_SYSROOT", root.toUtf8()); }
        ~SysrootScope() { qunsetenv("ZORV_SYSROOT"); }
    } sysroot(root);

    QWidget owner;
    OpenDeviceManager(&owner);
    QDialog* window = PortsWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Serial ports"));
    EXPECT_FALSE(window->isModal());
    auto* table = window->findChild<QTableWidget*>();
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->rowCount(), 2);
    EXPECT_EQ(Row(*table, 0), (QStringList{root + "/dev/ttyS0", "serial8250", "", "", ""}));
    EXPECT_EQ(Row(*table, 1), (QStringList{root + "/dev/ttyUSB0", "ftdi_sio", "0fe3", "6002", "00000001"}));
    EXPECT_FALSE(table->item(1, 0)->flags() & Qt::ItemIsEditable);

    // Opening again reuses the window with a fresh listing.
    sys.AddUsbSerial("ttyUSB1", "1-2", "0403", "6001", "FTDI0001");
    OpenDeviceManager(&owner);
    EXPECT_EQ(PortsWindow(), window);
    EXPECT_EQ(table->rowCount(), 3);

    // PortsWindow skips hidden windows, so a closed one is not found by a later search.
    window->close();
}

}  // namespace
}  // namespace zorv
