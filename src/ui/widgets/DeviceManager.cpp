/*
 * Shows the serial devices in a way that depends on the platform. On Windows the shell opens the
 * device manager console. Elsewhere a single non-modal dialog holds a table that is filled again
 * from SysfsPortCatalog on each call, so calling again also refreshes an open window.
 */
#include "ui/widgets/DeviceManager.h"

#include <QWidget>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <shellapi.h>
#include <windows.h>
#else
#include <QCoreApplication>
#include <QDialog>
#include <QHeaderView>
#include <QPointer>
#include <QTableWidget>
#include <QVBoxLayout>

#include "platform/SysfsPortCatalog.h"
#endif

namespace zorv {

#ifdef _WIN32

// The shell gets the handle of the owner's top-level window, or none when owner is null.
void OpenDeviceManager(QWidget* owner) {
    HWND window = owner ? reinterpret_cast<HWND>(owner->window()->winId()) : nullptr;
    ShellExecuteW(window, nullptr, L"devmgmt.msc", nullptr, nullptr, SW_SHOWNORMAL);
}

#else

namespace {

// Becomes null by itself when the dialog is destroyed, which is how OpenDeviceManager knows that
// it must build a new one.
QPointer<QDialog> g_window;  // the one open window, raised and refreshed on reuse

// Replaces the whole content. The table takes ownership of the items passed to setItem, and
// clearContents deletes those of the previous fill.
void FillTable(QTableWidget& table) {
    const std::vector<SerialPortDetails> ports = SysfsPortCatalog().Details();
    table.clearContents();
    table.setRowCount(static_cast<int>(ports.size()));
    int row = 0;
    for (const SerialPortDetails& port : ports) {
        // The order must match the header labels set in OpenDeviceManager, and their number the
        // table's five columns.
        const std::string cells[] = {port.portName, port.driver, port.vendor, port.product, port.serial};
        int column = 0;
        for (const std::string& cell : cells) {
            auto* item = new QTableWidgetItem(QString::fromStdString(cell));
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            table.setItem(row, column++, item);
        }
        ++row;
    }
    table.resizeColumnsToContents();
}

}  // namespace

void OpenDeviceManager(QWidget* owner) {
    if (!g_window) {
        // As a child of the owner's top-level window the dialog is destroyed along with it;
        // without an owner it stands alone.
        g_window = new QDialog(owner ? owner->window() : nullptr);
        g_window->setObjectName(QStringLiteral("serialPortsWindow"));
        g_window->setWindowTitle(QCoreApplication::translate("DeviceManager", "Serial ports"));
        // Closing deletes the dialog instead of hiding it, which resets g_window.
        g_window->setAttribute(Qt::WA_DeleteOnClose);
        g_window->setModal(false);
        auto* table = new QTableWidget(0, 5, g_window);
        table->setHorizontalHeaderLabels({QCoreApplication::translate("DeviceManager", "Device"),
                                          QCoreApplication::translate("DeviceManager", "Driver"),
                                          QCoreApplication::translate("DeviceManager", "USB vendor"),
                                          QCoreApplication::translate("DeviceManager", "USB product"),
                                          QCoreApplication::translate("DeviceManager", "Serial")});
        table->setEditTriggers(QAbstractItemView::NoEditTriggers);
        table->setSelectionBehavior(QAbstractItemView::SelectRows);
        table->verticalHeader()->setVisible(false);
        table->horizontalHeader()->setStretchLastSection(true);
        auto* layout = new QVBoxLayout(g_window);
        layout->addWidget(table);
        g_window->resize(560, 260);
    }
    // Runs for a new and a reused window alike; the table is found as the dialog's child, so no
    // second pointer has to be kept.
    if (auto* table = g_window->findChild<QTableWidget*>()) FillTable(*table);
    g_window->show();
    g_window->raise();
    g_window->activateWindow();
}

#endif

}  // namespace zorv
