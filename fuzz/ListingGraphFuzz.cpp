// A listing file of any bytes: loaded as the "FILE" button loads it, handed
// to the graph window by "グラフ" (hand-over, conversion) and drawn.
#include <QImage>

#include "Harness.h"
#include "core/Listing.h"
#include "data/ListingFile.h"
#include "ui/graph/GraphState.h"
#include "ui/graph/GraphWindow.h"
#include "ui/graph/TForm2.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zorv;
    fuzz::EnsureApplication();
    static SharedState state;
    static GraphState graph;
    static test::QuietDialogs dialogs;
    static TForm2 form2(state, graph, dialogs);

    fuzz::Input input(data, size);
    ListingText text = SplitListingLines(input.Rest());
    Listing listing;
    listing.ReplaceAll(std::move(text.lines), text.finalLineEnd);
    form2.Behaviour().Button12Click(listing);
    QImage image(form2.size(), QImage::Format_RGB32);
    form2.render(&image);
    return 0;
}
