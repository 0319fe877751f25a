#pragma once
// The command-line tool's application object. The tool runs without a
// display; only a command that draws (the shock report) needs Qt Gui, and
// then on the offscreen platform, whatever display there is.
#include <QCoreApplication>
#include <memory>

namespace zorv {

// Whether the arguments ask for a drawing: the command "report" or the
// option "--report".
bool ArgumentsNeedDrawing(int argc, char** argv);

// A QGuiApplication on the offscreen platform when `drawing`, else a
// QCoreApplication.
std::unique_ptr<QCoreApplication> MakeToolApplication(int& argc, char** argv, bool drawing);

}  // namespace zorv
