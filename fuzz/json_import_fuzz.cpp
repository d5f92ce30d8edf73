// Arbitrary bytes through the backup import, on a real store. Whatever the input, the
// import either writes all of it or nothing; what it wrote must export and import again.
#include "fuzz_store.h"

#include "data/formats/json_io.h"
#include "platform/file_dialogs.h"

#include <QCoreApplication>
#include <cstddef>
#include <cstdint>

namespace {

using namespace rurevuru;

class NoDialogs final : public FileDialogs
{
public:
    std::optional<QString> saveFile(const QString&, const QString&, const QStringList&) override
    {
        return std::nullopt;
    }
    std::optional<QString> openFile(const QString&, const QStringList&) override { return std::nullopt; }
};

// One store per process: opening and seeding it is far slower than one import.
struct Harness
{
    int argc = 1;
    char name[16] = "json_import";
    char* argv[2] = {name, nullptr};
    QCoreApplication app{argc, argv};
    fuzz::FuzzStore store;
    AppDatabase& db = store.db;
    NoDialogs dialogs;
    JsonIo io{db, dialogs};

    std::int64_t rowCount()
    {
        Statement statement(db.ready(),
                            "SELECT (SELECT COUNT(*) FROM characters) + (SELECT COUNT(*) FROM campaigns)"
                            " + (SELECT COUNT(*) FROM campaign_members) + (SELECT COUNT(*) FROM npcs)"
                            " + (SELECT COUNT(*) FROM calendar_sessions)"
                            " + (SELECT COUNT(*) FROM catalog_entries)"
                            " + (SELECT COUNT(*) FROM sync_outbox)");
        statement.step();
        return statement.column(0).toInt();
    }

    template <typename Record> std::vector<Record> all(const char* sql)
    {
        Statement statement(db.ready(), sql);
        std::vector<Record> records;
        while (statement.step())
            records.push_back(Record::fromMap(statement.row()));
        return records;
    }
};

Harness& harness()
{
    // Never destroyed: the process ends with the fuzzer, and teardown order does not matter.
    static Harness* instance = new Harness;
    return *instance;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Harness& h = harness();
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::int64_t before = h.rowCount();
    const ImportResult result = h.io.importText(text);
    if (result.failed() && (result.imported != 0 || h.rowCount() != before))
        __builtin_trap();
    if (!result.failed() && result.imported > 0) {
        // The copies go out again as a bundle, and that bundle comes back whole.
        const auto characters = h.all<Character>("SELECT * FROM characters");
        const auto campaigns = h.all<Campaign>("SELECT * FROM campaigns");
        const auto npcs = h.all<Npc>("SELECT * FROM npcs");
        const Json bundle = h.io.bundle(characters, campaigns, h.db.allMembers(), npcs);
        const ImportResult again = h.io.importText(QString::fromStdString(json::dumpPretty(bundle)));
        const std::size_t expected = characters.size() + campaigns.size() + npcs.size();
        if (expected > 0 && (again.failed() || std::size_t(again.imported) != expected))
            __builtin_trap();
    }
    h.db.clearAccountData();
    QCoreApplication::processEvents();
    return 0;
}
