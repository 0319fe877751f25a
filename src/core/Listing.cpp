#include "core/Listing.h"

namespace zorv {

void Listing::Clear() {
    lines_.clear();
    if (OnCleared) OnCleared();
}

void Listing::Add(std::string_view bytes) {
    lines_.emplace_back(bytes);
    if (OnAdded) OnAdded(lines_.back());
}

void Listing::Assign(std::vector<std::string> lines) {
    lines_ = std::move(lines);
    if (OnAssigned) OnAssigned();
}

}  // namespace zorv
