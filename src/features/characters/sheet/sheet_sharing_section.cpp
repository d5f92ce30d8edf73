/*
 * Builds the sharing card and keeps its rows in step with the list the screen passes in. setShares
 * turns each entry into a keyed ShownShare and applies the list to a KeyedRowList, which calls
 * back into makeRow for the widgets. Clicks go out through the two callbacks and leave the rows
 * alone, so a removed share disappears only once setShares is called with a list that lacks it.
 */
#include "features/characters/sheet/sheet_sharing_section.h"

#include "theme/button_style.h"
#include "theme/icons.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"
#include "widgets/app_button.h"
#include "widgets/keyed_row_list.h"
#include "widgets/page_helpers.h"
#include "widgets/section_card.h"

#include <QBoxLayout>
#include <QHash>
#include <QPushButton>

namespace rurevuru {
namespace {

// A share as shown; two shares to the same player are told apart by how many came before.
struct ShownShare
{
    // Identifies the row within one list; the player's uuid alone would not do, since it can occur
    // twice.
    QString key;
    SheetShareEntry entry;
    bool operator==(const ShownShare&) const = default;
};

QPushButton* shareButton()
{
    auto* button =
        appButton(QStringLiteral("Share with player"), {.size = ButtonSize::Small,
                                                        .icon = IconId("share-2"),
                                                        .iconSize = 14,
                                                        .name = QStringLiteral("sheetShareButton")});
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return button;
}

} // namespace

// Wraps the row list so that the header needs neither the KeyedRowList template nor ShownShare.
struct SheetSharingSection::Rows
{
    Rows(QVBoxLayout* column, KeyedRowList<ShownShare>::Recipe recipe) : rows(column, std::move(recipe)) {}
    KeyedRowList<ShownShare> rows;
};

SheetSharingSection::SheetSharingSection(std::function<void()> onShare,
                                         std::function<void(const SheetShareEntry&)> onRemove,
                                         QWidget* parent)
    : QWidget(parent), m_onShare(std::move(onShare)), m_onRemove(std::move(onRemove)),
      m_empty(new TextLabel(QStringLiteral("Not shared with anyone yet."), TextRole::BodyMedium)),
      m_rowsColumn(new QVBoxLayout)
{
    // Created in the body because m_rows is declared before m_rowsColumn: members are initialized
    // in declaration order, so the initializer list would pass on a pointer that is not set yet.
    m_rows = std::make_unique<Rows>(
        m_rowsColumn, KeyedRowList<ShownShare>::Recipe{
                          .key = [](const ShownShare& shown) { return shown.key; },
                          .make = [this](const ShownShare& shown, int) { return makeRow(shown.entry); },
                          .update = {},
                          .leave = {},
                          .same = {},
                      });
    m_rows->rows.setEmptyState(m_empty);

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_empty->setObjectName(QStringLiteral("sheetSharingEmpty"));
    m_empty->setColorToken(&AppTokens::mutedForeground);
    m_empty->setWordWrap(true);
    // The label and the rows' layout were created without a parent; adding them to this column
    // places them under body, which then owns them. The label sits above the rows.
    column->addWidget(m_empty);
    m_rowsColumn->setContentsMargins(0, 0, 0, 0);
    m_rowsColumn->setSpacing(space::mdLg);
    column->addLayout(m_rowsColumn);

    QPushButton* share = shareButton();
    connect(share, &QPushButton::clicked, this, [this] {
        if (m_onShare)
            m_onShare();
    });
    auto* section =
        new SectionCard(QStringLiteral("Sharing"), QStringLiteral("Players you have shared this sheet with."),
                        body, share, nullptr, SectionStyle::Sheet);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(section);
    // Starts from an empty list until the screen delivers the real one. It has to come after
    // m_rows is built, as setShares uses it unchecked.
    setShares({});
}

// Defined here, where Rows is a complete type, because the unique_ptr must be able to delete it.
SheetSharingSection::~SheetSharingSection() = default;

QWidget* SheetSharingSection::makeRow(const SheetShareEntry& entry)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("sheetShareRow"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
    auto* name = new TextLabel(entry.sharedWithUsername, TextRole::BodyMedium);
    name->setObjectName(QStringLiteral("sheetShareName"));
    QFont nameFont = AppTheme::textFont(TextRole::BodyMedium);
    nameFont.setWeight(QFont::DemiBold);
    name->setTextFont(nameFont);
    auto* access = new TextLabel(QStringLiteral(" \u00b7 ") + entry.permission + QStringLiteral(" access"),
                                 TextRole::BodyMedium);
    access->setObjectName(QStringLiteral("sheetShareAccess"));
    access->setColorToken(&AppTokens::mutedForeground);
    line->addWidget(name, 0, Qt::AlignVCenter);
    // The stretch of 1 gives the spare width to the access text, which keeps the name next to it
    // and pushes Remove to the right edge.
    line->addWidget(access, 1, Qt::AlignVCenter);
    line->addSpacing(space::lg);

    auto* remove = new QPushButton(QStringLiteral("Remove"));
    remove->setObjectName(QStringLiteral("sheetShareRemove"));
    setButtonVariant(remove, ButtonVariant::Text);
    setButtonSize(remove, ButtonSize::Small);
    remove->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The entry is captured by value: the click comes long after this call, when the referenced
    // list element may be gone.
    connect(remove, &QPushButton::clicked, this, [this, entry] {
        if (m_onRemove)
            m_onRemove(entry);
    });
    line->addWidget(remove, 0, Qt::AlignVCenter);
    return row;
}

void SheetSharingSection::setShares(const QList<SheetShareEntry>& shares)
{
    QList<ShownShare> shown;
    // Lives for one call, so the count starts again with each list and the same list yields the
    // same keys. Among shares to one player the key follows their order.
    QHash<QString, int> seen;
    for (const SheetShareEntry& entry : shares)
        shown.append({occurrenceKey(seen, entry.sharedWithUuid), entry});
    m_rows->rows.apply(shown);
}

} // namespace rurevuru

#include "moc_sheet_sharing_section.cpp"
