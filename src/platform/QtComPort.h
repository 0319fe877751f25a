#pragma once
// The logger's serial link over QSerialPort.
//
// Settings: 115200 baud, 8 data bits, no parity, 1 stop bit, no flow
// control, DTR on, RTS off. Devices that cannot drive the modem lines (a
// pseudo-terminal, some USB bridges) refuse DTR/RTS; that refusal is ignored
// and the port stays open.
//
// Selecting the port:
//   SetDeviceName(path)  the device path to open ("/dev/ttyUSB0", "COM3");
//                        an empty path clears the choice.
//   SetComNumber(n)      clears the device path and selects by number:
//                          n > 0 on Windows: "COMn";
//                          n > 0 elsewhere:  "/dev/ttyS<n-1>" (the usual
//                                            COM1 = ttyS0 numbering);
//                          n == 0:           no port; the next open asks the
//                                            port picker (the window's is a
//                                            list of the system's ports).
//   A selection applies to the next open; an open port stays on its device.
//
// Opening: a picker that returns nothing (the user cancelled) fails the open
// with PlatformError("No port selected"). A device that will not open fails
// with PortOpenError naming the port, the system's reason and its cause (see
// CauseOf). Opening discards anything the driver received while the port was
// closed.
//
// Receiving: every readyRead raises OnTriggerAvail(bytes waiting) on the GUI
// thread. The handler is never entered twice at once: data that arrives while
// it runs (for instance inside a nested event loop) is announced by one more
// call after it returns. Bytes the handler leaves unread are announced again
// only with the next arrival. The handler may read, write and close the port;
// it should not throw.
//
// Sending: PutString and PutChar hand the bytes to the driver before they
// return (whatever the driver does not take at once follows from the event
// loop).
//
// Closing (SetOpen(false), or destruction) first gives queued output up to
// kCloseDrainMs to leave, then discards unread input. A device that
// disappears (unplugged: a resource error, or a read that only ends) closes
// the port, so Open() and CharReady() turn false, and raises portFailed.
#include <QObject>
#include <QSerialPort>
#include <functional>
#include <optional>
#include <string>

#include "platform/ComPort.h"
#include "platform/PortOpenError.h"

namespace zorv {

class QtComPort : public QObject, public ComPort {
    Q_OBJECT
public:
    // Returns the device to open, or nothing when the user cancelled.
    using PortPicker = std::function<std::optional<std::string>()>;

    static constexpr int kCloseDrainMs = 200;
    // Received bytes held for the program at most; beyond it the driver holds
    // back (and, without flow control, eventually drops) further input.
    static constexpr qint64 kReadBufferBytes = 256 * 1024;

    // Without a picker an open with no port selected fails at once.
    explicit QtComPort(PortPicker picker = {}, QObject* parent = nullptr);
    ~QtComPort() override;

    void SetComNumber(int number) override;
    void SetDeviceName(const std::string& path) override;
    void SetOpen(bool open) override;
    bool Open() const override;
    void PutString(std::string_view bytes) override;
    void PutChar(char c) override;
    bool CharReady() override;
    char GetChar() override;
    void FlushInBuffer() override;

    // Received bytes not yet read (0 when closed).
    qint64 BytesWaiting() const;

    // The device the next open uses ("" when the picker will be asked).
    std::string SelectedDevice() const;

    // Why an open failed. Qt reports a device the user may not open, and one
    // that another program holds, alike as a permission error; `mayAccess`
    // (read and write allowed by the device's permissions) tells them apart.
    static PortOpenError::Cause CauseOf(QSerialPort::SerialPortError error, bool mayAccess);

signals:
    // The open port failed and was closed: its device has gone.
    void portFailed();

private:
    void OnReadyRead();
    void OnError(QSerialPort::SerialPortError error);
    void CloseNow();

    QSerialPort port_;
    PortPicker picker_;
    int comNumber_ = 1;
    std::string deviceName_;
    bool inHandler_ = false;
    bool closing_ = false;
    quint64 handlerCalls_ = 0;
    // Bytes already announced to the running handler and not read since.
    qint64 unreadAnnounced_ = 0;
};

}  // namespace zorv
