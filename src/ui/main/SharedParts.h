#pragma once
// The main window's parts that several panels use, each with one owner that
// the panels ask:
//   ProgressStrip  the progress bar and the text box above the listing
//                  (download, capture, firmware, the record count; the
//                  firmware line and the detection flag);
//   ListingArea    the listing's view and the window's height (a download
//                  or a capture shrinks the window to its strip while it
//                  builds the listing; monitoring hides the listing).
#include <QString>
#include <functional>

#include "session/FrontEnd.h"

class QProgressBar;
class QLineEdit;
class QWidget;

namespace zorv {

class ProgressStrip : public ProgressView {
public:
    ProgressStrip(QProgressBar& bar, QLineEdit& text) : bar_(bar), text_(text) {}

    void Start(int maximum) override;  // from 0 of `maximum`, shown
    void SetMaximum(int maximum) override;
    void SetValue(int value) override;
    void Show() override;
    void Hide() override;
    void ShowText(const QString& text) override;
    int Top() const override;  // the bar's top edge in the window

private:
    QProgressBar& bar_;
    QLineEdit& text_;
};

class ListingArea : public ListingWindow {
public:
    struct Window {
        std::function<int()> height;  // the main window's outer height
        std::function<void(int)> setHeight;
    };
    ListingArea(QWidget& view, Window window) : view_(view), window_(std::move(window)) {}

    void ShowListing(bool visible) override;
    int WindowHeight() const override { return window_.height(); }
    void SetWindowHeight(int height) override { window_.setHeight(height); }

private:
    QWidget& view_;
    Window window_;
};

}  // namespace zorv
