#pragma once
// The fuzzer's bytes, read front to back.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zorv::fuzz {

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : bytes_(reinterpret_cast<const char*>(data), size) {}
    bool Empty() const { return bytes_.empty(); }
    std::uint8_t Byte();      // 0 when the input is used up
    std::string_view Part();  // up to the next 0xFF byte (not included)
    std::string_view Rest();  // all that is left

private:
    std::string_view bytes_;
};

}  // namespace zorv::fuzz
