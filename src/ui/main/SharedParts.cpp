/*
 * Passes the panels' progress and listing calls straight to Qt widgets held by reference. The
 * widgets must therefore outlive these objects, and the bar's range and value live in the widget
 * alone.
 */
#include "ui/main/SharedParts.h"

#include <QLineEdit>
#include <QProgressBar>

namespace zorv {

void ProgressStrip::Start(int maximum) {
    bar_.setMaximum(maximum);
    bar_.setValue(0);
    bar_.show();
}

void ProgressStrip::SetMaximum(int maximum) { bar_.setMaximum(maximum); }
void ProgressStrip::SetValue(int value) { bar_.setValue(value); }
void ProgressStrip::Show() { bar_.show(); }
void ProgressStrip::Hide() { bar_.hide(); }
void ProgressStrip::ShowText(const QString& text) { text_.setText(text); }
int ProgressStrip::Top() const { return bar_.y(); }

void ListingArea::ShowListing(bool visible) { view_.setVisible(visible); }

}  // namespace zorv
