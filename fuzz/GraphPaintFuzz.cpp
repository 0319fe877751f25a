// The graph painter with a listing of any bytes, drawing into an image
// without a window: the listing is handed over and converted as "グラフ"
// does, then painted around a marker, at a time scale and with a selection
// that the first bytes choose.
#include <QImage>
#include <QPainter>
#include <memory>

#include "Harness.h"
#include "data/ListingFile.h"
#include "graph/GraphData.h"
#include "ui/graph/GraphPainter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zorv;
    fuzz::EnsureApplication();  // fonts for the painter; no window is made
    static const auto arrays = std::make_unique<GraphArrays>();
    static GraphPainter painter;
    static QImage image(800, 550, QImage::Format_RGB32);

    fuzz::Input input(data, size);
    const std::uint8_t marker = input.Byte();
    const std::uint8_t scale = input.Byte();
    const std::uint8_t selection = input.Byte();
    ListingText text = SplitListingLines(input.Rest());
    const std::optional<HandedListing> handed = HandOverListing(text.lines);
    if (!handed) return 0;
    const auto lineAt = [&](int i) -> std::string_view {
        return std::size_t(i) < handed->lines.size() ? std::string_view(handed->lines[std::size_t(i)])
                                                     : std::string_view();
    };
    const int total = int(handed->lines.size());
    const ConversionResult r = ConvertLines(lineAt, total, kFirstRecordLine, *arrays);

    GraphPaintInput in{*arrays};
    in.lineTotal = total;
    in.lastConverted = r.lastConverted;
    in.medianStepMs = r.medianStepMs;
    in.firstSample = r.firstConverted;
    in.marker = r.firstConverted + marker * std::max(total, 1) / 256;
    in.countsPerG = std::max<std::int32_t>(handed->countsPerG.value_or(10), 1);
    in.scale.TimeScaleNumerator = scale & 1 ? 100 : 1;
    in.scale.TimeScaleDenominator = 10;
    in.scale.MsPerPixel = 1 + (scale >> 1) * 40;
    in.selectionWidth = selection;
    in.plotOriginY = 275;
    GraphPaintState state;
    QPainter p(&image);
    painter.Paint(p, image.size(), in, state);
    return 0;
}
