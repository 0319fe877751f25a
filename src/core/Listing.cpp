#include "core/Listing.h"

#include <utility>

namespace zorv {

void Listing::Clear() {
    lines_.clear();
    finalLineEnd_ = true;
    if (OnCleared) OnCleared();
}

void Listing::Add(std::string_view bytes) {
    lines_.emplace_back(bytes);
    finalLineEnd_ = true;
    if (OnAdded) OnAdded(lines_.back());
}

void Listing::ReplaceAll(std::vector<std::string> lines, bool finalLineEnd) {
    lines_ = std::move(lines);
    finalLineEnd_ = finalLineEnd;
    if (OnReplaced) {
        OnReplaced();
    } else {
        if (OnCleared) OnCleared();
        if (OnAdded)
            for (const auto& line : lines_) OnAdded(line);
    }
}

void Listing::AddMany(std::vector<std::string> lines) {
    const std::size_t first = lines_.size();
    finalLineEnd_ = true;
    if (first == 0) {
        lines_ = std::move(lines);
    } else {
        lines_.reserve(first + lines.size());
        for (auto& line : lines) lines_.push_back(std::move(line));
    }
    if (OnAddedMany) {
        OnAddedMany(first, lines_.size() - first);
    } else if (OnAdded) {
        for (std::size_t i = first; i < lines_.size(); ++i) OnAdded(lines_[i]);
    }
}

}  // namespace zorv
