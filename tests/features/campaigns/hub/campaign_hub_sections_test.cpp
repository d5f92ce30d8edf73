/*
 * Checks the table returned by campaignHubSections() from two sides: first as plain data, then
 * against the hub screen built from it. The first test needs no window; it walks the rows and
 * collects ids, labels and document keys in sets, so that a duplicate shows up. The second opens
 * the hub of a new campaign, expands it and walks the same table again, comparing each accordion
 * with its row. A row added to the table is thus covered by both loops without new test code.
 */
#include "data/documents/campaign_hub.h"
#include "features/campaigns/hub/campaign_detail_screen.h"
#include "features/campaigns/hub/campaign_hub_sections.h"
#include "features/campaigns/hub/hub_section_actions.h"
#include "features/campaigns/hub/hub_section_bodies.h"
#include "features/campaigns/list/campaign_accordion.h"
#include "support/ui/screen_fixture.h"
#include "theme/icons.h"

#include <QPushButton>
#include <QRegularExpression>
#include <QSet>

namespace rurevuru {
namespace {

TEST(CampaignHubSections, EverySectionIsDeclaredWhole)
{
    const Json defaults = campaignHub::data(QStringLiteral("{}"));
    // Lower-case words joined by single hyphens: "gm-questions" matches, while "gm_questions" and
    // "notes-" do not.
    const QRegularExpression objectNameSuffix(QStringLiteral("^[a-z]+(-[a-z]+)*$"));
    QSet<QString> ids;
    QSet<QString> labels;
    QSet<QString> keys;
    int cards = 0;
    for (const CampaignHubSection& section : campaignHubSections()) {
        SCOPED_TRACE(section.id.toStdString());
        EXPECT_TRUE(objectNameSuffix.match(section.id).hasMatch()) << "widgets are named after the id";
        EXPECT_FALSE(ids.contains(section.id));
        ids.insert(section.id);
        EXPECT_FALSE(section.label.isEmpty());
        EXPECT_FALSE(labels.contains(section.label));
        labels.insert(section.label);
        EXPECT_FALSE(section.desc.isEmpty());
        EXPECT_NE(section.body, nullptr);
        if (section.place == HubSectionPlace::card) {
            ++cards;
            // Compares addresses, not ids, so the loop variable has to stay a reference: a copy
            // would never equal the front row.
            EXPECT_EQ(&section, &campaignHubSections().front()) << "the card goes above the others";
        }

        // Rows with no key are skipped. Otherwise they would all turn into the same empty string,
        // and the second of them would count as a duplicate.
        if (section.documentKey) {
            const QString key = QString::fromUtf8(section.documentKey);
            EXPECT_FALSE(keys.contains(key)) << "two sections would overwrite each other";
            keys.insert(key);
            EXPECT_TRUE(defaults.contains(section.documentKey)) << "a saved hub always holds the key";
        }
        if (section.body == &HubSectionBodies::entryList) {
            EXPECT_FALSE(section.entryList.emptyText.isEmpty());
            EXPECT_FALSE(section.entryList.title.isEmpty());
        }

        if (!section.trailing)
            continue;
        const HubSectionAction& action = *section.trailing;
        EXPECT_FALSE(action.label.isEmpty());
        EXPECT_NE(action.run, nullptr);
        EXPECT_NE(Icons::codepoint(QString::fromUtf8(action.icon)), 0u) << action.icon;
        // Holds in both directions: addEntry without an entry text fails, and so does an entry
        // text on any other action.
        EXPECT_EQ(action.run == &HubSectionActions::addEntry, action.entry != nullptr);
        if (action.entry) {
            EXPECT_NE(section.documentKey, nullptr) << "an added entry needs a list to go on";
            // The entry is JSON kept as text in the table. tryParse() gives an optional, so
            // malformed text fails the expectation below, and is_object() is not reached without a
            // value.
            const std::optional<Json> entry = json::tryParse(QString::fromUtf8(action.entry));
            EXPECT_TRUE(entry && entry->is_object()) << action.entry;
        }
    }
    EXPECT_EQ(cards, 1);
}

class CampaignHubSectionsScreenTest : public test::ScreenFixture
{
};

TEST_F(CampaignHubSectionsScreenTest, TheHubShowsEverySectionOfTheTableInItsOrder)
{
    startSignedIn();
    const Campaign campaign =
        db().createCampaign(QStringLiteral("Hollow Crown"), QString(), QStringLiteral("{}"));
    go(QStringLiteral("/campaigns/") + campaign.uuid);
    settle();
    auto* page = get<CampaignDetailScreen>(QStringLiteral("CampaignDetailScreen"));
    ASSERT_NE(page, nullptr);
    page->expandAll();
    settle();

    // Starts below zero so that an accordion at y = 0 still passes. The comparison is strict, so
    // two accordions at the same height fail too.
    int lastTop = -1;
    for (const CampaignHubSection& section : campaignHubSections()) {
        SCOPED_TRACE(section.id.toStdString());
        CampaignAccordion* accordion = page->accordion(section.id);
        if (section.place == HubSectionPlace::card) {
            // The card section counts as open but has no accordion. Its widget sits in the slot,
            // where only direct children are counted, so what the card itself contains does not
            // matter.
            EXPECT_EQ(accordion, nullptr);
            EXPECT_TRUE(page->openSections().contains(section.id));
            EXPECT_EQ(page->sessionsCardSlot()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size(), 1);
            continue;
        }
        ASSERT_NE(accordion, nullptr);
        EXPECT_EQ(accordion->objectName(), QStringLiteral("accordion-") + section.id);
        EXPECT_EQ(accordion->label(), section.label);
        // Only a row without a subtitle of its own has to show its description there.
        if (!section.subtitle) {
            EXPECT_EQ(accordion->subtitle(), section.desc);
        }
        EXPECT_NE(accordion->body(), nullptr);
        EXPECT_GT(accordion->y(), lastTop);
        lastTop = accordion->y();

        auto* button = qobject_cast<QPushButton*>(accordion->trailing());
        // A cast from a null trailing widget gives null, so this one line covers both cases: a
        // button where the row declares an action, and none where it does not.
        ASSERT_EQ(button != nullptr, section.trailing.has_value());
        if (button) {
            EXPECT_EQ(button->objectName(), QStringLiteral("trailing-") + section.id);
            EXPECT_EQ(button->text(), section.trailing->label);
        }
    }
}

} // namespace
} // namespace rurevuru
