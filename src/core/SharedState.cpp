#include "core/SharedState.h"

#include "platform/InstanceLock.h"

namespace zorv {

SharedState::SharedState()
    : RecordLines(kRecordLineCapacity),
      CaptureRows(std::make_unique<std::array<CaptureRow20, kCaptureRowCapacity>>()),
      VersionText(QStringLiteral(" QRD Updater 1.00")) {}

SharedState::~SharedState() = default;

}  // namespace zorv
