#include <QApplication>
#include <gtest/gtest.h>

// Screen tests run offscreen; the platform is chosen before QApplication exists.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // As in the program, nothing GL is prepared here: the web engine's players do that
    // themselves when the first one is made.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
