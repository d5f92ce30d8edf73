#include <QApplication>
#include <QCursor>
#include <QThreadPool>
#include <gtest/gtest.h>

namespace {

// The pointer belongs to the process, not to a test: each test starts with it away from every
// window. Left where the last test clicked, it would hover whatever the next test's window
// shows there, and that test would pass alone and fail after another.
class PointerAway : public ::testing::EmptyTestEventListener
{
public:
    void OnTestStart(const ::testing::TestInfo&) override { QCursor::setPos(-10000, -10000); }
};

} // namespace

// Screen tests run offscreen; the platform is chosen before QApplication exists.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // As in the program, nothing GL is prepared here: the web engine's players do that
    // themselves when the first one is made.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new PointerAway);
    const int result = RUN_ALL_TESTS();
    // As in the program: a worker a test left shaping text would otherwise reach the font
    // database after the application took it down, and the run would abort after passing.
    QThreadPool::globalInstance()->waitForDone();
    return result;
}
