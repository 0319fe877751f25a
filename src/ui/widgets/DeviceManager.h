#pragma once
// Opens the system's view of its serial devices (Windows: devmgmt.msc; Linux:
// a read-only window listing the serial ports with driver and USB ids).
class QWidget;

namespace zorv {

void OpenDeviceManager(QWidget* owner);

}  // namespace zorv
