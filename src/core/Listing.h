#pragma once
// The listing: the program's one data document, shown in Memo1. It keeps its
// lines as the exact bytes received or loaded (Shift-JIS, including lone
// lead bytes), so saving writes back what came in, byte for byte. A view
// (ListingView) shows it; the lines are held here only.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zorv {

class Listing {
public:
    void Clear();
    void Add(std::string_view bytes);
    const std::vector<std::string>& Lines() const { return lines_; }
    std::size_t Count() const { return lines_.size(); }

    // Bulk forms for whole documents: a finished download, a loaded file.
    // A file whose last line had no line end is saved back without one.
    void ReplaceAll(std::vector<std::string> lines, bool finalLineEnd = true);
    void AddMany(std::vector<std::string> lines);
    bool FinalLineEnd() const { return finalLineEnd_; }

    // Hooks for the view.
    std::function<void()> OnCleared;
    std::function<void(const std::string&)> OnAdded;
    std::function<void()> OnReplaced;                              // every line replaced
    std::function<void(std::size_t first, std::size_t count)> OnAddedMany;

private:
    std::vector<std::string> lines_;
    bool finalLineEnd_ = true;
};

}  // namespace zorv
