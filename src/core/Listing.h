#pragma once
// The listing: the program's one data document, shown in the main window. It holds a
// Recording: each line is a sample, written from its values when it is shown
// or saved, or raw bytes kept exactly as received or loaded (Shift-JIS,
// including lone lead bytes), so saving writes back what came in, byte for
// byte. A view (ListingView) shows it; the lines are held here only.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Recording.h"

namespace zorv {

class Listing {
public:
    void Clear();
    // A line as it came (the logger's answers, headers).
    void Add(std::string_view bytes);
    std::size_t Count() const { return recording_.Count(); }
    // Line i's bytes.
    std::string Line(std::size_t i) const { return recording_.Line(i); }
    // Every line's bytes (a copy, written out).
    std::vector<std::string> Lines() const;
    // The lines as a recording: samples and raw lines.
    const Recording& Data() const { return recording_; }

    // Bulk forms for whole documents: a finished download, a capture, a
    // loaded file. A file whose last line had no line end is saved back
    // without one.
    void ReplaceAll(Recording recording, bool finalLineEnd = true);
    // Lines read as a loaded file's are (Recording::AddLine).
    void ReplaceAll(const std::vector<std::string>& lines, bool finalLineEnd = true);
    void AddMany(Recording more);
    void AddMany(const std::vector<std::string>& lines);  // read as ReplaceAll reads them
    bool FinalLineEnd() const { return finalLineEnd_; }

    // Hooks for the view.
    std::function<void()> OnCleared;
    std::function<void(const std::string&)> OnAdded;
    std::function<void()> OnReplaced;  // every line replaced
    std::function<void(std::size_t first, std::size_t count)> OnAddedMany;

private:
    void Replaced();
    void AddedMany(std::size_t first);

    Recording recording_;
    bool finalLineEnd_ = true;
};

}  // namespace zorv
