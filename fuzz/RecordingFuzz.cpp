// The recording against the text it stands for, on the core alone. The
// first byte picks the source: a listing file of any bytes (read as "FILE"
// reads it), the logger's record lines (decoded as a download decodes them)
// or an online capture's rows (after its start text and reading line).
// Either way
//  - the recording's lines are the bytes: a file read and written again is
//    the same file; a decoded sample's line is the decoder's line;
//  - the graph and the analysis file made from the recording's values are
//    the ones made from its lines read as text.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Input.h"
#include "data/AnalysisExport.h"
#include "data/CaptureFormat.h"
#include "data/ListingFile.h"
#include "data/RecordDecoder.h"
#include "graph/GraphData.h"

namespace {

using namespace zorv;

void Check(bool ok) {
    if (!ok) std::abort();
}

// The same lines, every one kept as raw bytes: read by text alone.
Recording AsText(const Recording& r) {
    Recording text;
    for (std::size_t i = 0; i < r.Count(); ++i) text.AddRaw(r.Line(i));
    return text;
}

void SameGraph(const Recording& values, const Recording& text) {
    static const auto a = std::make_unique<GraphArrays>();
    static const auto b = std::make_unique<GraphArrays>();
    const std::optional<HandedRecording> byValue = HandOverRecording(values);
    const std::optional<HandedRecording> byText = HandOverRecording(text);
    Check(byValue.has_value() == byText.has_value());
    if (!byValue) return;
    Check(byValue->countsPerG == byText->countsPerG && byValue->linesLeftOut == byText->linesLeftOut);
    Check(byValue->lines.Count() == byText->lines.Count());
    for (std::size_t i = 0; i < byValue->lines.Count(); ++i) Check(byValue->lines.Line(i) == byText->lines.Line(i));

    const int total = int(byValue->lines.Count());
    const ConversionResult x = ConvertRecording(byValue->lines, total, kFirstRecordLine, *a);
    const ConversionResult y = ConvertRecording(byText->lines, total, kFirstRecordLine, *b);
    Check(x.backStepCount == y.backStepCount && x.dayOffset == y.dayOffset && x.firstConverted == y.firstConverted &&
          x.lastConverted == y.lastConverted && x.firstTime == y.firstTime && x.lastTime == y.lastTime &&
          x.notAnInteger == y.notAnInteger && x.medianStepMs == y.medianStepMs);
    for (int i = 0; i < std::min(total, kGraphCapacity); ++i) {
        const auto k = std::size_t(i);
        Check(a->SampleTimeMs[k] == b->SampleTimeMs[k] && a->SampleX[k] == b->SampleX[k] &&
              a->SampleY[k] == b->SampleY[k] && a->SampleZ[k] == b->SampleZ[k] &&
              a->SampleTemp[k] == b->SampleTemp[k] && a->SampleRh[k] == b->SampleRh[k]);
        if (i >= x.firstConverted && i <= x.lastConverted) Check(a->SampleLabel[k].View() == b->SampleLabel[k].View());
    }
}

void SameExport(const Recording& values, const Recording& text) {
    const AnalysisText x = AnalysisCsv(values);
    const AnalysisText y = AnalysisCsv(text);
    Check(x.bytes == y.bytes && x.problem == y.problem);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input input(data, size);
    const std::uint8_t mode = input.Byte();
    const std::string_view rest = input.Rest();
    Recording recording;
    if (mode % 3 == 2) {
        // A capture: its start text, the reading line, then one row a line.
        static const auto rows = std::make_unique<CaptureRowArray>();
        std::string_view lines = rest;
        const auto next = [&lines] {
            const std::size_t end = lines.find('\n');
            const std::string_view line = lines.substr(0, end);
            lines.remove_prefix(end == std::string_view::npos ? lines.size() : end + 1);
            return line;
        };
        const std::string start(next());
        const std::string reading(next());
        int count = 0;
        while (!lines.empty() && count + 1 < kCaptureRowCapacity) (*rows)[std::size_t(++count)].Assign(next());
        const std::string temperature = CaptureTemperatureText(reading);
        recording.AddRaw("Start Time=" + start + " @1G=10");
        recording.AddRaw(reading);
        AppendCaptureLines(recording, rows->data(), kCaptureRowCapacity, count + 1, start, temperature);
        for (int w = 1; w <= count; ++w)
            Check(recording.Line(std::size_t(w) + 1) ==
                  CaptureLine(start, w, DecodeCaptureRow((*rows)[std::size_t(w)].View()), temperature));
        recording.AddRaw("End=>");
    } else if (mode % 3 == 1) {
        // A download: two header lines, then the records decoded in one run.
        recording.AddRaw("Start Year=2012 @1G=" + std::to_string(1 + (mode >> 4)));
        recording.AddRaw("date time,x(G),y(G),z(G),temperature(C)");
        RecordDecoderState state;
        state.StartRun(LeadingYear(mode & 0x80 ? "20XX" : mode & 0x40 ? "99999" : "2012"));
        RecordDecoderState again = state;
        std::string_view lines = rest;
        RecordBuffer record, line;
        while (!lines.empty()) {
            const std::size_t end = lines.find('\n');
            record.Assign(lines.substr(0, end));
            lines.remove_prefix(end == std::string_view::npos ? lines.size() : end + 1);
            state.MonthBefore = state.DecodeMonth;
            const Sample s = DecodeRecord(record.View(), state, (mode >> 1) & 1);
            if (state.IrregularFound) recording.AddRaw(kIrregularMarkerLine);
            recording.AddSample(s);
            // The sample's line is the one the decoder writes in place.
            line = record;
            again.MonthBefore = again.DecodeMonth;
            DecodeRecordLine(line, again, (mode >> 1) & 1);
            Check(recording.Line(recording.Count() - 1) == line.View());
            // A line with the fixed columns reads back as the same sample.
            if (recording.FixedColumns(s)) {
                Recording back;
                back.AddLine(line.View());
                Check(back.IsSample(0) && back.Line(0) == line.View());
            }
        }
    } else {
        // A file: read, then written again.
        LoadedListing loaded = ReadListingBytes(rest);
        const ListingText text = SplitListingLines(rest);
        Check(ListingBytes(loaded.recording, loaded.finalLineEnd) == JoinListingLines(text.lines, text.finalLineEnd));
        recording = std::move(loaded.recording);
    }
    const Recording text = AsText(recording);
    SameGraph(recording, text);
    SameExport(recording, text);
    return 0;
}
