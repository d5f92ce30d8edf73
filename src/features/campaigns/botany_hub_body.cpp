/*
 * Shows a fixed field guide above the plants logged for a campaign. The constructor builds the
 * guide cards once, then the count line, a gap and an empty layout for m_rows to fill. setItems
 * stores the list, words the count and hands the list to m_rows, whose recipe makes blank rows
 * with makeRow and fills them through partsOf, plantTitle and plantSubtitle.
 */
#include "features/campaigns/botany_hub_body.h"

#include "data/campaign_hub.h"
#include "features/campaigns/botany_field_guide.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"
#include "widgets/app_badge.h"
#include "widgets/page_helpers.h"
#include "widgets/rounded_outline.h"

#include <QVBoxLayout>

namespace rurevuru {

namespace {

// A bordered box with 12 pixels inside it.
class GuideCard : public QWidget
{
public:
    GuideCard() { m_outline = new RoundedOutline(8, &AppTokens::border, this); }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        // The outline is in no layout, so it has to be fitted to the card's new size here.
        m_outline->cover();
        // Children added after the outline stack above it; raising it keeps the border on top of
        // them.
        m_outline->raise();
    }

private:
    RoundedOutline* m_outline;
};

// Only a null name becomes "Plant"; an empty string is not null and goes through textForm as it
// is.
QString plantTitle(const Json& plant)
{
    const Json& name = json::member(plant, "name");
    return name.is_null() ? QStringLiteral("Plant") : campaignHub::textForm(name);
}

// Notes win over rarity. Both are trimmed first, so notes of "  " with the rarity "Rare" give
// "Rare"; when both are blank, dash receives an empty string.
QString plantSubtitle(const Json& plant)
{
    QString text = campaignHub::textForm(json::member(plant, "notes")).trimmed();
    if (text.isEmpty())
        text = campaignHub::textForm(json::member(plant, "rarity")).trimmed();
    return dash(text);
}

} // namespace

BotanyHubBody::BotanyHubBody(const Json& items, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("botanyHubBody"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* heading = new TextLabel(QStringLiteral("Field guide"), TextRole::TitleSmall);
    heading->setTextFont(appFont(14, 600, 0.1));
    column->addWidget(heading);
    column->addSpacing(10);
    for (int i = 0; i < int(botanyFieldGuide().size()); ++i) {
        column->addWidget(guideCard(i));
        column->addSpacing(8);
    }
    // The loop already left 8 below the last card, so the count line stands 16 under it.
    column->addSpacing(8);
    m_count = new TextLabel(QString(), TextRole::BodyMedium);
    m_count->setTextFont(appFont(13));
    m_count->setColorToken(&AppTokens::mutedForeground);
    m_count->setObjectName(QStringLiteral("botanyCount"));
    column->addWidget(m_count);
    // A widget rather than a layout spacing, so that setItems can hide it.
    m_rowsGap = new QWidget;
    m_rowsGap->setFixedHeight(8);
    column->addWidget(m_rowsGap);
    auto* rows = new QVBoxLayout;
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    column->addLayout(rows);
    // Making and filling are separate: make ignores the item and returns a blank row, while update
    // writes both labels, so nothing of an earlier plant stays in a refilled row.
    m_rows =
        std::make_unique<KeyedRowList<Json>>(rows, KeyedRowList<Json>::Recipe{
                                                       .key = {},
                                                       .make = [](const Json&, int) { return makeRow(); },
                                                       .update =
                                                           [](QWidget* row, const Json& item) {
                                                               const PlantRow parts = partsOf(row);
                                                               parts.title->setText(plantTitle(item));
                                                               parts.subtitle->setText(plantSubtitle(item));
                                                           },
                                                       .leave = {},
                                                       .same = {},
                                                   });
    // Comes last because setItems uses m_count, m_rows and m_rowsGap.
    setItems(items);
}

// The index is not checked here; the constructor's loop keeps it within the guide's size.
QWidget* BotanyHubBody::guideCard(int index) const
{
    const BotanyGuideEntry& entry = botanyFieldGuide()[std::size_t(index)];
    auto* card = new GuideCard;
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(0);
    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(8);
    auto* name = new TextLabel(entry.name, TextRole::BodyMedium);
    name->setTextFont(appFont(14, 600));
    // The stretch gives the name all the spare width, which pushes the badge to the right edge.
    top->addWidget(name, 1);
    top->addWidget(new AppBadge(entry.rarity, AppBadgeVariant::secondary));
    column->addLayout(top);
    column->addSpacing(6);
    auto* use = new TextLabel(entry.use, TextRole::BodyMedium);
    use->setTextFont(appFont(13));
    use->setColorToken(&AppTokens::mutedForeground);
    use->setWordWrap(true);
    column->addWidget(use);
    return card;
}

// The object names set here are what partsOf searches for, so a name changed in one place must
// change in the other.
QWidget* BotanyHubBody::makeRow()
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("botanyPlantRow"));
    auto* column = new QVBoxLayout(row);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(2);
    auto* title = new TextLabel(QString(), TextRole::BodyMedium);
    title->setObjectName(QStringLiteral("botanyPlantTitle"));
    title->setTextFont(appFont(14, 500));
    auto* subtitle = new TextLabel(QString(), TextRole::BodyMedium);
    subtitle->setObjectName(QStringLiteral("botanyPlantSubtitle"));
    subtitle->setColorToken(&AppTokens::mutedForeground);
    column->addWidget(title);
    column->addWidget(subtitle);
    return row;
}

// The search stays inside the given row, so the same names in other rows do not get in the way. A
// label that is not found comes back as null.
BotanyHubBody::PlantRow BotanyHubBody::partsOf(QWidget* row)
{
    return {row, row->findChild<TextLabel*>(QStringLiteral("botanyPlantTitle")),
            row->findChild<TextLabel*>(QStringLiteral("botanyPlantSubtitle"))};
}

QList<BotanyHubBody::PlantRow> BotanyHubBody::plantRows() const
{
    QList<PlantRow> rows;
    for (QWidget* row : m_rows->rows())
        rows.append(partsOf(row));
    return rows;
}

void BotanyHubBody::setItems(const Json& items)
{
    m_items = items.is_array() ? items : Json::array();
    const int count = int(m_items.size());
    // For example, 0 gives "Nothing logged yet.", 1 gives "1 plant logged for this campaign." and
    // 3 gives "3 plants logged for this campaign."
    m_count->setText(count == 0 ? QStringLiteral("Nothing logged yet.")
                                : QString::number(count) +
                                      (count == 1 ? QStringLiteral(" plant") : QStringLiteral(" plants")) +
                                      QStringLiteral(" logged for this campaign."));
    m_rows->apply(m_items);
    // Without rows, the gap would leave 8 blank pixels under the count line.
    m_rowsGap->setVisible(count > 0);
}

} // namespace rurevuru

#include "moc_botany_hub_body.cpp"
