#pragma once
// The listing a session shows, with where its lines came from: the model and
// unit number of a download or the name of a loaded file, as the graph
// titles them, and when the last timed download began. Emptying the lines
// keeps both; the next download or load names its own.
#include <QString>

#include "core/Listing.h"

namespace zorv {

class ListingDocument : public Listing {
public:
    const QString& SourceTitle() const { return sourceTitle_; }
    void SetSourceTitle(const QString& title) { sourceTitle_ = title; }
    // A day count; 0 before any timed download.
    double DownloadStart() const { return downloadStart_; }
    void SetDownloadStart(double days) { downloadStart_ = days; }

private:
    QString sourceTitle_;
    double downloadStart_ = 0.0;
};

}  // namespace zorv
