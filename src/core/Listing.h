#pragma once
// The listing: the program's one data document, shown in Memo1. It keeps its
// lines as the exact bytes received or loaded (Shift-JIS, including lone
// lead bytes), so saving writes back what came in, byte for byte. A view
// (ListingView) mirrors it into the text widget.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zorv {

class Listing {
public:
    void Clear();
    void Add(std::string_view bytes);
    // Replaces every line at once (a listing built in bulk).
    void Assign(std::vector<std::string> lines);
    const std::vector<std::string>& Lines() const { return lines_; }
    std::size_t Count() const { return lines_.size(); }

    // Hooks for the view.
    std::function<void()> OnCleared;
    std::function<void(const std::string&)> OnAdded;
    std::function<void()> OnAssigned;  // all lines replaced

private:
    std::vector<std::string> lines_;
};

}  // namespace zorv
