#include "platform/QtComPort.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <algorithm>
#include <cerrno>
#include <climits>

#ifndef _WIN32
#include <unistd.h>
#endif

#include "platform/PlatformError.h"

namespace zorv {

namespace {

// Clears a flag when the scope ends, also when the handler throws.
class FlagScope {
public:
    explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag_;
};

// Whether the device's permissions let this user read and write it. On
// Windows a refused port is one that another program holds.
bool MayAccess(const std::string& device) {
#ifdef _WIN32
    (void)device;
    return true;
#else
    return ::access(device.c_str(), R_OK | W_OK) == 0 || errno != EACCES;
#endif
}

}  // namespace

PortOpenError::Cause QtComPort::CauseOf(QSerialPort::SerialPortError error, bool mayAccess) {
    switch (error) {
        case QSerialPort::PermissionError:
            return mayAccess ? PortOpenError::Cause::InUse : PortOpenError::Cause::NoAccess;
        case QSerialPort::DeviceNotFoundError:
            return PortOpenError::Cause::Missing;
        default:
            return PortOpenError::Cause::Other;
    }
}

QtComPort::QtComPort(PortPicker picker, QObject* parent) : QObject(parent), picker_(std::move(picker)) {
    port_.setReadBufferSize(kReadBufferBytes);
    connect(&port_, &QSerialPort::readyRead, this, &QtComPort::OnReadyRead);
    connect(&port_, &QSerialPort::errorOccurred, this, &QtComPort::OnError);
}

QtComPort::~QtComPort() {
    port_.disconnect(this);
    OnTriggerAvail = nullptr;
    CloseNow();
}

void QtComPort::SetComNumber(int number) {
    comNumber_ = std::max(number, 0);
    deviceName_.clear();
}

void QtComPort::SetDeviceName(const std::string& path) { deviceName_ = path; }

std::string QtComPort::SelectedDevice() const {
    if (!deviceName_.empty()) return deviceName_;
    if (comNumber_ <= 0) return {};
#ifdef _WIN32
    return "COM" + std::to_string(comNumber_);
#else
    return "/dev/ttyS" + std::to_string(comNumber_ - 1);
#endif
}

void QtComPort::SetOpen(bool open) {
    if (open == port_.isOpen()) return;
    if (!open) {
        CloseNow();
        return;
    }

    std::string device = SelectedDevice();
    if (device.empty()) {
        std::optional<std::string> picked = picker_ ? picker_() : std::nullopt;
        if (!picked || picked->empty())
            throw PlatformError(QCoreApplication::translate("QtComPort", "No port selected").toStdString());
        device = *picked;
        deviceName_ = device;
    }

    port_.setPortName(QString::fromStdString(device));
    port_.setBaudRate(QSerialPort::Baud115200);
    port_.setDataBits(QSerialPort::Data8);
    port_.setParity(QSerialPort::NoParity);
    port_.setStopBits(QSerialPort::OneStop);
    port_.setFlowControl(QSerialPort::NoFlowControl);
    if (!port_.open(QIODevice::ReadWrite)) {
        const QSerialPort::SerialPortError error = port_.error();
        const std::string reason = port_.errorString().toStdString();
        port_.clearError();
        throw PortOpenError(device, reason, CauseOf(error, MayAccess(device)));
    }
    // Pseudo-terminals and some bridges have no modem lines: ignore refusals.
    port_.setDataTerminalReady(true);
    port_.setRequestToSend(false);
    port_.clearError();
    // A closed port receives nothing: drop what the driver kept meanwhile.
    port_.clear(QSerialPort::Input);
    unreadAnnounced_ = 0;
}

bool QtComPort::Open() const { return port_.isOpen(); }

void QtComPort::PutString(std::string_view bytes) {
    SetOpen(true);
    if (bytes.empty()) return;
    const qint64 size = static_cast<qint64>(bytes.size());
    if (port_.write(bytes.data(), size) != size)
        throw PlatformError(QCoreApplication::translate("QtComPort", "Cannot write to port %1: %2")
                                .arg(port_.portName(), port_.errorString())
                                .toStdString());
    // QSerialPort only buffers; hand the bytes to the driver now, so the
    // logger has them even when the caller goes on with a long step.
    port_.flush();
}

void QtComPort::PutChar(char c) { PutString(std::string_view(&c, 1)); }

qint64 QtComPort::BytesWaiting() const { return port_.isOpen() ? port_.bytesAvailable() : 0; }

bool QtComPort::CharReady() { return port_.isOpen() && port_.bytesAvailable() > 0; }

char QtComPort::GetChar() {
    char c = 0;
    if (!port_.isOpen() || !port_.getChar(&c)) return 0;
    if (unreadAnnounced_ > 0) --unreadAnnounced_;
    return c;
}

void QtComPort::FlushInBuffer() {
    if (!port_.isOpen()) return;
    port_.clear(QSerialPort::Input);
    port_.skip(port_.bytesAvailable());
    unreadAnnounced_ = 0;
}

void QtComPort::OnReadyRead() {
    // Data that arrives while the handler runs (in a nested event loop) is
    // buffered without a readyRead of its own; it is announced after return.
    if (closing_ || inHandler_) return;
    if (!OnTriggerAvail || !port_.isOpen()) return;
    const qint64 waiting = port_.bytesAvailable();
    if (waiting <= 0) return;

    const quint64 call = ++handlerCalls_;
    unreadAnnounced_ = waiting;
    {
        FlagScope running(inHandler_);
        OnTriggerAvail(static_cast<int>(std::min<qint64>(waiting, INT_MAX)));
    }
    if (port_.isOpen() && port_.bytesAvailable() > unreadAnnounced_) {
        QMetaObject::invokeMethod(
            this,
            [this, call] {
                // Skip when a readyRead has announced the bytes meanwhile.
                if (handlerCalls_ == call) OnReadyRead();
            },
            Qt::QueuedConnection);
    }
}

void QtComPort::OnError(QSerialPort::SerialPortError error) {
    // A vanished device (unplugged adapter, hung-up terminal) shows as a
    // resource error, or as a read error when the read just ends. Either
    // repeats for as long as the port stays open.
    if (error != QSerialPort::ResourceError && error != QSerialPort::ReadError) return;
    // Close once control is back in the event loop: the port is still inside
    // its own notification here.
    QMetaObject::invokeMethod(
        this,
        [this] {
            const QSerialPort::SerialPortError now = port_.error();
            if (port_.isOpen() && (now == QSerialPort::ResourceError || now == QSerialPort::ReadError)) {
                port_.clearError();
                port_.close();
                emit portFailed();
            }
        },
        Qt::QueuedConnection);
}

void QtComPort::CloseNow() {
    if (!port_.isOpen()) return;
    // Input that arrives while closing is dropped anyway: no handler runs.
    FlagScope closing(closing_);
    const QDeadlineTimer deadline(kCloseDrainMs);
    while (port_.bytesToWrite() > 0 && !deadline.hasExpired()) {
        if (!port_.waitForBytesWritten(static_cast<int>(std::max<qint64>(deadline.remainingTime(), 1)))) break;
    }
    port_.clear(QSerialPort::Input);
    port_.close();
    port_.clearError();
    unreadAnnounced_ = 0;
}

}  // namespace zorv
