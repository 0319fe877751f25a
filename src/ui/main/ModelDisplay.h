#pragma once
// The main window shows the logger model: each reported value goes into the
// control that shows it. Writing a selector's text runs no change handler; a
// real change of the detection check box runs its click handler, as the
// user's click would. A value for a control beyond the compact window makes
// those controls if they are not made yet.
namespace zorv {

class LoggerModel;
class ProgressStrip;
class Form1Controls;

// The record count and the detection flag go to the progress strip.
void ShowLoggerModel(LoggerModel& model, Form1Controls& controls, ProgressStrip& progress);

}  // namespace zorv
