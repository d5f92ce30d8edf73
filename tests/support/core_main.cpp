#include <QCoreApplication>
#include <gtest/gtest.h>

// Core tests get an event loop so that queued deliveries and timers can run.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
