/*
 * Checks that the per-type catalog counts follow the stream of entry facts they are derived from.
 * The fixture replaces the facts provider with a stream value fed by a fake source, so the test
 * pushes whole entry lists, or a failure, by hand and reads the counts back through the container.
 * A count key joins the entry's source, srd or hb, with its type.
 */
#include "state/catalog_providers.h"
#include "state/catalog_type_counts.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "support/fake_stream_source.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace rurevuru {
namespace {

// The homebrew flag decides whether the entry counts under the hb: or the srd: prefix.
CatalogEntryFacts entry(const QString& uuid, const QString& kind, const QString& data, bool homebrew = false)
{
    CatalogEntry e;
    e.uuid = uuid;
    e.kind = kind;
    e.dataJson = data;
    e.isHomebrew = homebrew;
    return CatalogEntryFacts::of(e);
}

class CatalogTypeCountsTest : public ::testing::Test
{
protected:
    CatalogTypeCountsTest()
    {
        container.override(catalogFactsProvider, [this](StateContainer&) {
            return std::make_unique<StreamValue<std::vector<CatalogEntryFacts>>>(source.source());
        });
    }
    ~CatalogTypeCountsTest() override
    {
        // Tear down the container first, then deliver the deferred deletes, so objects released
        // through deleteLater do not outlive the test.
        container.teardown();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Declared before the container, so it is destroyed after the stream value built on it.
    test::FakeStreamSource<std::vector<CatalogEntryFacts>> source;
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

    // A changed document counts where it now belongs.
    source.push({entry("a", "item", R"({"category":"armor"})"),
                 entry("b", "item", R"({"category":"armor"})", true),
                 entry("c", "monster", R"({"resource_type":"monsters"})")});
    EXPECT_EQ(counts.get().value("srd:weapons"), 0);
    EXPECT_EQ(counts.get().value("srd:armor"), 1);

    // So does an entry that moved to the other source with the same document.
    source.push({entry("a", "item", R"({"category":"armor"})", true)});
    EXPECT_EQ(counts.get().value("srd:armor"), 0);
    EXPECT_EQ(counts.get().value("hb:armor"), 1);
    // The last push held only entry a: a pushed list replaces the one before it.
    EXPECT_EQ(counts.get().value("srd:monsters"), 0);

    source.fail("disk gone");
    // A failure drops the last good counts instead of keeping them.
    EXPECT_EQ(counts.get(), catalogTypeCounts({}));
}

} // namespace
} // namespace rurevuru
