#include "data/sync/pull_test_support.h"

using namespace rurevuru;

namespace {

using CatalogPullTest = test::PullFixture;

TEST_F(CatalogPullTest, UnchangedReplyChangesNothing)
{
    db().setSetting(QStringLiteral("catalog_revision"), QStringLiteral("7"));
    const QStringList before = everything();
    applyCatalog(
        R"({"unchanged": true, "catalog_entries": [{"uuid": "x", "name": "X"}], "catalog_revision": 8})");
    EXPECT_EQ(everything(), before);
    EXPECT_EQ(store.events.take(), 0);

    // Only the JSON true counts as unchanged.
    applyCatalog(R"({"unchanged": "true", "catalog_entries": [{"uuid": "x", "name": "X"}]})");
    EXPECT_EQ(rows("SELECT uuid FROM catalog_entries"), QStringList({"x"}));
    EXPECT_EQ(store.events.take(), 1);
    EXPECT_FALSE(db().applyingRemote());
}

TEST_F(CatalogPullTest, EntriesFavouritesAndRevision)
{
    applyCatalog(R"({
      "catalog_entries": [
        {"uuid": " e1 ", "name": "  Fire Bolt ", "kind": "spell", "source": "PHB", "data_json": {"level": 0}, "is_homebrew": "1"},
        {"uuid": "e2", "name": "Blank kind", "kind": "  ", "data_json": ""},
        {"uuid": "e3", "name": "No kind", "kind": null, "source": " ", "data_json": " {\"a\":1} ", "is_homebrew": "yes"},
        {"uuid": "e4", "name": "   "},
        {"name": "No id"},
        {"uuid": "e5", "name": 12, "is_homebrew": true},
        7
      ],
      "catalog_favorites": [{"catalog_uuid": " e1 "}, {"catalog_uuid": "not-in-catalog"}, {"catalog_uuid": ""},
                            {"catalog_uuid": "e1"}],
      "catalog_revision": 42
    })");
    EXPECT_EQ(
        rows("SELECT uuid, kind, name, source, data_json, is_homebrew FROM catalog_entries ORDER BY uuid"),
        QStringList({"e1|spell|Fire Bolt|PHB|{\"level\":0}|1", "e2|other|Blank kind|SRD|{}|0",
                     "e3|other|No kind|SRD|{\"a\":1}|0", "e5|other|12|SRD|{}|1"}));
    EXPECT_EQ(rows("SELECT catalog_uuid FROM catalog_favorites ORDER BY id"),
              QStringList({"e1", "not-in-catalog", "e1"}));
    EXPECT_EQ(db().getSetting(QStringLiteral("catalog_revision")), QStringLiteral("42"));

    // No revision in the reply: the stored one stays. The seed catalog is gone too.
    applyCatalog(R"({"catalog_entries": "not a list"})");
    EXPECT_EQ(store.countOf("SELECT COUNT(*) FROM catalog_entries"), 0);
    EXPECT_EQ(store.countOf("SELECT COUNT(*) FROM catalog_favorites"), 0);
    EXPECT_EQ(db().getSetting(QStringLiteral("catalog_revision")), QStringLiteral("42"));
}

TEST_F(CatalogPullTest, RepeatedIdentifierFailsTheWholePull)
{
    applyCatalog(R"({"catalog_entries": [{"uuid": "a", "name": "A"}], "catalog_revision": "r1"})");
    store.events.take();
    const QStringList before = everything();
    EXPECT_THROW(db().applyCatalogPull(json::parse(std::string_view(
                     R"({"catalog_entries": [{"uuid": "b", "name": "B"}, {"uuid": " b", "name": "B2"}],
                         "catalog_revision": "r2"})"))),
                 DatabaseError);
    store.settle();
    EXPECT_EQ(everything(), before);
    EXPECT_EQ(store.events.take(), 0);
    EXPECT_FALSE(db().applyingRemote());
}

// Homebrew entries and stars made on this device reach no server, so a new catalog must
// not take them away; what an earlier pull brought is replaced as usual.
TEST_F(CatalogPullTest, HomebrewAndStarsMadeHereSurviveNewCatalogs)
{
    const CatalogEntry before = db().addHomebrew(QStringLiteral("{}"), QStringLiteral("spell"),
                                                 QStringLiteral("Made before any pull"));
    db().toggleCatalogFavorite(before.uuid, false);
    applyCatalog(R"({"catalog_entries": [{"uuid": "s1", "name": "Server brew", "is_homebrew": true},
                                         {"uuid": "s2", "name": "Server plain"}],
                     "catalog_favorites": [{"catalog_uuid": "s1"}], "catalog_revision": "1"})");
    const CatalogEntry after = db().addHomebrew(QStringLiteral("{\"x\":1}"), QStringLiteral("item"),
                                                QStringLiteral("Made after the pull"));
    db().toggleCatalogFavorite(QStringLiteral("s2"), false);

    // The server drops its own homebrew entry and star; the local ones stay.
    applyCatalog(R"({"catalog_entries": [{"uuid": "s2", "name": "Server plain v2"}],
                     "catalog_favorites": [{"catalog_uuid": "s3"}], "catalog_revision": "2"})");
    EXPECT_EQ(rows("SELECT uuid, name, is_homebrew FROM catalog_entries ORDER BY name"),
              QStringList({after.uuid + "|Made after the pull|1", before.uuid + "|Made before any pull|1",
                           "s2|Server plain v2|0"}));
    EXPECT_EQ(rows("SELECT catalog_uuid FROM catalog_favorites ORDER BY catalog_uuid"),
              QStringList({before.uuid, "s2", "s3"}));

    // A server entry or star with the same identifier replaces the local one; a third
    // pull still keeps what was made here.
    const QString json =
        QStringLiteral(R"({"catalog_entries": [{"uuid": "%1", "name": "Adopted by the server"}],
                                            "catalog_favorites": [{"catalog_uuid": "s2"}], "catalog_revision": "3"})")
            .arg(after.uuid);
    db().applyCatalogPull(json::parse(json));
    store.settle();
    EXPECT_EQ(
        rows("SELECT uuid, name, is_homebrew FROM catalog_entries ORDER BY name"),
        QStringList({after.uuid + "|Adopted by the server|0", before.uuid + "|Made before any pull|1"}));
    EXPECT_EQ(rows("SELECT catalog_uuid FROM catalog_favorites ORDER BY catalog_uuid"),
              QStringList({before.uuid, "s2"}));
    // A server copy that is skipped (it has no name) replaces nothing.
    applyCatalog(QStringLiteral(R"({"catalog_entries": [{"uuid": "%1", "name": "  "}]})")
                     .arg(before.uuid)
                     .toStdString());
    EXPECT_EQ(rows("SELECT name FROM catalog_entries"), QStringList({"Made before any pull"}));
    applyCatalog(R"({"catalog_entries": [], "catalog_revision": "4"})");
    EXPECT_EQ(rows("SELECT name FROM catalog_entries"), QStringList({"Made before any pull"}));
    EXPECT_EQ(rows("SELECT catalog_uuid FROM catalog_favorites"), QStringList({before.uuid}));
}

} // namespace

// Pulled texts go to the store as they came wherever trimming and conversion leave them
// alone, and through the general rules otherwise; either way the stored bytes are the same.
TEST_F(CatalogPullTest, TextsAreStoredByteForByte)
{
    struct Case
    {
        const char* name;
        const char* value;  // JSON
        const char* stored; // hex of the stored text
    };
    const std::vector<Case> identifiers = {
        {"plain", R"("abc")", "616263"},
        {"NUL inside", R"("a\u0000b")", "610062"},
        {"ASCII spaces around", R"(" \t a b\r\n")", "612062"},
        {"no-break spaces around", R"("\u00a0x\u00a0")", "78"},
        {"em spaces and a next-line around", R"("\u2003Em\u0085")", "456D"},
        {"a control character that is no space", R"("a\u001f")", "611F"},
        {"non-ASCII ends", R"("\u00e9t\u00e9")", "C3A974C3A9"},
        {"astral ends", R"("\ud83d\ude00")", "F09F9880"},
        {"a number", "12.5", "31322E35"},
        {"true", "true", "74727565"},
    };
    for (const Case& c : identifiers) {
        SCOPED_TRACE(c.name);
        applyCatalog(std::string(R"({"catalog_entries": [{"uuid": )") + c.value + R"(, "name": )" + c.value +
                     R"(, "kind": )" + c.value + R"(, "source": )" + c.value +
                     R"(}], "catalog_favorites": [{"catalog_uuid": )" + c.value + "}]}");
        const QString hex = QString::fromLatin1(c.stored);
        EXPECT_EQ(
            rows("SELECT typeof(uuid), hex(uuid), hex(name), hex(kind), hex(source) FROM catalog_entries"),
            QStringList({"text|" + hex + '|' + hex + '|' + hex + '|' + hex}));
        EXPECT_EQ(rows("SELECT typeof(catalog_uuid), hex(catalog_uuid) FROM catalog_favorites"),
                  QStringList({"text|" + hex}));
    }
    const std::vector<Case> documents = {
        {"an object", R"({"b": "\u00e9\u0000", "a": [1, 2.5, null, true]})",
         "7B2262223A22C3A95C7530303030222C2261223A5B312C322E352C6E756C6C2C747275655D7D"},
        {"a text", R"("{\"a\":1}")", "7B2261223A317D"},
        {"a text with spaces around", R"(" \t{\"a\":1}\n")", "7B2261223A317D"},
        {"a text ending in a non-ASCII letter", R"("x\u00e9")", "78C3A9"},
        {"an empty text", R"("")", "7B7D"},
        {"a blank text", R"("   ")", "7B7D"},
        {"null", "null", "7B7D"},
        {"a number", "3", "33"},
        {"an empty array", "[]", "5B5D"},
    };
    for (const Case& c : documents) {
        SCOPED_TRACE(c.name);
        applyCatalog(std::string(R"({"catalog_entries": [{"uuid": "u", "name": "N", "data_json": )") +
                     c.value + "}]}");
        EXPECT_EQ(rows("SELECT typeof(data_json), hex(data_json) FROM catalog_entries"),
                  QStringList({"text|" + QString::fromLatin1(c.stored)}));
    }
}
