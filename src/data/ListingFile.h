#pragma once
// The listing as a text file: every line followed by CR LF, Shift-JIS bytes
// as they are, no byte-order mark, no quoting. Saving replaces the target
// only once the whole text is written (a temporary file in the same folder,
// renamed over it), so a failed save leaves the old file as it was. Loading
// takes the bytes as they are; CR, LF and CR LF all end a line.
#include <QString>
#include <string>

#include <string_view>
#include <vector>
#include "core/Recording.h"

namespace zorv {

class Listing;

struct ListingText {
    std::vector<std::string> lines;
    bool finalLineEnd = true;  // false: the text's last line had no line end
};

// A listing file read into a recording: each line a sample when it reads as
// a record line that is written back to exactly its bytes, else the bytes.
struct LoadedListing {
    Recording recording;
    bool finalLineEnd = true;
};

// The bytes of a file holding `lines`.
std::string JoinListingLines(const std::vector<std::string>& lines, bool finalLineEnd = true);
// The bytes of a file holding the recording's lines.
std::string ListingBytes(const Recording& recording, bool finalLineEnd = true);
// The lines of a file's bytes.
ListingText SplitListingLines(std::string_view bytes);
// The recording of a file's bytes; the header ("Start Year=2012 @1G=10")
// gives its start year and counts per G.
LoadedListing ReadListingBytes(std::string_view bytes);

// Throw PlatformError with the system's reason when the file cannot be
// written or read (or is too large to be a listing).
void SaveListingFile(const Listing& listing, const QString& path);
LoadedListing LoadListingFile(const QString& path);
// The bytes as the whole file, replacing it only once all are written.
void SaveFileBytes(const QString& path, std::string_view bytes);

// The save path of a CSV: ".csv" is added to a path without any '.'.
QString CsvSavePath(const QString& chosen);

inline constexpr qint64 kMaxListingFileBytes = 64LL * 1024 * 1024;

}  // namespace zorv
