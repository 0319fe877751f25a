/*
 * Scans the raw arguments for a drawing command before an application object exists, then creates
 * the lightest Qt application that can serve it.
 */
#include "report/ToolApplication.h"

#include <QGuiApplication>
#include <cstring>

namespace zorv {

bool ArgumentsNeedDrawing(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "report") == 0 || std::strcmp(argv[i], "--report") == 0) return true;
    return false;
}

std::unique_ptr<QCoreApplication> MakeToolApplication(int& argc, char** argv, bool drawing) {
    if (!drawing) return std::make_unique<QCoreApplication>(argc, argv);
    // Fonts and painting without a display's connection.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt picks its platform plugin while this object is constructed, so the variable must be set
    // before.
    return std::make_unique<QGuiApplication>(argc, argv);
}

}  // namespace zorv
