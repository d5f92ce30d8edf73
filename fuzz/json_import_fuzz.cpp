// Arbitrary bytes through the backup import, on a real store with an account signed in.
// Whatever the input, the import either writes all of it or nothing; what it wrote as
// copies must export and import again, and what a backup of unsent changes put back must
// read as records. An input that carries unsent changes and no signature of its own is
// signed with the store's install key first, as this install would have written it, so
// that backups naming the signed-in account reach the replay (the seeds do).
#include "fuzz_store.h"

#include "data/backup/install_key.h"
#include "data/json/json_input.h"
#include "data/formats/json_io.h"
#include "data/backup/unsent_changes.h"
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

// The account the seeds' backups were taken from.
const char* const kAccount = "00000000-0000-4000-8000-00000000fa11";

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
    QByteArray key = install_key::of(db);

    void signIn()
    {
        db.setSetting(QStringLiteral("auth_user_json"),
                      QStringLiteral(R"({"uuid":"%1","email":"f@example.test","username":"fuzz"})")
                          .arg(QLatin1String(kAccount)));
    }

    // The input, with its unsent changes signed here when it carries some and no signature.
    QString signedHere(const char* data, std::size_t size)
    {
        const std::string_view text(data, size);
        std::optional<Json> root = json::tryParse(text, json::inputLimits(size));
        if (!root || !root->is_object() || root->contains(unsent_changes::signatureKey))
            return QString::fromUtf8(data, qsizetype(size));
        const Json& unsent = json::member(*root, unsent_changes::bundleKey);
        if (!unsent.is_object())
            return QString::fromUtf8(data, qsizetype(size));
        (*root)[std::string(unsent_changes::signatureKey)] = unsent_changes::signatureOf(unsent, key).toStdString();
        return QString::fromStdString(json::dumpCompact(*root));
    }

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
    h.signIn();
    const QString text = h.signedHere(reinterpret_cast<const char*>(data), size);
    const std::int64_t before = h.rowCount();
    const ImportResult result = h.io.importText(text);
    if (result.failed() && (result.imported != 0 || h.rowCount() != before))
        __builtin_trap();
    if (!result.failed() && result.restored > 0) {
        // What came back reads as the records the lists show (a row the reading refuses
        // throws, which the fuzzer reports).
        h.all<Character>("SELECT * FROM characters");
        h.all<Campaign>("SELECT * FROM campaigns");
        h.all<Npc>("SELECT * FROM npcs");
        h.db.pendingOutbox();
    }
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
