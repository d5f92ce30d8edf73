/*
 * Shows the sheet's change log in a card that opens and closes from its header. A click flips the
 * expanded flag through setExpanded, which shows or hides the divider and the body and then calls
 * refresh. Since refresh does nothing while the card is closed, it is the opening that first reads
 * the log. Rows are managed by a keyed row list, whose update step and the rows accessor both find
 * a row's two labels by position.
 */
#include "features/characters/sheet/view/changelog_card.h"

#include "data/sheet/sheet_data.h"
#include "theme/icon_view.h"
#include "theme/icons.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"
#include "widgets/hairline.h"
#include "widgets/rounded_outline.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QPainter>

namespace rurevuru {
namespace {

constexpr int kRadius = 14;

// The whole header row is the tap target.
class HeaderButton : public QAbstractButton
{
public:
    HeaderButton() { setCursor(Qt::PointingHandCursor); }

protected:
    // QAbstractButton leaves paintEvent pure virtual, so it must be defined; the body is empty
    // because the child labels and the chevron are all there is to see.
    void paintEvent(QPaintEvent*) override {}
};

// One entry: the summary, and the date on its right.
QWidget* makeRow()
{
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(space::lg);
    auto* summary = new TextLabel(QString(), TextRole::BodyMedium);
    summary->setTextFont(roleFont(TypeRole::Strong));
    summary->setWordWrap(true);
    auto* date = new TextLabel(QString(), TextRole::BodySmall);
    date->setTextFont(roleFont(TypeRole::Caption));
    date->setColorToken(&AppTokens::mutedForeground);
    // The summary has to go in before the date: the layout makes them children of the row in this
    // order, and both the update step and rows() take label 0 as the summary and label 1 as the
    // date.
    line->addWidget(summary, 1, Qt::AlignTop);
    line->addWidget(date, 0, Qt::AlignTop);
    return row;
}

} // namespace

ChangelogCard::ChangelogCard(const SheetData& sheet, QWidget* parent)
    : QWidget(parent), m_sheet(sheet), m_chevron(new IconView(IconId(IconName::chevronRight), 16)),
      m_divider(new Hairline), m_body(new QWidget),
      m_empty(new TextLabel(QStringLiteral("No changes recorded yet."), TextRole::BodyMedium))
{
    setObjectName(QStringLiteral("sheetChangelog"));
    auto* header = new HeaderButton;
    header->setObjectName(QStringLiteral("changelogHeader"));
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(space::xl, space::lgXl, space::xl, space::lgXl);
    headerRow->setSpacing(space::lg);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(space::xs);
    auto* title = new TextLabel(QStringLiteral("Change log"), TextRole::TitleMedium);
    QFont titleFont = AppTheme::textFont(TextRole::TitleMedium);
    titleFont.setWeight(QFont::DemiBold);
    title->setTextFont(titleFont);
    auto* subtitle = new TextLabel(QStringLiteral("Recent edits and rest activity."), TextRole::BodySmall);
    subtitle->setColorToken(&AppTokens::mutedForeground);
    texts->addWidget(title);
    texts->addWidget(subtitle);
    m_chevron->setColorToken(&AppTokens::mutedForeground);
    // These widgets lie on top of the button. Letting mouse events pass through them makes a click
    // on the title or the chevron count as a click on the header.
    for (QWidget* child :
         {static_cast<QWidget*>(title), static_cast<QWidget*>(subtitle), static_cast<QWidget*>(m_chevron)})
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    headerRow->addLayout(texts, 1);
    headerRow->addWidget(m_chevron, 0, Qt::AlignVCenter);
    connect(header, &QAbstractButton::clicked, this, [this] { setExpanded(!m_expanded); });

    auto* bodyColumn = new QVBoxLayout(m_body);
    bodyColumn->setContentsMargins(space::xl, space::xl, space::xl, space::xl);
    bodyColumn->setSpacing(0);
    m_empty->setColorToken(&AppTokens::mutedForeground);
    bodyColumn->addWidget(m_empty);
    auto* rows = new QVBoxLayout;
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(space::mdLg);
    bodyColumn->addLayout(rows);
    m_rows = std::make_unique<KeyedRowList<Json>>(
        rows, KeyedRowList<Json>::Recipe{
                  .key = {},
                  .make = [](const Json&, int) { return makeRow(); },
                  .update =
                      [](QWidget* row, const Json& entry) {
                          // Relies on makeRow giving the row exactly two direct TextLabel
                          // children, summary first.
                          const auto labels = row->findChildren<TextLabel*>(Qt::FindDirectChildrenOnly);
                          labels.at(0)->setText(sheet::readText(sheet::at(entry, "summary")));
                          labels.at(1)->setText(dateOf(entry));
                      },
                  .leave = {},
                  .same = {},
              });
    m_rows->setEmptyState(m_empty);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(header);
    column->addWidget(m_divider);
    column->addWidget(m_body);
    // Created after the header, divider and body were added, so it stacks above them. It is not in
    // the column layout, which is why resizeEvent has to fit it to the card.
    m_outline = new RoundedOutline(kRadius, &AppTokens::border, this);
    // The flag is already false, but this call also hides the divider and the body and sets the
    // matching chevron. Its refresh returns at once, so building the card does not read the log.
    setExpanded(false);
}

QString ChangelogCard::dateOf(const Json& entry)
{
    const QString at = sheet::readText(sheet::at(entry, "at"));
    // Only the length decides: "2031-04-09T18:30:00Z" becomes "2031-04-09", while a shorter text
    // such as "today" is kept whole.
    return at.size() >= 10 ? at.left(10) : at;
}

void ChangelogCard::setExpanded(bool expanded)
{
    // Must be set before the refresh below, which tests it to decide whether there is anything to
    // fill.
    m_expanded = expanded;
    m_chevron->setIcon(IconId(expanded ? IconName::chevronDown : IconName::chevronRight));
    m_divider->setVisible(expanded);
    m_body->setVisible(expanded);
    refresh();
}

void ChangelogCard::refresh()
{
    if (!m_expanded)
        return;
    JsonList entries = m_sheet.changelog();
    // Cuts the local list, not the sheet: 35 entries become the first 20, and 12 stay 12. Without
    // the test, resize would pad a shorter list with blank entries, each shown as a row.
    if (entries.size() > std::size_t(kShown))
        entries.resize(std::size_t(kShown));
    m_rows->apply(entries);
}

QList<QPair<QString, QString>> ChangelogCard::rows() const
{
    QList<QPair<QString, QString>> result;
    // Rows built during an earlier opening may still exist while the card is closed; they are not
    // on screen, so they are not reported.
    if (!m_expanded)
        return result;
    for (const QWidget* row : m_rows->rows()) {
        const auto labels = row->findChildren<TextLabel*>(Qt::FindDirectChildrenOnly);
        result.append(qMakePair(labels.at(0)->text(), labels.at(1)->text()));
    }
    return result;
}

void ChangelogCard::paintEvent(QPaintEvent*)
{
    paintRoundedSurface(this, kRadius, tokensFor(this).card);
}

void ChangelogCard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_outline->cover();
}

} // namespace rurevuru

#include "moc_changelog_card.cpp"
