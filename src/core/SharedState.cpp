#include "core/SharedState.h"

#include <new>
#include <type_traits>

#include "platform/InstanceLock.h"

namespace zorv {

SharedState::SharedState()
    : RecordLines(kRecordLineCapacity),
      CaptureRows(static_cast<CaptureRowArray*>(std::calloc(1, sizeof(CaptureRowArray)))),
      VersionText(QStringLiteral(" QRD Updater 1.00")) {
    // Zeroed bytes are valid rows: the rows are aggregates of characters.
    static_assert(std::is_aggregate_v<CaptureRow20> && std::is_trivially_destructible_v<CaptureRowArray>);
    if (!CaptureRows) throw std::bad_alloc();
}

SharedState::~SharedState() = default;

}  // namespace zorv
