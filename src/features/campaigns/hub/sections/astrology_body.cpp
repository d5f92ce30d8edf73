/*
 * Lays out the sign guide as a grid of cells and, around it, the campaign's own astrology notes.
 * ZodiacGrid has no layout object: heightForWidth tells the parent layout how tall the grid must
 * be, and resizeEvent places the cells with the same arithmetic, so the two must change together.
 * AstrologyBody never edits its stored list on a click. It passes a changed copy to the callback,
 * and the screen follows when setItems is called with the new list.
 */
#include "features/campaigns/hub/sections/astrology_body.h"

#include "features/campaigns/hub/hub_box.h"
#include "features/campaigns/hub/sections/entry_list_body.h"
#include "features/campaigns/hub/sections/zodiac_signs.h"
#include "theme/app_theme.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/type_role.h"
#include "widgets/app_badge.h"
#include "widgets/app_button.h"

#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace rurevuru {

namespace {

QWidget* signCell(const ZodiacSign& sign, QWidget* parent)
{
    auto* box = new HubBox(8, 10, parent);
    box->setObjectName(QStringLiteral("zodiacCell"));
    auto* name = new TextLabel(sign.name, TextRole::BodyMedium);
    name->setTextFont(roleFont(TypeRole::Strong));
    box->column()->addWidget(name);
    box->column()->addSpacing(space::xs);
    box->column()->addWidget(new AppBadge(sign.element, AppBadgeVariant::secondary), 0, Qt::AlignLeft);
    // The stretch takes the spare height, which keeps the name and badge at the top of the cell
    // and the blurb at the bottom.
    box->column()->addStretch(1);
    auto* blurb = new TextLabel(sign.blurb, TextRole::BodyMedium);
    blurb->setTextFont(roleFont(TypeRole::Caption));
    blurb->setColorToken(&AppTokens::mutedForeground);
    blurb->setWordWrap(true);
    blurb->setMaxLines(2);
    box->column()->addWidget(blurb);
    return box;
}

} // namespace

ZodiacGrid::ZodiacGrid(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("zodiacGrid"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Layouts ask for heightForWidth only when the size policy carries this flag.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    for (const ZodiacSign& sign : zodiacSigns())
        m_cells.append(signCell(sign, this));
}

int ZodiacGrid::columnsFor(int width)
{
    if (width >= 900)
        return 6;
    if (width >= 640)
        return 3;
    return 2;
}

int ZodiacGrid::heightForWidth(int width) const
{
    const int columns = columnsFor(width);
    // Rounds up, so a partly filled last row counts as a row. With twelve cells, a width of 640
    // gives 3 columns and 4 rows; a cell is (640 - 16) / 3 = 208 wide and 135 high, so the result
    // is 4 * 135 + 3 * 8 = 564.
    const int rows = (int(m_cells.size()) + columns - 1) / columns;
    const qreal cellWidth = qreal(width - (columns - 1) * kGap) / columns;
    const int cellHeight = int(std::ceil(cellWidth / kCellRatio));
    return rows * cellHeight + (rows - 1) * kGap;
}

QSize ZodiacGrid::sizeHint() const
{
    return {640, heightForWidth(640)};
}

QSize ZodiacGrid::minimumSizeHint() const
{
    return {0, 0};
}

void ZodiacGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int columns = columnsFor(width());
    const qreal cellWidth = qreal(width() - (columns - 1) * kGap) / columns;
    const int cellHeight = int(std::ceil(cellWidth / kCellRatio));
    for (int i = 0; i < int(m_cells.size()); ++i) {
        const int row = i / columns;
        const int column = i % columns;
        // Both edges are rounded from the exact position, so rounding errors don't add up across a
        // row. At a width of 900 a cell is 143.33 wide: column 0 spans 0 to 143, column 1 spans
        // 151 to 295, and column 5 ends at 900 exactly.
        const int left = int(std::round(column * (cellWidth + kGap)));
        const int right = int(std::round(column * (cellWidth + kGap) + cellWidth));
        m_cells[i]->setGeometry(left, row * (cellHeight + kGap), right - left, cellHeight);
    }
    // A new width can change the height needed, so the parent layout is asked to measure again.
    // The check ends the cycle once the height fits.
    if (height() != heightForWidth(width()))
        updateGeometry();
}

AstrologyBody::AstrologyBody(const Json& items, Changed onChanged, QWidget* parent)
    : QWidget(parent), m_onChanged(std::move(onChanged))
{
    setObjectName(QStringLiteral("astrologyBody"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* add = appButton(QStringLiteral("Add omen or sign note"),
                          {.size = ButtonSize::Small, .icon = IconId("plus"), .iconSize = 14});
    add->setObjectName(QStringLiteral("astrologyAdd"));
    connect(add, &QPushButton::clicked, this, [this] {
        // Works on a copy, so m_items still holds the old list while the callback runs. The
        // callback is called without a check and must not be empty.
        Json list = m_items;
        Json note = Json::object();
        note["name"] = "Omen";
        note["notes"] = "";
        note["element"] = "";
        list.push_back(std::move(note));
        m_onChanged(std::move(list));
    });
    column->addWidget(add, 0, Qt::AlignLeft);
    column->addSpacing(space::lgXl);
    auto* heading = new TextLabel(QStringLiteral("Signs of the sky"), TextRole::BodyMedium);
    heading->setTextFont(roleFont(TypeRole::Strong));
    column->addWidget(heading);
    column->addSpacing(space::mdLg);
    m_grid = new ZodiacGrid;
    column->addWidget(m_grid);
    column->addSpacing(space::lg);
    m_notes =
        new EntryListBody(Json::array(), QString(), {QStringLiteral("name"), QStringLiteral("notes"), {}},
                          [this](Json list) { m_onChanged(std::move(list)); });
    column->addWidget(m_notes);
    m_nothing = new TextLabel(QStringLiteral("Nothing logged yet."), TextRole::BodyMedium);
    m_nothing->setObjectName(QStringLiteral("astrologyNothing"));
    m_nothing->setTextFont(roleFont(TypeRole::Detail));
    m_nothing->setColorToken(&AppTokens::mutedForeground);
    column->addWidget(m_nothing);
    setItems(items);
}

void AstrologyBody::setItems(const Json& items)
{
    m_items = items.is_array() ? items : Json::array();
    // The notes list and the message are never shown together: the list needs at least one entry,
    // the message needs none.
    m_notes->setItems(m_items);
    m_notes->setVisible(!m_items.empty());
    m_nothing->setVisible(m_items.empty());
}

} // namespace rurevuru

#include "moc_astrology_body.cpp"
