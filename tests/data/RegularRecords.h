#pragma once
// Record lines of a regular recording as the logger sends them: 2012/03/04
// from 05:00:00, one second apart, every record X 1, Y 2, Z 10, 20.0 C.
#include <cstdio>
#include <string>

namespace zorv::test {

// Record i, without its line end.
inline std::string RecordAt(int i) {
    const int second = i % 60, minute = (i / 60) % 60, hour = 5 + i / 3600;
    const unsigned w = (3u << 28) | (0u << 26) | (4u << 21) | (unsigned(hour) << 16) | (unsigned(minute) << 10) |
                       (unsigned(second) << 4);
    char buf[24];
    std::snprintf(buf, sizeof buf, "%08X01020A1400", w);
    return buf;
}

// Records 0 to count - 1, each ended by CR LF.
inline std::string Recording(int count) {
    std::string bytes;
    for (int i = 0; i < count; ++i) bytes += RecordAt(i) + "\r\n";
    return bytes;
}

}  // namespace zorv::test
