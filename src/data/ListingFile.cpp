/*
 * Turns a recording into the bytes of a CR LF text file and such bytes back into a recording, with
 * the disk reads and writes for both. WriteListing makes the text piece by piece for ListingBytes
 * and SaveListingFile; LoadListingFile gathers a size-limited file and leaves the line splitting
 * to ReadListingBytes. The final-line-end flag travels with the lines in both directions, so a
 * file whose last line was unterminated is written back that way, while lone CR or LF line ends
 * come back as CR LF. File errors leave through Fail as a PlatformError.
 */
#include "data/ListingFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <cstring>
#include <optional>

#include "core/Listing.h"
#include "platform/PlatformError.h"

namespace zorv {
namespace {

// Both values go into one arg call, so a "%2" inside the path stays text and is not taken for the
// place of the reason.
[[noreturn]] void Fail(const QString& path, const QString& reason) {
    throw PlatformError(QStringLiteral("%1: %2").arg(path, reason).toStdString());
}

}  // namespace

std::string JoinListingLines(const std::vector<std::string>& lines, bool finalLineEnd) {
    std::size_t size = 0;
    for (const auto& line : lines) size += line.size() + 2;
    std::string bytes;
    bytes.reserve(size);
    for (const auto& line : lines) {
        bytes += line;
        bytes += "\r\n";
    }
    // Cuts the last CR LF: "a" and "b" make six bytes, of which the first four remain. With no
    // lines there is nothing to cut, and the subtraction would wrap round.
    if (!finalLineEnd && !lines.empty()) bytes.resize(bytes.size() - 2);
    return bytes;
}

namespace {

// Writes the recording's lines in pieces of about `piece` bytes, each
// handed to `take` (a piece holds whole lines unless a line alone is larger).
template <class Take>
void WriteListing(const Recording& recording, bool finalLineEnd, std::size_t piece, Take&& take) {
    // Lines are written straight into the piece: a line starts only while
    // the piece is shorter than `piece`, so a line's buffer and its line end
    // always fit behind it.
    std::string bytes(piece + Recording::kLineBuffer + 2, '\0');
    std::size_t used = 0;
    LineWriter writer(recording);
    const std::size_t count = recording.Count();
    for (std::size_t i = 0; i < count; ++i) {
        if (const Sample* s = recording.SampleAt(i)) {
            used += writer.Write(*s, bytes.data() + used);
        } else {
            const std::string_view raw = recording.RawAt(i);
            // A raw line may be longer than the room kept for a sample, so the buffer grows for
            // it, with two bytes more for the line end.
            if (used + raw.size() + 2 > bytes.size()) bytes.resize(used + raw.size() + 2);
            std::memcpy(bytes.data() + used, raw.data(), raw.size());
            used += raw.size();
        }
        if (i + 1 < count || finalLineEnd) {
            bytes[used] = '\r';
            bytes[used + 1] = '\n';
            used += 2;
        }
        if (used >= piece) {
            // The view holds only during the call, since the next lines overwrite the buffer from
            // its start.
            take(std::string_view(bytes.data(), used));
            used = 0;
        }
    }
    if (used > 0) take(std::string_view(bytes.data(), used));
}

}  // namespace

std::string ListingBytes(const Recording& recording, bool finalLineEnd) {
    std::string bytes;
    bytes.reserve(recording.SampleCount() * 48 + recording.Count() * 2 + 64);
    WriteListing(recording, finalLineEnd, 1 << 16, [&bytes](std::string_view part) { bytes += part; });
    return bytes;
}

// Empty lines are kept: "a", CR LF, CR, "b" gives "a", "" and "b", with finalLineEnd false. Empty
// input gives no lines and leaves the flag true.
ListingText SplitListingLines(std::string_view bytes) {
    ListingText text;
    std::size_t start = 0;
    std::size_t i = 0;
    const std::size_t n = bytes.size();
    while (i < n) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            text.lines.emplace_back(bytes.substr(start, i - start));
            i += (c == '\r' && i + 1 < n && bytes[i + 1] == '\n') ? 2 : 1;
            start = i;
        } else {
            ++i;
        }
    }
    if (start < n) {
        text.lines.emplace_back(bytes.substr(start));
        text.finalLineEnd = false;
    }
    return text;
}

namespace {

// The whole number that follows `key` in the header, if digits follow it.
std::optional<std::int32_t> HeaderNumber(std::string_view header, std::string_view key) {
    const std::size_t at = header.find(key);
    if (at == std::string_view::npos) return std::nullopt;
    std::int32_t value = 0;
    std::size_t n = 0;
    // Stopping at nine digits keeps the value within 32 bits (999999999 fits); further digits are
    // ignored.
    for (std::size_t i = at + key.size(); i < header.size() && n < 9 && header[i] >= '0' && header[i] <= '9'; ++i, ++n)
        value = value * 10 + (header[i] - '0');
    if (n == 0) return std::nullopt;
    return value;
}

}  // namespace

LoadedListing ReadListingBytes(std::string_view bytes) {
    LoadedListing loaded;
    Recording& r = loaded.recording;
    r.Reserve(bytes.size() / 40 + 1, bytes.size() / 40 + 1);
    // CR, LF and CR LF end a line.
    const char* const begin = bytes.data();
    const std::size_t n = bytes.size();
    std::size_t start = 0;
    const char* lf = n ? static_cast<const char*>(std::memchr(begin, '\n', n)) : nullptr;
    while (start < n) {
        // The LF found is kept until start has passed it, and a null one stays null, so text with
        // many lone CRs does not search the same stretch for an LF once per line.
        if (lf && lf < begin + start) lf = static_cast<const char*>(std::memchr(begin + start, '\n', n - start));
        const std::size_t lfAt = lf ? static_cast<std::size_t>(lf - begin) : n;
        // Searching only as far as that LF makes a CR found here the nearer line end.
        const auto* cr = static_cast<const char*>(std::memchr(begin + start, '\r', lfAt - start));
        const std::size_t at = cr ? static_cast<std::size_t>(cr - begin) : lfAt;
        if (at == n) break;  // the last line has no line end
        r.AddLine(bytes.substr(start, at - start));
        start = at + ((bytes[at] == '\r' && at + 1 < n && bytes[at + 1] == '\n') ? 2 : 1);
    }
    if (start < n) {
        r.AddLine(bytes.substr(start));
        loaded.finalLineEnd = false;
    }
    const std::string_view header = r.Count() > 0 ? r.RawAt(0) : std::string_view();
    // Other first lines, such as a capture's "Start Time=", leave both fields at their defaults; a
    // recognised header lacking a number gives 0 for it.
    if (header.rfind("Start Year=", 0) == 0) {
        r.startYear = HeaderNumber(header, "Start Year=").value_or(0);
        r.countsPerG = HeaderNumber(header, "@1G=").value_or(0);
    }
    return loaded;
}

void SaveListingFile(const Listing& listing, const QString& path) {
    // Written in pieces as the lines are made: no copy of the whole text.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) Fail(path, file.errorString());
    bool written = true;
    WriteListing(listing.Data(), listing.FinalLineEnd(), 1 << 18, [&](std::string_view part) {
        // WriteListing has no way to stop midway, so after the first short write the remaining
        // pieces are made but not written.
        written =
            written && file.write(part.data(), static_cast<qint64>(part.size())) == static_cast<qint64>(part.size());
    });
    if (!written) {
        // The reason is copied first, because cancelWriting may change the file's error state.
        const QString reason = file.errorString();
        file.cancelWriting();
        Fail(path, reason);
    }
    if (!file.commit()) Fail(path, file.errorString());
}

void SaveFileBytes(const QString& path, std::string_view bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) Fail(path, file.errorString());
    if (file.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size())) {
        const QString reason = file.errorString();
        file.cancelWriting();
        Fail(path, reason);
    }
    if (!file.commit()) Fail(path, file.errorString());
}

LoadedListing LoadListingFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) Fail(path, file.errorString());
    if (file.size() > kMaxListingFileBytes)
        Fail(path,
             QCoreApplication::translate("ListingFile", "The file is too large for the listing (more than %1 MB).")
                 .arg(kMaxListingFileBytes / (1024 * 1024)));
    // Read to the end rather than trusting the size (pipes, growing files).
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(file.size()));
    char chunk[1 << 16];
    for (;;) {
        const qint64 got = file.read(chunk, sizeof chunk);
        if (got < 0) Fail(path, file.errorString());
        if (got == 0) break;
        bytes.append(chunk, static_cast<std::size_t>(got));
        // A file of exactly the limit is accepted; one that grows past it is stopped with at most
        // one 64 KiB chunk too many in memory.
        if (static_cast<qint64>(bytes.size()) > kMaxListingFileBytes)
            Fail(path,
                 QCoreApplication::translate("ListingFile", "The file is too large for the listing (more than %1 MB).")
                     .arg(kMaxListingFileBytes / (1024 * 1024)));
    }
    LoadedListing loaded = ReadListingBytes(bytes);
    loaded.recording.source.kind = RecordingSource::Kind::File;
    loaded.recording.source.file = path.toStdString();
    return loaded;
}

// "run" becomes "run.csv", while "run.txt" stays as chosen.
QString CsvSavePath(const QString& chosen) {
    return chosen.contains(QLatin1Char('.')) ? chosen : chosen + QStringLiteral(".csv");
}

}  // namespace zorv
