// Record decoding with any line the logger might send in a download. The
// first byte picks the sampling layout and the start year; every line of the
// rest (split at LF) goes through one decode run, as the download decodes.
#include <cstdlib>
#include <cstring>

#include "Input.h"
#include "data/RecordDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zorv;
    fuzz::Input input(data, size);
    const std::uint8_t mode = input.Byte();
    RecordDecoderState state;
    state.StartRun(LeadingYear(mode & 0x80 ? "20XX" : "2012"));
    std::string_view rest = input.Rest();
    RecordBuffer line;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        line.Assign(rest.substr(0, end));
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        state.MonthBefore = state.DecodeMonth;
        DecodeRecordLine(line, state, mode & 1);
        // The listing line stays inside the buffer, terminated.
        if (std::memchr(&line[0], '\0', line.size()) == nullptr) std::abort();
    }
    return 0;
}
