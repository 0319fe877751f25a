#pragma once
// What a front end shows while a long transfer runs (a download, the
// firmware image): a progress strip with a line of text, and the window
// around the listing, which a download shrinks to the strip while it builds
// the listing. The window implements both; a front end without a window
// uses these as they are, showing nothing.
#include <QString>

namespace zorv {

class ProgressView {
public:
    virtual ~ProgressView() = default;
    virtual void Start(int /*maximum*/) {}  // from 0 of `maximum`, shown
    virtual void SetMaximum(int /*maximum*/) {}
    virtual void SetValue(int /*value*/) {}
    virtual void Show() {}
    virtual void Hide() {}
    virtual void ShowText(const QString& /*text*/) {}
    virtual int Top() const { return 0; }  // the strip's top edge in the window
};

class ListingWindow {
public:
    virtual ~ListingWindow() = default;
    virtual void ShowListing(bool /*visible*/) {}
    virtual int WindowHeight() const { return 0; }
    virtual void SetWindowHeight(int /*height*/) {}
};

}  // namespace zorv
