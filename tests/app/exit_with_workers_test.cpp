#include "theme/text_lines.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFont>
#include <QProcess>
#include <QtConcurrent/QtConcurrentRun>
#include <gtest/gtest.h>

namespace rurevuru {
namespace {

constexpr char kExitChildVariable[] = "RUREVURU_EXIT_WITH_WORKER_CHILD";

// A run that ends while a worker still shapes text (a warm-up started by the last page seen)
// waits for it: the font database goes with the application, and a worker reaching it after
// that aborts the whole process, though every test passed.
TEST(ExitWithWorkers, ARunEndingWhileAWorkerShapesTextExitsCleanly)
{
    if (qEnvironmentVariableIsSet(kExitChildVariable)) {
        // Longer than the run's own ending takes, so the worker is still shaping when it ends.
        (void)QtConcurrent::run([] {
            QElapsedTimer clock;
            clock.start();
            const QFont font;
            for (int width = 80; clock.elapsed() < 3000; width = width % 400 + 1)
                (void)breakTextLines(QStringLiteral("The ferryman owes the party a favour"), font, width);
        });
        return;
    }
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kExitChildVariable), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.start(
        QCoreApplication::applicationFilePath(),
        {QStringLiteral("--gtest_filter=ExitWithWorkers.ARunEndingWhileAWorkerShapesTextExitsCleanly")});
    ASSERT_TRUE(child.waitForStarted(10000));
    ASSERT_TRUE(child.waitForFinished(120000));
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << child.readAllStandardError().toStdString();
    EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();
}

} // namespace
} // namespace rurevuru
