/*
 * Converts between QString and CP932 bytes, with one implementation on the Win32 conversion calls
 * and another on iconv. Both decoders turn a bad byte into U+FFFD and resume at the next byte, and
 * both encoders write '?' where a character has no CP932 form, so bad input shows up in the result
 * rather than as an error. The Win32 pair sizes a buffer with a first call and fills it with a
 * second. The iconv pair loops over a per-thread descriptor, growing the output or skipping input
 * whenever iconv stops early.
 */
#include "platform/TextCodec.h"

#include <vector>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <iconv.h>

#include <QtEndian>
#include <cerrno>
#include <cstring>
#endif

namespace zorv {

namespace {

constexpr char16_t kReplacement = u'\uFFFD';

}  // namespace

#ifdef _WIN32

namespace {
// Named explicitly so that the result does not follow the system's own ANSI code page.
constexpr UINT kCodePage = 932;
}  // namespace

QString FromCp932(std::string_view bytes) {
    QString out;
    if (bytes.empty()) return out;
    const int length = static_cast<int>(bytes.size());
    // With MB_ERR_INVALID_CHARS the call returns 0 on a bad sequence, which selects the slower
    // loop below; otherwise it returns the UTF-16 length that sizes the buffer.
    const int whole = MultiByteToWideChar(kCodePage, MB_ERR_INVALID_CHARS, bytes.data(), length, nullptr, 0);
    if (whole > 0) {
        std::vector<wchar_t> wide(static_cast<std::size_t>(whole));
        MultiByteToWideChar(kCodePage, MB_ERR_INVALID_CHARS, bytes.data(), length, wide.data(), whole);
        return QString::fromWCharArray(wide.data(), whole);
    }
    // Some bytes are not valid: go character by character.
    out.reserve(length);
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<BYTE>(bytes[i]);
        // A lead byte at the very end keeps width 1, so the call never reads past the view.
        const int width = (IsDBCSLeadByteEx(kCodePage, lead) && i + 1 < bytes.size()) ? 2 : 1;
        wchar_t c[2] = {};
        if (MultiByteToWideChar(kCodePage, MB_ERR_INVALID_CHARS, bytes.data() + i, width, c, 2) == 1) {
            out.append(QChar(static_cast<char16_t>(c[0])));
            i += static_cast<std::size_t>(width);
        } else {
            out.append(QChar(kReplacement));
            // Drops one byte even when two were tried, since the second may be a character of its
            // own: 0x81 0x20 gives U+FFFD, then a space.
            ++i;
        }
    }
    return out;
}

std::string ToCp932(const QString& text) {
    if (text.isEmpty()) return {};
    // wchar_t has 16 bits on Windows, so the UTF-16 units can be passed as they are.
    const auto* wide = reinterpret_cast<const wchar_t*>(text.utf16());
    const int length = static_cast<int>(text.size());
    // WC_NO_BEST_FIT_CHARS gives '?' for a character without an exact CP932 form, instead of a
    // similar-looking one.
    const int size = WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, wide, length, nullptr, 0, "?", nullptr);
    if (size <= 0) return std::string(static_cast<std::size_t>(length), '?');
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, wide, length, out.data(), size, "?", nullptr);
    return out;
}

#else

namespace {

// One conversion descriptor per direction and thread, opened on first use.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (Valid()) iconv_close(cd_);
    }
    // A copy would close the same descriptor twice.
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool Valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    // Null buffers return the descriptor to its initial state, so nothing carries over from an
    // earlier text or a failed sequence.
    void Reset() { iconv(cd_, nullptr, nullptr, nullptr, nullptr); }

    // Converts as much as possible; returns false with errno set when stopped.
    bool Run(char*& in, std::size_t& inLeft, char*& out, std::size_t& outLeft) {
        return iconv(cd_, &in, &inLeft, &out, &outLeft) != static_cast<std::size_t>(-1);
    }

private:
    iconv_t cd_;
};

// char16_t in the host's byte order.
constexpr const char* kUtf16 = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? "UTF-16LE" : "UTF-16BE";

// A descriptor holds conversion state, so each thread has its own. A failed open is kept too:
// Valid() then stays false for that thread, and the callers use their ASCII fallback.
Converter& Decoder() {
    thread_local Converter converter(kUtf16, "CP932");
    return converter;
}

Converter& Encoder() {
    thread_local Converter converter("CP932", kUtf16);
    return converter;
}

}  // namespace

QString FromCp932(std::string_view bytes) {
    QString out;
    if (bytes.empty()) return out;
    Converter& decoder = Decoder();
    if (!decoder.Valid()) {  // no CP932 tables: keep ASCII, mark the rest
        out.reserve(static_cast<qsizetype>(bytes.size()));
        // Works byte by byte, so a trail byte below 0x80 survives as ASCII: 0x83 0x41 gives U+FFFD
        // and 'A'.
        for (char b : bytes) out.append(static_cast<unsigned char>(b) < 0x80 ? QChar(b) : QChar(kReplacement));
        return out;
    }
    decoder.Reset();
    // Every CP932 character is one or two bytes and one UTF-16 unit.
    std::vector<char16_t> units(bytes.size() + 1);
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    char* outStart = reinterpret_cast<char*>(units.data());
    char* outPos = outStart;
    std::size_t outLeft = units.size() * sizeof(char16_t);
    // Run moves the pointers past what it converted before stopping, so each further pass
    // continues from there.
    while (inLeft > 0) {
        if (decoder.Run(in, inLeft, outPos, outLeft)) break;
        if (errno == E2BIG) {  // not expected; grow and go on
            // Taken as an offset before the resize, which may move the storage and leave outPos
            // dangling.
            const std::size_t used = static_cast<std::size_t>(outPos - outStart);
            units.resize(units.size() * 2);
            outStart = reinterpret_cast<char*>(units.data());
            outPos = outStart + used;
            outLeft = units.size() * sizeof(char16_t) - used;
            continue;
        }
        // EILSEQ (not CP932) or EINVAL (cut off at the end): one byte becomes U+FFFD.
        if (outLeft < sizeof(char16_t)) {
            const std::size_t used = static_cast<std::size_t>(outPos - outStart);
            units.resize(units.size() + 16);
            outStart = reinterpret_cast<char*>(units.data());
            outPos = outStart + used;
            outLeft = units.size() * sizeof(char16_t) - used;
        }
        const char16_t replacement = kReplacement;
        std::memcpy(outPos, &replacement, sizeof replacement);
        outPos += sizeof replacement;
        outLeft -= sizeof replacement;
        ++in;
        --inLeft;
        decoder.Reset();
    }
    // The positions count bytes, the QString length counts UTF-16 units.
    const auto count = static_cast<qsizetype>((outPos - outStart) / sizeof(char16_t));
    return QString(reinterpret_cast<const QChar*>(units.data()), count);
}

std::string ToCp932(const QString& text) {
    if (text.isEmpty()) return {};
    Converter& encoder = Encoder();
    if (!encoder.Valid()) {
        std::string ascii;
        // Goes unit by unit, so a surrogate pair gives two '?' here but one in the loop below.
        for (QChar c : text) ascii.push_back(c.unicode() < 0x80 ? static_cast<char>(c.unicode()) : '?');
        return ascii;
    }
    encoder.Reset();
    // A private copy, because iconv takes its input through a non-const pointer.
    std::vector<char16_t> units(text.utf16(), text.utf16() + text.size());
    char* in = reinterpret_cast<char*>(units.data());
    std::size_t inLeft = units.size() * sizeof(char16_t);
    // At most two bytes per UTF-16 unit.
    std::string out(units.size() * 2 + 1, '\0');
    char* outPos = out.data();
    std::size_t outLeft = out.size();
    while (inLeft > 0) {
        if (encoder.Run(in, inLeft, outPos, outLeft)) break;
        if (errno == E2BIG) {
            const std::size_t used = static_cast<std::size_t>(outPos - out.data());
            out.resize(out.size() * 2);
            outPos = out.data() + used;
            outLeft = out.size() - used;
            continue;
        }
        // No CP932 form (or a broken surrogate): one '?' per character.
        if (outLeft < 1) {
            const std::size_t used = static_cast<std::size_t>(outPos - out.data());
            out.resize(out.size() + 16);
            outPos = out.data() + used;
            outLeft = out.size() - used;
        }
        *outPos++ = '?';
        --outLeft;
        char16_t unit;
        std::memcpy(&unit, in, sizeof unit);
        std::size_t skip = sizeof(char16_t);
        // The length check comes before the next unit is read. U+1F600 (D83D DE00) is skipped as 4
        // bytes for one '?'; a lone D83D before 'A' skips 2, and 'A' is converted next.
        if (QChar::isHighSurrogate(unit) && inLeft >= 2 * sizeof(char16_t)) {
            char16_t next;
            std::memcpy(&next, in + sizeof(char16_t), sizeof next);
            if (QChar::isLowSurrogate(next)) skip *= 2;
        }
        in += skip;
        inLeft -= skip;
        encoder.Reset();
    }
    // Cuts off the unused tail, which would otherwise be sent as NUL bytes.
    out.resize(static_cast<std::size_t>(outPos - out.data()));
    return out;
}

#endif

}  // namespace zorv
