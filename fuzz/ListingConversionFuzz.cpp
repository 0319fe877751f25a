// A listing file of any bytes, on the core alone: loaded as "FILE" loads it,
// handed over as "グラフ" hands it to the graph, converted into the graph
// arrays, and measured as a selection is (statistics of every axis).
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "Input.h"
#include "data/ListingFile.h"
#include "graph/GraphData.h"
#include "graph/GraphScale.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zorv;
    static const auto arrays = std::make_unique<GraphArrays>();
    fuzz::Input input(data, size);
    const int first = input.Byte() % 8;  // the first line that may hold a record (2 in the window)
    const std::uint8_t span = input.Byte();
    ListingText text = SplitListingLines(input.Rest());
    const std::optional<HandedListing> handed = HandOverListing(text.lines);
    if (!handed) return 0;
    if (handed->lines.size() > std::size_t{kGraphLineLimit}) std::abort();

    const auto lineAt = [&](int i) -> std::string_view {
        return std::size_t(i) < handed->lines.size() ? std::string_view(handed->lines[std::size_t(i)])
                                                     : std::string_view();
    };
    const ConversionResult r = ConvertLines(lineAt, int(handed->lines.size()), first, *arrays);
    if (r.lastConverted >= kGraphCapacity) std::abort();

    // A selection from the first converted sample, `span` samples wide.
    const int start = std::clamp(r.firstConverted, 0, kGraphCapacity);
    const int end = std::clamp(start + span, start, std::max(r.lastConverted + 1, start));
    Statistics stats;
    for (const std::vector<std::int32_t>* axis : {&arrays->SampleX, &arrays->SampleY, &arrays->SampleZ}) {
        ComputeStatistics([axis](int i) { return (*axis)[std::size_t(i)]; }, start, end, "VOID", stats);
        if (!stats.empty && (stats.StatMin > stats.StatMax || stats.StatCount != end - start)) std::abort();
        (void)StatMeanText(kMeanHead, stats, handed->countsPerG.value_or(10));
    }
    return 0;
}
