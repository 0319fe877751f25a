#include "data/MonitorSample.h"

#include <algorithm>

namespace zorv {
namespace {

// The whole number at the start of `text`: blanks skipped, then at most five
// characters of an optional sign and digits.
std::optional<int> ReadNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    const std::string_view field = text.substr(i, 5);
    std::size_t j = 0;
    bool negative = false;
    if (j < field.size() && (field[j] == '-' || field[j] == '+')) negative = field[j++] == '-';
    if (j >= field.size() || field[j] < '0' || field[j] > '9') return std::nullopt;
    int value = 0;
    for (; j < field.size() && field[j] >= '0' && field[j] <= '9'; ++j) value = value * 10 + (field[j] - '0');
    return negative ? -value : value;
}

// The text from `from` on; nothing when `from` lies past the end.
std::string_view From(std::string_view buffer, std::size_t from) {
    return from <= buffer.size() ? buffer.substr(from) : std::string_view();
}

}  // namespace

MonitorReading ParseMonitorBuffer(std::string_view buffer) {
    MonitorReading reading;
    for (std::size_t i = 0; i < buffer.size(); ++i) {
        MonitorAxis* axis = nullptr;
        switch (buffer[i]) {
            case 'p':
                reading.temperature = std::string(From(buffer, i + 2));
                continue;
            case 'X':
                axis = &reading.x;
                break;
            case 'Y':
                axis = &reading.y;
                break;
            case 'Z':
                axis = &reading.z;
                break;
            default:
                continue;
        }
        const std::string_view field = From(buffer, i + 2);
        axis->text = std::string(field.substr(0, 5));
        if (const std::optional<int> v = ReadNumber(field)) axis->value = v;
    }
    return reading;
}

int MonitorBarPosition(int value) { return std::clamp(value, -20, 20) + 20; }

}  // namespace zorv
