#include "data/store/app_database.h"
#include "state/catalog_providers.h"
#include "state/catalog_type_counts.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "support/fake_stream_source.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace rurevuru {
namespace {

CatalogEntry entry(const QString& uuid, const QString& kind, const QString& data, bool homebrew = false)
{
    CatalogEntry e;
    e.uuid = uuid;
    e.kind = kind;
    e.dataJson = data;
    e.isHomebrew = homebrew;
    return e;
}

class CatalogTypeCountsTest : public ::testing::Test
{
protected:
    CatalogTypeCountsTest()
    {
        container.override(catalogProvider, [this](StateContainer&, const CatalogQuery& query) {
            EXPECT_EQ(query, (CatalogQuery{std::nullopt, QString()}));
            return std::make_unique<StreamValue<std::vector<CatalogEntry>>>(source.source());
        });
    }
    ~CatalogTypeCountsTest() override
    {
        container.teardown();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    test::FakeStreamSource<std::vector<CatalogEntry>> source;
    StateContainer container;
};

TEST_F(CatalogTypeCountsTest, ZeroWhileLoadingOrFailedAndExactInBetween)
{
    auto& counts = container.read(catalogTypeCountsProvider);
    EXPECT_EQ(counts.get(), catalogTypeCounts({}));

    source.push({entry("a", "item", R"({"category":"weapon"})"),
                 entry("b", "item", R"({"category":"armor"})", true),
                 entry("c", "monster", R"({"resource_type":"monsters"})")});
    EXPECT_EQ(counts.get().value("srd:weapons"), 1);
    EXPECT_EQ(counts.get().value("hb:armor"), 1);
    EXPECT_EQ(counts.get().value("srd:monsters"), 1);

    // A changed document is read again; the same uuid with new data is not taken from the cache.
    source.push({entry("a", "item", R"({"category":"armor"})"),
                 entry("b", "item", R"({"category":"armor"})", true),
                 entry("c", "monster", R"({"resource_type":"monsters"})")});
    EXPECT_EQ(counts.get().value("srd:weapons"), 0);
    EXPECT_EQ(counts.get().value("srd:armor"), 1);

    // So is an entry that moved to the other source with the same document.
    source.push({entry("a", "item", R"({"category":"armor"})", true)});
    EXPECT_EQ(counts.get().value("srd:armor"), 0);
    EXPECT_EQ(counts.get().value("hb:armor"), 1);
    EXPECT_EQ(counts.get().value("srd:monsters"), 0);

    source.fail("disk gone");
    EXPECT_EQ(counts.get(), catalogTypeCounts({}));
}

TEST(CatalogFactsCacheTest, ReusesTheFactsOfUnchangedEntries)
{
    CatalogFactsCache cache;
    std::vector<CatalogEntry> entries = {entry("a", "spell", R"({"level":0})"),
                                         entry("b", "spell", R"({"level":2})")};
    const CatalogTypeCounts first = cache.countsOf(entries);
    EXPECT_EQ(first.value("srd:cantrips"), 1);
    EXPECT_EQ(first.value("srd:spells"), 1);
    entries[1].dataJson = R"({"level":"0"})";
    EXPECT_EQ(cache.countsOf(entries).value("srd:cantrips"), 2);
    entries.erase(entries.begin());
    EXPECT_EQ(cache.countsOf(entries).value("srd:cantrips"), 1);
    EXPECT_EQ(cache.factsOf(entries).size(), 1u);
}

} // namespace
} // namespace rurevuru
