/*
 * Builds the weapons section of a character sheet: a caption row above one row widget per weapon,
 * or a muted line when the list is empty. refresh() reads the weapons from the sheet and hands
 * them to the keyed row list, which calls back to make and fill rows; lineOf() turns a weapon's
 * JSON into texts and setLine() shows them. Captions and rows are separate layouts, so their
 * columns line up only while both use the same shares, spacing and side margins. The card holds a
 * reference to the sheet, which must outlive it, and nothing here watches the sheet for changes.
 */
#include "features/characters/sheet/view/weapons_card.h"

#include "data/sheet/sheet_data.h"
#include "theme/button_style.h"
#include "theme/icons.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"
#include "widgets/app_button.h"
#include "widgets/page_helpers.h"

#include <QBoxLayout>
#include <QPainter>
#include <QPushButton>

namespace rurevuru {
namespace {

// Stretch shares used by both the captions and the rows. With 800 pixels left after the gaps, the
// columns get 300, 200 and 300.
constexpr int kNameShare = 3;
constexpr int kAttackShare = 2;
constexpr int kDamageShare = 3;

// The columns share the width exactly by their stretch, whatever their texts ask for.
void addColumn(QHBoxLayout* row, QWidget* cell, int share)
{
    // The call sets both directions at once, so the cell's own vertical policy is read and passed
    // back in.
    cell->setSizePolicy(QSizePolicy::Ignored, cell->sizePolicy().verticalPolicy());
    // Top alignment keeps a short attack level with the first line of a name that wraps.
    row->addWidget(cell, share, Qt::AlignTop);
}

TextLabel* cellText(TextRole role, QWidget* parent)
{
    auto* label = new TextLabel(QString(), role, parent);
    label->setWordWrap(true);
    return label;
}

// Made without a parent; it gets m_table as parent once the header layout is added to the table's
// column.
TextLabel* caption(const QString& text)
{
    auto* label = new TextLabel(text, TextRole::LabelSmall);
    label->setTextFont(roleFont(TypeRole::CaptionBold));
    label->setColorToken(&AppTokens::mutedForeground);
    return label;
}

QString cellValue(const Json& row, const char* key)
{
    return dash(sheet::readText(sheet::at(row, key)));
}

QPushButton* actionsButton(const std::function<void()>& onActions)
{
    auto* button = appButton(
        QStringLiteral("Actions"),
        {.size = ButtonSize::Small, .icon = IconId("swords"), .name = QStringLiteral("sheetWeaponsActions")});
    // The button is also the context object, so the connection ends with it. The lambda keeps its
    // own copy of the callback, and an empty callback makes a click do nothing.
    QObject::connect(button, &QPushButton::clicked, button, [onActions] {
        if (onActions)
            onActions();
    });
    return button;
}

} // namespace

// The labels start as children of the row; adding the name and the note to nameColumn moves those
// two into nameBox, so they share one column.
WeaponRowView::WeaponRowView(QWidget* parent)
    : QWidget(parent), m_name(cellText(TextRole::BodyMedium, this)),
      m_note(cellText(TextRole::LabelSmall, this)), m_attack(cellText(TextRole::BodyMedium, this)),
      m_damage(cellText(TextRole::BodyMedium, this))
{
    m_name->setTextFont(roleFont(TypeRole::Strong));
    m_note->setTextFont(roleFont(TypeRole::Caption));
    m_note->setLineHeight(1.4);
    m_note->setColorToken(&AppTokens::mutedForeground);
    auto* nameBox = new QWidget(this);
    auto* nameColumn = new QVBoxLayout(nameBox);
    nameColumn->setContentsMargins(0, 0, 0, 0);
    nameColumn->setSpacing(space::xxs);
    nameColumn->addWidget(m_name);
    nameColumn->addWidget(m_note);

    auto* row = new QHBoxLayout(this);
    // Of the 11 pixels on top, paintEvent() fills the first, which leaves 10 between line and
    // text. The side margins stay 0 to match the header.
    row->setContentsMargins(0, 11, 0, space::mdLg); // the first pixel is the hairline
    row->setSpacing(space::md);
    addColumn(row, nameBox, kNameShare);
    addColumn(row, m_attack, kAttackShare);
    addColumn(row, m_damage, kDamageShare);
}

void WeaponRowView::setLine(const WeaponLine& line)
{
    m_name->setText(line.name);
    m_note->setText(line.note);
    // Hidden rather than left blank, so the layout drops both its line and the spacing above it.
    m_note->setVisible(!line.note.isEmpty());
    m_attack->setText(line.attack);
    m_damage->setText(line.damage);
}

void WeaponRowView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(QRect(0, 0, width(), 1), tokensFor(this).border);
}

WeaponsCard::WeaponsCard(const SheetData& sheet, std::function<void()> onActions, QWidget* parent)
    : SectionCard(QStringLiteral("Attacks & weapons"), QString(), new QWidget, actionsButton(onActions),
                  parent, SectionStyle::Sheet),
      m_sheet(sheet),
      m_empty(new TextLabel(QStringLiteral("No weapons recorded yet."), TextRole::BodyMedium)),
      m_table(new QWidget)
{
    setObjectName(QStringLiteral("sheetWeapons"));
    m_empty->setColorToken(&AppTokens::mutedForeground);
    m_empty->setWordWrap(true);

    auto* head = new QHBoxLayout;
    head->setContentsMargins(0, 0, 0, 0);
    head->setSpacing(space::md);
    addColumn(head, caption(QStringLiteral("Name")), kNameShare);
    addColumn(head, caption(QStringLiteral("Attack")), kAttackShare);
    addColumn(head, caption(QStringLiteral("Damage / type")), kDamageShare);
    auto* rowList = new QVBoxLayout;
    rowList->setContentsMargins(0, 0, 0, 0);
    rowList->setSpacing(0);
    auto* tableColumn = new QVBoxLayout(m_table);
    tableColumn->setContentsMargins(0, 0, 0, 0);
    tableColumn->setSpacing(space::md);
    tableColumn->addLayout(head);
    tableColumn->addLayout(rowList);
    // An empty key ties a row to its position, so after a weapon is removed the rows behind it are
    // refilled with other weapons. Anything a row shows must therefore be set in update; make only
    // builds it, with m_table as parent from the start.
    m_rows = std::make_unique<KeyedRowList<Json, WeaponRowView>>(
        rowList, KeyedRowList<Json, WeaponRowView>::Recipe{
                     .key = {},
                     .make =
                         [this](const Json&, int) {
                             auto* row = new WeaponRowView(m_table);
                             row->setObjectName(QStringLiteral("weaponRow"));
                             return row;
                         },
                     .update = [](WeaponRowView* row, const Json& weapon) { row->setLine(lineOf(weapon)); },
                     .leave = {},
                     .same = {},
                 });

    auto* column = new QVBoxLayout(body());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_empty);
    column->addWidget(m_table);
    // Has to come last: refresh() uses m_rows, and it shows m_empty or m_table, which would open
    // as windows of their own if they had no parent yet.
    refresh();
}

// The fallbacks depend on whether a key is present, not on whether its text is empty. A row with
// only a description shows that as its note, but a row whose "notes" is an empty string shows no
// note even if it has a description. Likewise "Weapon" stands in only for a missing name.
WeaponLine WeaponsCard::lineOf(const Json& row)
{
    WeaponLine line;
    const Json& name = sheet::at(row, "name");
    line.name = dash(row.contains("name") ? sheet::readText(name) : QStringLiteral("Weapon"));
    const Json& note = row.contains("notes") ? sheet::at(row, "notes") : sheet::at(row, "description");
    line.note = sheet::readText(note).trimmed();
    line.attack = cellValue(row, "attack");
    line.damage = cellValue(row, "damage");
    return line;
}

void WeaponsCard::refresh()
{
    // One copy of the list drives both the rows and the visibility, so exactly one of the empty
    // text and the table is set visible.
    const JsonList weapons = m_sheet.weapons();
    m_rows->apply(weapons);
    m_empty->setVisible(weapons.empty());
    m_table->setVisible(!weapons.empty());
}

} // namespace rurevuru

#include "moc_weapons_card.cpp"
