// A writer process is killed at random moments; every write whose call had returned
// before the kill must be in the file afterwards, with its outbox row, and the file must
// pass SQLite's integrity check.
//
// The writer is this test program itself, started again with a filter that selects
// StoreCrash.WriterLoop and the folder to write into in RUREVURU_CRASH_WRITER_DIR. It
// prints one line per returned write, each marked with "@" among the test runner's output:
//   @R                 the store is open
//   @C <uuid>          createCharacter returned
//   @S <uuid> <name>   saveCharacter returned, renaming the character to <name>
//   @E <uuid>          createSession returned
//   @O <key>           enqueueOutbox("crash_probe", <key>) returned

#include "data/store/app_database.h"
#include "data/sheet/sheet_data.h"
#include "platform/app_support_folder.h"
#include "platform/clock.h"
#include "platform/uuid_source.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <cstdlib>
#include <unistd.h>

using namespace rurevuru;

namespace {

const char* const writerDirVariable = "RUREVURU_CRASH_WRITER_DIR";

class FixedFolder final : public AppSupportFolder
{
public:
    explicit FixedFolder(QString path) : m_path(std::move(path)) {}
    QString path() const override { return m_path; }

private:
    QString m_path;
};

void say(const QString& line)
{
    const QByteArray bytes = (QLatin1Char('@') + line + QLatin1Char('\n')).toUtf8();
    // One unbuffered write per line, so that a kill never leaves a line half in a buffer.
    qint64 done = 0;
    while (done < bytes.size()) {
        const auto n = ::write(STDOUT_FILENO, bytes.constData() + done, std::size_t(bytes.size() - done));
        if (n <= 0)
            std::_Exit(3);
        done += n;
    }
}

TEST(StoreCrash, WriterLoop)
{
    const char* dir = std::getenv(writerDirVariable);
    if (!dir)
        GTEST_SKIP() << "only runs as the writer of ReturnedWritesSurviveAKill";
    FixedFolder folder(QString::fromLocal8Bit(dir));
    SystemClock clock;
    SystemUuidSource uuids;
    AppDatabase db(folder, clock, uuids);
    db.ready();
    say(QStringLiteral("R"));
    for (int round = 0;; ++round) {
        SheetData sheet;
        const Character character = db.createCharacter(false, QStringLiteral("Hero"), sheet);
        say(QStringLiteral("C ") + character.uuid);
        const QString name = QStringLiteral("Saved%1").arg(round);
        SheetData renamed;
        renamed.overview()["name"] = name.toStdString();
        db.saveCharacter(character, renamed);
        say(QStringLiteral("S ") + character.uuid + QLatin1Char(' ') + name);
        const CalendarSession session = db.createSession(std::nullopt, std::nullopt, QString(),
                                                         clock.localNow(), QStringLiteral("Night"));
        say(QStringLiteral("E ") + session.uuid);
        const QString key = QStringLiteral("k-%1-%2").arg(uuids.newUuid()).arg(round);
        db.enqueueOutbox(QStringLiteral("crash_probe"), key);
        say(QStringLiteral("O ") + key);
        QCoreApplication::processEvents();
    }
}

bool hasRow(sqlite3* db, std::string_view sql, const QString& a, const QString& b = QString())
{
    Statement statement(db, sql);
    statement.bindAll(a);
    if (!b.isNull())
        statement.bind(2, b);
    return statement.step();
}

// Checks one line of the writer's report against the reopened store.
void checkLine(sqlite3* db, const QString& line)
{
    const QStringList parts = line.split(QLatin1Char(' '));
    const QString kind = parts.value(0);
    const QString key = parts.value(1);
    SCOPED_TRACE(line.toStdString());
    if (kind == QLatin1String("C") || kind == QLatin1String("S")) {
        EXPECT_TRUE(hasRow(db, "SELECT 1 FROM characters WHERE uuid = ?", key));
        EXPECT_TRUE(
            hasRow(db, "SELECT 1 FROM sync_outbox WHERE entity_type = 'character' AND entity_uuid = ?", key));
        if (kind == QLatin1String("S")) {
            EXPECT_TRUE(
                hasRow(db, "SELECT 1 FROM characters WHERE uuid = ? AND name = ?", key, parts.value(2)));
        }
    } else if (kind == QLatin1String("E")) {
        EXPECT_TRUE(hasRow(db, "SELECT 1 FROM calendar_sessions WHERE uuid = ?", key));
        EXPECT_TRUE(hasRow(
            db, "SELECT 1 FROM sync_outbox WHERE entity_type = 'calendar_session' AND entity_uuid = ?", key));
    } else if (kind == QLatin1String("O")) {
        EXPECT_TRUE(hasRow(
            db, "SELECT 1 FROM sync_outbox WHERE entity_type = 'crash_probe' AND entity_uuid = ?", key));
    } else {
        EXPECT_EQ(kind, QStringLiteral("R"));
    }
}

TEST(StoreCrash, ReturnedWritesSurviveAKill)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(writerDirVariable), dir.path());

    int checkedWrites = 0;
    QElapsedTimer clock;
    clock.start();
    for (int kill = 0; kill < 50; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        QProcess writer;
        writer.setProcessEnvironment(environment);
        writer.setProcessChannelMode(QProcess::SeparateChannels);
        writer.start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--gtest_filter=StoreCrash.WriterLoop")});
        ASSERT_TRUE(writer.waitForStarted(5000));
        QByteArray output;
        while (!output.contains("@R\n") && writer.state() == QProcess::Running) {
            writer.waitForReadyRead(100);
            output += writer.readAllStandardOutput();
        }
        ASSERT_TRUE(output.contains("@R\n")) << writer.readAllStandardError().toStdString();
        QThread::msleep(QRandomGenerator::global()->bounded(5, 51));
        writer.kill();
        ASSERT_TRUE(writer.waitForFinished(5000));
        ASSERT_EQ(writer.exitStatus(), QProcess::CrashExit);
        output += writer.readAllStandardOutput();

        // Only whole lines were reported before the kill.
        QList<QByteArray> lines;
        const QList<QByteArray> all = output.split('\n');
        for (qsizetype i = 0; i + 1 < all.size(); ++i) {
            if (all[i].startsWith('@'))
                lines.append(all[i].mid(1));
        }

        FixedFolder folder(dir.path());
        SystemClock systemClock;
        SystemUuidSource uuids;
        AppDatabase store(folder, systemClock, uuids);
        sqlite3* db = store.ready();
        Statement integrity(db, "PRAGMA integrity_check");
        ASSERT_TRUE(integrity.step());
        EXPECT_EQ(integrity.column(0).textForm(), QStringLiteral("ok"));
        for (const QByteArray& line : lines)
            checkLine(db, QString::fromUtf8(line));
        checkedWrites += int(lines.size()) - 1;
        if (::testing::Test::HasFailure())
            break;
    }
    EXPECT_GT(checkedWrites, 0);
    RecordProperty("checked_writes", checkedWrites);
    RecordProperty("elapsed_ms", int(clock.elapsed()));
    std::printf("checked %d returned writes in %lld ms\n", checkedWrites, (long long)clock.elapsed());
}

} // namespace
