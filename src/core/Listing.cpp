/*
 * Changes the recording and the line-end flag first and calls the view's hooks afterwards, so a
 * hook that reads the listing finds the new lines. Bulk changes use the bulk hooks, or fall back
 * to one OnAdded call per line. Clearing and adding set the final line end to true; replacing
 * takes it from the caller.
 */
#include "core/Listing.h"

#include <utility>

namespace zorv {

void Listing::Clear() {
    recording_.Clear();
    finalLineEnd_ = true;
    if (OnCleared) OnCleared();
}

void Listing::Add(std::string_view bytes) {
    recording_.AddRaw(bytes);
    finalLineEnd_ = true;
    if (OnAdded) OnAdded(std::string(bytes));
}

std::vector<std::string> Listing::Lines() const {
    std::vector<std::string> lines;
    lines.reserve(recording_.Count());
    for (std::size_t i = 0; i < recording_.Count(); ++i) lines.push_back(recording_.Line(i));
    return lines;
}

void Listing::Replaced() {
    if (OnReplaced) {
        OnReplaced();
    } else {
        // Without OnReplaced the view must be emptied first, or the new lines would follow the old
        // ones.
        if (OnCleared) OnCleared();
        if (OnAdded)
            for (std::size_t i = 0; i < recording_.Count(); ++i) OnAdded(recording_.Line(i));
    }
}

void Listing::ReplaceAll(Recording recording, bool finalLineEnd) {
    recording_ = std::move(recording);
    finalLineEnd_ = finalLineEnd;
    Replaced();
}

void Listing::ReplaceAll(const std::vector<std::string>& lines, bool finalLineEnd) {
    Recording recording;
    recording.Reserve(lines.size(), lines.size());
    for (const auto& line : lines) recording.AddLine(line);
    ReplaceAll(std::move(recording), finalLineEnd);
}

void Listing::AddedMany(std::size_t first) {
    finalLineEnd_ = true;
    if (OnAddedMany) {
        OnAddedMany(first, recording_.Count() - first);
    } else if (OnAdded) {
        for (std::size_t i = first; i < recording_.Count(); ++i) OnAdded(recording_.Line(i));
    }
}

void Listing::AddMany(Recording more) {
    // Taken before anything is added, since AddedMany reports from this index on: 3 lines plus 2
    // more gives first 3, count 2.
    const std::size_t first = recording_.Count();
    if (first == 0) {
        recording_ = std::move(more);
    } else {
        recording_.Append(more);
    }
    AddedMany(first);
}

void Listing::AddMany(const std::vector<std::string>& lines) {
    const std::size_t first = recording_.Count();
    for (const auto& line : lines) recording_.AddLine(line);
    AddedMany(first);
}

}  // namespace zorv
