#pragma once
// The command line. The program takes one option, --lang ja|en (the
// windows' language, app/UiLanguage), and answers --help and
// --version (and -h, -v) by printing and ending, before any window exists and
// without the single-instance lock, so that they work on a machine without a
// display and while the program runs. Everything else on the line is left to
// Qt (its own options, such as -platform) and otherwise ignored.
#include <optional>

namespace zorv {

// The exit code after answering --help or --version on stdout; nothing when
// the command line asks for neither and the program should start.
std::optional<int> AnswerInformationOptions(int argc, char** argv);

}  // namespace zorv
