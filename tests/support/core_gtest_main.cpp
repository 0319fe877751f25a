// Test entry for the core library: a QCoreApplication (timers, sockets and
// the serial port need an event loop; no display, no widgets), then GoogleTest.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include "support/TestArchive.h"

int main(int argc, char** argv) {
    const zorv::test::TestArchiveScope archive;  // never the user's own archive or settings
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
