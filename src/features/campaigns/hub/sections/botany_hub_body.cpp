/*
 * Builds the botany section from two sources: guide cards made once from the static field guide,
 * and rows for the campaign's plants that follow the list given to setItems. The plant rows are
 * run by a KeyedRowList, whose recipe makes a blank row with makeRow and fills it through partsOf,
 * plantTitle and plantSubtitle. The constructor calls setItems last, because that call uses the
 * count label, the gap and the row list.
 */
#include "features/campaigns/hub/sections/botany_hub_body.h"

#include "data/documents/campaign_hub.h"
#include "features/campaigns/hub/sections/botany_field_guide.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"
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
    // The card owns the outline as a child widget. It is created before the card's labels, so it
    // starts at the bottom of the stacking order.
    GuideCard() { m_outline = new RoundedOutline(8, &AppTokens::border, this); }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        // The outline is in no layout, so it has to be fitted again on each resize. Raising it
        // keeps the border above the labels that were added to the card later.
        m_outline->cover();
        m_outline->raise();
    }

private:
    RoundedOutline* m_outline;
};

QString plantTitle(const Json& plant)
{
    // The fallback covers a null name only; a name stored as an empty string gives an empty title.
    const Json& name = json::member(plant, "name");
    return name.is_null() ? QStringLiteral("Plant") : campaignHub::textForm(name);
}

QString plantSubtitle(const Json& plant)
{
    // Notes come first, then rarity, then whatever dash() makes of an empty string. Trimming
    // before the test means that notes of spaces only count as empty: with a rarity of Rare, the
    // subtitle is Rare.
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
    heading->setTextFont(roleFont(TypeRole::Strong));
    column->addWidget(heading);
    column->addSpacing(space::mdLg);
    for (int i = 0; i < int(botanyFieldGuide().size()); ++i) {
        column->addWidget(guideCard(i));
        column->addSpacing(space::md);
    }
    // The last card has already added one gap below itself, so this makes the space before the
    // count twice the space between cards.
    column->addSpacing(space::md);
    m_count = new TextLabel(QString(), TextRole::BodyMedium);
    m_count->setTextFont(roleFont(TypeRole::Detail));
    m_count->setColorToken(&AppTokens::mutedForeground);
    m_count->setObjectName(QStringLiteral("botanyCount"));
    column->addWidget(m_count);
    // The gap is a widget and not layout spacing so that setItems can hide it; a hidden widget
    // takes no room in the layout.
    m_rowsGap = new QWidget;
    m_rowsGap->setFixedHeight(8);
    column->addWidget(m_rowsGap);
    auto* rows = new QVBoxLayout;
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    column->addLayout(rows);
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
    setItems(items);
}

QWidget* BotanyHubBody::guideCard(int index) const
{
    // The index isn't checked, so it must lie within the guide, 0 to 11. The constructor's loop
    // keeps to that range.
    const BotanyGuideEntry& entry = botanyFieldGuide()[std::size_t(index)];
    auto* card = new GuideCard;
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(space::lg, space::lg, space::lg, space::lg);
    column->setSpacing(0);
    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(space::md);
    auto* name = new TextLabel(entry.name, TextRole::BodyMedium);
    name->setTextFont(roleFont(TypeRole::Strong));
    top->addWidget(name, 1);
    top->addWidget(new AppBadge(entry.rarity, AppBadgeVariant::secondary));
    column->addLayout(top);
    column->addSpacing(space::sm);
    auto* use = new TextLabel(entry.use, TextRole::BodyMedium);
    use->setTextFont(roleFont(TypeRole::Detail));
    use->setColorToken(&AppTokens::mutedForeground);
    use->setWordWrap(true);
    column->addWidget(use);
    return card;
}

QWidget* BotanyHubBody::makeRow()
{
    auto* row = new QWidget;
    // The two label names set in this method are the keys partsOf searches for, so a rename must
    // be made in both places.
    row->setObjectName(QStringLiteral("botanyPlantRow"));
    auto* column = new QVBoxLayout(row);
    column->setContentsMargins(0, space::md, 0, space::md);
    column->setSpacing(space::xxs);
    auto* title = new TextLabel(QString(), TextRole::BodyMedium);
    title->setObjectName(QStringLiteral("botanyPlantTitle"));
    title->setTextFont(roleFont(TypeRole::Label));
    auto* subtitle = new TextLabel(QString(), TextRole::BodyMedium);
    subtitle->setObjectName(QStringLiteral("botanyPlantSubtitle"));
    subtitle->setColorToken(&AppTokens::mutedForeground);
    column->addWidget(title);
    column->addWidget(subtitle);
    return row;
}

BotanyHubBody::PlantRow BotanyHubBody::partsOf(QWidget* row)
{
    // Finds the labels by object name, so no separate list of them has to be kept in step with the
    // rows. findChild gives null when a name doesn't match, and the update step uses the result
    // without a check.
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
    // Anything that isn't an array counts as an empty list, so the code below can rely on size and
    // order.
    m_items = items.is_array() ? items : Json::array();
    const int count = int(m_items.size());
    // A count of 1 reads "1 plant logged for this campaign." and a count of 3 reads "3 plants
    // logged for this campaign."
    m_count->setText(count == 0 ? QStringLiteral("Nothing logged yet.")
                                : QString::number(count) +
                                      (count == 1 ? QStringLiteral(" plant") : QStringLiteral(" plants")) +
                                      QStringLiteral(" logged for this campaign."));
    m_rows->apply(m_items);
    m_rowsGap->setVisible(count > 0);
}

} // namespace rurevuru

#include "moc_botany_hub_body.cpp"
