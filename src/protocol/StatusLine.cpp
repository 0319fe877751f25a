/*
 * Reads one status line into a StatusEffect without touching the model. The letter after "@" picks
 * the case, which takes its characters at fixed distances from the first "=" or the first space
 * and fills the matching optionals. The helpers return nothing for a position outside the line, so
 * a short line leaves its fields unset instead of reading past the end. A separate test looks for
 * the firmware marker in lines without "@".
 */
#include "protocol/StatusLine.h"

#include "platform/Convert.h"
#include "platform/TextCodec.h"
#include "protocol/RecordingTables.h"

namespace zorv {
namespace {

constexpr std::size_t npos = std::string_view::npos;

// Fields are cut from the raw bytes and decoded afterwards, so each position in the parser counts
// bytes, not characters.
QString Text(std::string_view bytes) { return FromCp932(bytes); }

// The text from position p to the end; nothing when p lies past the end.
std::optional<std::string_view> TextFrom(std::string_view line, std::size_t p) {
    // A position equal to the size is allowed and gives an empty text, which still counts as
    // present and overwrites the old one; CharAt needs a real character there.
    if (p == npos || p > line.size()) return std::nullopt;
    return line.substr(p);
}

std::optional<char> CharAt(std::string_view line, std::size_t p) {
    if (p == npos || p >= line.size()) return std::nullopt;
    return line[p];
}

std::size_t Find(std::string_view line, char c) { return line.find(c, 1); }

// One sign-and-two-digits field of "@A"/"@F" at offset `sign` from b.
struct ThreeFields {
    char variant;
    QString f[3];
};

std::optional<ThreeFields> ReadThreeFields(std::string_view line) {
    const std::size_t s = Find(line, ' ');
    if (s == npos) return std::nullopt;
    const std::size_t b = s + 1;
    // The third field starts at b + 14 and its last digit is 4 further on. One check here covers
    // every index used in the loop.
    if (b + 18 >= line.size()) return std::nullopt;  // b + 18 is the last digit read
    ThreeFields out;
    out.variant = line[b];
    for (int i = 0; i < 3; ++i) {
        // Fields start at b + 2, b + 8 and b + 14. Of each, the sign and the characters 3 and 4
        // after it are kept: "-  05" becomes "-05".
        const std::size_t sign = b + 2 + 6 * static_cast<std::size_t>(i);
        const char field[3] = {line[sign], line[sign + 3], line[sign + 4]};
        out.f[i] = Text(std::string_view(field, 3));
    }
    return out;
}

QString OnOff(const QString& field) {
    // Only a blank sign with two zeros is off; "+00" or "01" with any sign reads as on.
    return field == QLatin1String(" 00") ? QStringLiteral("OFF") : QStringLiteral("ON");
}

void ReadModel(std::string_view line, StatusEffect& fx) {
    const std::size_t e = Find(line, '=');
    // npos + 4 would wrap round to position 3, so a missing "=" is handed on as npos, which CharAt
    // refuses.
    const auto hi = CharAt(line, e == npos ? npos : e + 4);
    const auto lo = CharAt(line, e == npos ? npos : e + 5);
    if (!hi || !lo) return;
    auto set = [&](const char* text, int counts) {
        fx.model = QString::fromLatin1(text);
        fx.countsPerG = counts;
    };
    switch (*hi) {
        case '0':
            // Only this family looks at the second character; a "0" followed by anything but "0"
            // or "2" leaves model and counts unset.
            if (*lo == '0')
                set("00", 1);
            else if (*lo == '2')
                set("02", 50);
            break;
        case '1':
            set("10", 10);
            break;
        case '2':
            set("20", 5);
            break;
        case '5':
            set("50", 2);
            break;
        // An unlisted first character is treated like "1", so a line long enough still yields a
        // model and a divisor.
        default:
            set("10", 10);
            break;
    }
}

// For "@C= 120 8000" e is 2, the count text is "120", the capacity text "8000" and the record
// count 120. Without a space after the count the capacity stays unset.
void ReadCount(std::string_view line, StatusEffect& fx) {
    const std::size_t e = Find(line, '=');
    if (e == npos) return;
    std::size_t p = e + 1;
    while (p < line.size() && line[p] == ' ') ++p;
    const std::size_t end = line.find(' ', p);
    const QString countText = Text(line.substr(p, end == npos ? npos : end - p));
    fx.recordCountText = countText;
    if (end != npos) {
        std::size_t q = end + 1;
        while (q < line.size() && line[q] == ' ') ++q;
        fx.recordCapacity = Text(line.substr(q));
    }
    const auto value = TryStrToInt(countText);
    if (!value) {
        // The count text set above stays in the effect, so it is shown even when it is no number.
        fx.countNotANumber = countText;
        return;
    }
    if (*value < 0) {
        fx.negativeCount = true;
        // INT32_MIN has no positive counterpart in 32 bits and negating it would overflow, so it
        // becomes the largest value.
        fx.recordCount = *value == INT32_MIN ? INT32_MAX : -*value;
    } else {
        fx.recordCount = *value;
    }
}

}  // namespace

// Tests presence, not value: a field holding 0, false or an empty text still makes the effect
// non-empty. A new field has to be added here too.
bool StatusEffect::Empty() const {
    return !(hazard || gravity || endless || hz100 || displayValue || dfValue || lValue || adjustX || adjustY ||
             adjustZ || modelCode || firmwareText || model || countsPerG || intervalIndex || sampling || fastSampling ||
             threshold || recordCountText || recordCapacity || recordCount || negativeCount || countNotANumber ||
             unitNumber || startYear || buzzer || wait || runState || thresholdDetect);
}

StatusEffect ReadStatusLine(std::string_view line) {
    StatusEffect fx;
    if (line.size() < 2 || line[0] != '@') return fx;
    const std::size_t e = Find(line, '=');
    const std::size_t e1 = e == npos ? npos : e + 1;
    // The letter's case matters: "W" and "w" are unrelated keys, and "D" and "d" place their
    // digits differently.
    switch (line[1]) {
        case 'A':
            if (const auto f = ReadThreeFields(line)) {
                if (f->variant == 'h') {
                    fx.hazard = f->f[0];
                    fx.gravity = OnOff(f->f[1]);
                    fx.endless = OnOff(f->f[2]);
                } else {
                    fx.hz100 = OnOff(f->f[0]);
                    fx.displayValue = f->f[1];
                    fx.dfValue = f->f[2];
                }
            }
            break;
        case 'F':
            if (const auto f = ReadThreeFields(line)) {
                fx.adjustX = f->f[0];
                fx.adjustY = f->f[1];
                fx.adjustZ = f->f[2];
            }
            break;
        case 'L':
            if (const auto t = TextFrom(line, e == npos ? npos : e + 4)) fx.lValue = Text(*t);
            break;
        case 'G':
        case 'g': {
            const auto code = CharAt(line, e1);
            const std::size_t s = Find(line, ' ');
            const auto text = TextFrom(line, s == npos ? npos : s + 1);
            if (!code || !text) break;
            // Keeps the low three bits of the character: "5" (0x35) gives 5, "8" (0x38) gives 0.
            fx.modelCode = static_cast<unsigned char>(*code) & 7;
            // Under "g" code 5 is stored as 2 together with its own counts and model text; under
            // "G" it stays 5 and sets neither.
            if (line[1] == 'g' && *fx.modelCode == 5) {
                fx.modelCode = 2;
                fx.countsPerG = 2;
                fx.model = QStringLiteral("50");
            }
            fx.firmwareText = Text(*text);
            break;
        }
        case 'R':
            if (const auto code = CharAt(line, e1)) fx.intervalIndex = IntervalIndexOf(*code);
            break;
        case 'I':
            if (const auto code = CharAt(line, e1)) {
                const SamplingPeriod* period = SamplingPeriodOf(*code);
                // A code without a table entry gets the unknown label and counts as not fast.
                fx.sampling = QString::fromUtf8(period ? period->label : kUnknownSamplingLabel);
                fx.fastSampling = period && period->fast ? 1 : 0;
            }
            break;
        case 'D':
        case 'd': {
            const auto a = CharAt(line, e1);
            // "D" has one character between its digits and "d" has none, so "@D=1.5" and "@d=15"
            // both give "15".
            const auto b = CharAt(line, e == npos ? npos : e + (line[1] == 'D' ? 3 : 2));
            if (a && b) {
                const char digits[2] = {*a, *b};
                fx.threshold = Text(std::string_view(digits, 2));
            }
            break;
        }
        case 'C':
            ReadCount(line, fx);
            break;
        case 'M': {
            if (e == npos || e + 2 > line.size()) break;
            std::size_t end = e + 2;
            while (end < line.size() && line[end] >= '0' && line[end] <= '9') ++end;
            // The digit run is measured from e + 2 but the number is taken from e + 4.
            // "@M=A001234" gives "1234"; exactly two digits give an empty text, and fewer leave
            // the unit number unset.
            const std::size_t from = e + 4;
            if (from <= end) fx.unitNumber = Text(line.substr(from, end - from));
            break;
        }
        case 'Y':
            if (const auto t = TextFrom(line, e1)) fx.startYear = Text(*t);
            break;
        case 'B':
            // Here "0" means on, the reverse of "W" below, where "0" means unchecked.
            if (const auto c = CharAt(line, e == npos ? npos : e + 5))
                fx.buzzer = *c == '0' ? QStringLiteral("BZ-ON") : QStringLiteral("BZ-OFF");
            break;
        case 'W':
            if (const auto c = CharAt(line, e == npos ? npos : e + 5)) fx.thresholdDetect = *c != '0';
            break;
        case 'T':
            ReadModel(line, fx);
            break;
        case 'w':
            if (const auto t = TextFrom(line, e == npos ? npos : e + 2)) fx.wait = Text(*t);
            break;
        case 's':
            if (const auto c = CharAt(line, e == npos ? npos : e + 5))
                // Kept as the design's texts; the window shows them translated
                // (context "LoggerModel").
                fx.runState = QString::fromUtf8(*c == '0' ? QT_TRANSLATE_NOOP("LoggerModel", "Sleep")
                                                          : QT_TRANSLATE_NOOP("LoggerModel", "開始"));
            break;
        default:
            break;
    }
    return fx;
}

bool HasFirmwareMarker(std::string_view line) {
    if (!line.empty() && line[0] == '@') return false;
    for (std::size_t p = 10; p <= 49 && p + 1 < line.size(); ++p) {
        // The first "70" decides alone; a later "7013" is not looked for. p + 2 is at most the
        // line's size, so substr gives a shorter text at the end and does not throw.
        if (line[p] == '7' && line[p + 1] == '0') return line.substr(p + 2, 2) == "13";
    }
    return false;
}

}  // namespace zorv
