// The scheduled-start dialog's reading of a reservation text (what the
// logger reported, or what was typed or pasted), and the checks before it
// goes out after "l".
#include <QString>

#include "settings/ReservationRules.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zorv;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const ReservationFields fields = SplitReservationText(text);
    (void)JoinReservationText(fields);
    (void)ReservationTextProblem(text);
    const QString parts[] = {fields.month, fields.day, fields.hour, fields.minute};
    std::int64_t values[4] = {};
    for (int i = 0; i < 4; ++i) {
        (void)NormaliseField(parts[i]);
        bool ok = false;
        values[i] = parts[i].trimmed().toInt(&ok);  // the dialog reads each field as a 32-bit integer
        if (!ok) return 0;
    }
    const std::int64_t stamp = PackedStamp(values[0], values[1], values[2], values[3]);
    (void)NoticeFor(stamp, PackedStamp(12, 31, 23, 59));
    (void)CheckDay(static_cast<int>(values[0] % 100), static_cast<int>(values[1] % 100));
    (void)DayFieldText(static_cast<int>(values[1] % 100));
    return 0;
}
