#pragma once
// A download's listing as a file for analysis programs: UTF-8 CSV with one
// header row and one row per record, in physical units.
//
//   time,x_g,y_g,z_g,temperature_c[,rh],irregular
//   2026-03-04T05:06:00.000,0.1,-0.2,1,25.3,0
//
// time: ISO 8601 with milliseconds, no time zone (the logger's local time as
// recorded); x/y/z: counts divided by the listing's counts per G ("@1G=" in
// its first line), with as many decimals as the count needs to be recovered
// exactly (at most 6); temperature in degrees with its tenth; rh only when
// some record carries a fifth field; irregular: 1 on a record whose time
// does not advance on the record before (the one the decoder marked in place
// of the year's first digit), else 0; the marker lines are no rows. Lines
// end CR LF.
#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "core/Recording.h"

namespace zorv {

class Listing;

struct AnalysisText {
    std::string bytes;  // the file, when the listing could be read
    QString problem;    // otherwise why not, naming the first line it cannot read
};

// The file of a recording: rows of its samples' values; lines that are no
// samples are read by their text (the header's "@1G=", a hand-edited line).
AnalysisText AnalysisCsv(const Recording& listing);
// The file of a listing's lines (read as a loaded file is).
AnalysisText AnalysisCsv(const std::vector<std::string>& listing);

// Writes the analysis file atomically; throws PlatformError with the
// problem or the system's reason, writing nothing.
void SaveAnalysisFile(const Listing& listing, const QString& path);

// A count divided by the counts per G, as the export prints it.
std::string CountsInG(int counts, int countsPerG);

}  // namespace zorv
