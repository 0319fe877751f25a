// Test entry: a QApplication (offscreen under ctest) so widgets, timers and
// sockets work, then GoogleTest.
#include <gtest/gtest.h>

#include <QApplication>
#include "support/TestArchive.h"

int main(int argc, char** argv) {
    const zorv::test::TestArchiveScope archive;  // never the user's own archive or settings
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
