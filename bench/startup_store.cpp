// Fills the store of the application-support folder the environment points at with the
// start-up benchmark's data: 1,000 characters, 300 NPCs, 100 campaigns and 2,000 catalog
// entries (the seed catalog topped up with homebrew entries). Nothing is left queued.
// With the argument "signed-in" it also leaves a cached account and its session in the
// owner-only session file, as a machine without a credential service keeps them, so the
// next start opens the dashboard as that account without asking the server.

#include "data/store/app_database.h"
#include "data/json/json_util.h"
#include "data/store/models.h"
#include "data/sheet/sheet_data.h"
#include "data/store/sqlite_statement.h"
#include "data/session/token_file.h"
#include "platform/app_support_folder.h"
#include "platform/clock.h"
#include "platform/uuid_source.h"

#include <QCoreApplication>
#include <cstdio>

using namespace rurevuru;

namespace {

std::int64_t countOf(AppDatabase& db, const char* sql)
{
    Statement statement(db.ready(), sql);
    return statement.step() ? statement.column(0).toInt() : 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    SystemAppSupportFolder folder;
    SystemClock clock;
    SystemUuidSource uuids;
    AppDatabase db(folder, clock, uuids);
    try {
        Transaction transaction(db.ready());
        for (int i = 0; i < 1000; ++i) {
            SheetData sheet;
            db.createCharacter(false, QStringLiteral("Hero %1").arg(i), sheet);
        }
        for (int i = 0; i < 300; ++i)
            db.createNpc(QStringLiteral("Villager %1").arg(i),
                         QStringLiteral("{\"notes\":\"A face in the crowd.\"}"));
        for (int i = 0; i < 100; ++i)
            db.createCampaign(QStringLiteral("Campaign %1").arg(i),
                              QStringLiteral("Notes of campaign %1").arg(i));
        for (std::int64_t n = countOf(db, "SELECT COUNT(*) FROM catalog_entries"); n < 2000; ++n)
            db.addHomebrew(QStringLiteral("{\"text\":\"A homebrew entry.\"}"), QStringLiteral("item"),
                           QStringLiteral("Trinket %1").arg(n));
        execSql(db.ready(), "DELETE FROM sync_outbox");
        transaction.commit();
        if (argc > 1 && QByteArray(argv[1]) == "signed-in") {
            LocalUser user;
            user.uuid = QStringLiteral("bench-user");
            user.email = QStringLiteral("bench@localhost");
            user.username = QStringLiteral("bench");
            db.setSetting(QStringLiteral("auth_user_json"),
                          QString::fromStdString(json::dumpCompact(user.toJson())));
            if (!token_file::write(folder.path() + QStringLiteral("/session_token"),
                                   QStringLiteral("bench-token")))
                throw std::runtime_error("cannot write the session file");
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Could not fill the store: %s\n", e.what());
        return 1;
    }
    std::printf("characters=%lld npcs=%lld campaigns=%lld catalog=%lld\n",
                static_cast<long long>(countOf(db, "SELECT COUNT(*) FROM characters")),
                static_cast<long long>(countOf(db, "SELECT COUNT(*) FROM npcs")),
                static_cast<long long>(countOf(db, "SELECT COUNT(*) FROM campaigns")),
                static_cast<long long>(countOf(db, "SELECT COUNT(*) FROM catalog_entries")));
    db.close();
    return 0;
}
