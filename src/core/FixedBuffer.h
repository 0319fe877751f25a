#pragma once
// Fixed NUL-terminated byte buffers (the follow-up slots, the queued keys,
// the capture's rows). Writing never runs past the end: texts are cut to fit.
#include <array>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace zorv {

template <std::size_t N>
struct FixedBuffer {
    static_assert(N >= 1);
    static constexpr std::size_t kCapacity = N - 1;  // characters, without the NUL

    std::array<char, N> bytes{};

    // Copies at most kCapacity characters and terminates.
    void Assign(std::string_view text) {
        const std::size_t n = text.size() < kCapacity ? text.size() : kCapacity;
        if (n) std::memcpy(bytes.data(), text.data(), n);
        bytes[n] = '\0';
    }
    void Clear() { bytes[0] = '\0'; }
    bool Empty() const { return bytes[0] == '\0'; }
    // The text up to the first NUL.
    std::string_view View() const { return {bytes.data(), ::strnlen(bytes.data(), N)}; }
    char& operator[](std::size_t i) { return bytes[i]; }
    char operator[](std::size_t i) const { return bytes[i]; }
    char* data() { return bytes.data(); }
    const char* data() const { return bytes.data(); }
    static constexpr std::size_t size() { return N; }
};

}  // namespace zorv
