#pragma once
// The command line. The program takes one option, --lang ja|en (the
// windows' language, app/UiLanguage), and answers --help and --version (and
// -h, -v) by printing and ending, before any window exists and without the
// single-instance lock, so that they work on a machine without a display
// and while the program runs. Qt's own options (-platform, -style, ...) are
// left to Qt. Any other option, and a --lang other than ja or en, is refused
// with a message on standard error and exit status 2, also before anything
// else; arguments that are no options are ignored.
#include <QString>
#include <QStringList>
#include <optional>

namespace zorv {

// The exit code after answering --help or --version on stdout, or after
// refusing the command line on stderr; nothing when the program should start.
std::optional<int> AnswerCommandLine(int argc, char** argv);

// What is wrong with the arguments (the program's name left out); empty when
// nothing is.
QString CommandLineProblem(const QStringList& arguments);

}  // namespace zorv
