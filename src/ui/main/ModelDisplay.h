#pragma once
// The main window shows the logger model: each reported value goes into the
// control that shows it. Writing a selector's text runs no change handler; a
// real change of the detection check box runs its click handler, as the
// user's click would.
namespace Ui {
class TForm1;
}

namespace zorv {

class LoggerModel;
class ProgressStrip;

// The record count and the detection flag go to the progress strip.
void ShowLoggerModel(LoggerModel& model, Ui::TForm1& ui, ProgressStrip& progress);

}  // namespace zorv
