/*
 * Consumes one view from the front, so the order of calls decides which bytes each gets.
 */
#include "Input.h"

namespace zorv::fuzz {

std::uint8_t Input::Byte() {
    if (bytes_.empty()) return 0;
    const auto b = static_cast<std::uint8_t>(bytes_.front());
    bytes_.remove_prefix(1);
    return b;
}

std::string_view Input::Part() {
    const std::size_t end = bytes_.find('\xff');
    const std::string_view part = bytes_.substr(0, end);
    // Without a separator the part takes all that is left; npos + 1 would wrap to 0 and remove
    // nothing.
    bytes_.remove_prefix(end == std::string_view::npos ? bytes_.size() : end + 1);
    return part;
}

std::string_view Input::Rest() {
    const std::string_view rest = bytes_;
    bytes_ = {};
    return rest;
}

}  // namespace zorv::fuzz
