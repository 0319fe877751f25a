#include "data/ListingFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>

#include "core/Listing.h"
#include "platform/PlatformError.h"

namespace zorv {
namespace {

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
    if (!finalLineEnd && !lines.empty()) bytes.resize(bytes.size() - 2);
    return bytes;
}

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

void SaveListingFile(const Listing& listing, const QString& path) {
    SaveFileBytes(path, JoinListingLines(listing.Lines(), listing.FinalLineEnd()));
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

ListingText LoadListingFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) Fail(path, file.errorString());
    if (file.size() > kMaxListingFileBytes)
        Fail(path, QCoreApplication::translate("ListingFile", "The file is too large for the listing (more than %1 MB).")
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
        if (static_cast<qint64>(bytes.size()) > kMaxListingFileBytes)
            Fail(path, QCoreApplication::translate("ListingFile", "The file is too large for the listing (more than %1 MB).")
                           .arg(kMaxListingFileBytes / (1024 * 1024)));
    }
    return SplitListingLines(bytes);
}

QString CsvSavePath(const QString& chosen) {
    return chosen.contains(QLatin1Char('.')) ? chosen : chosen + QStringLiteral(".csv");
}

}  // namespace zorv
