/*
 * Shows a collapsible list of change entries under a clickable header. The header toggles
 * setExpanded, which shows or hides the body and then calls refresh to bring the rows in line with
 * the sheet. Rows are built only while the card is open, so a collapsed card does no work on
 * refresh and catches up when it opens. m_shown holds the label pairs in the same order as the row
 * layouts in m_rows, and both must change together.
 */
#include "features/characters/changelog_card.h"

#include "data/sheet/sheet_data.h"
#include "theme/icon_view.h"
#include "theme/icons.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"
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
    // QAbstractButton leaves painting abstract; the labels and chevron inside draw all there is to
    // see.
    void paintEvent(QPaintEvent*) override {}
};

class Divider : public QWidget
{
public:
    Divider() { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), tokensFor(this).border); }
};

} // namespace

ChangelogCard::ChangelogCard(const SheetData& sheet, QWidget* parent)
    : QWidget(parent), m_sheet(sheet), m_chevron(new IconView(IconId(IconName::chevronRight), 16)),
      m_divider(new Divider), m_body(new QWidget), m_rows(new QVBoxLayout),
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
    // Mouse events pass through these children, so a click on the text or chevron reaches the
    // header button.
    for (QWidget* child :
         {static_cast<QWidget*>(title), static_cast<QWidget*>(subtitle), static_cast<QWidget*>(m_chevron)})
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    headerRow->addLayout(texts, 1);
    headerRow->addWidget(m_chevron, 0, Qt::AlignVCenter);
    connect(header, &QAbstractButton::clicked, this, [this] { setExpanded(!m_expanded); });

    auto* bodyColumn = new QVBoxLayout(m_body);
    bodyColumn->setContentsMargins(space::xl, space::xl, space::xl, space::sm);
    bodyColumn->setSpacing(0);
    m_empty->setColorToken(&AppTokens::mutedForeground);
    bodyColumn->addWidget(m_empty);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(space::mdLg);
    bodyColumn->addLayout(m_rows);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(header);
    column->addWidget(m_divider);
    column->addWidget(m_body);
    // Created after the other children, so it stacks above them.
    m_outline = new RoundedOutline(kRadius, &AppTokens::border, this);
    // Sets the chevron and hides divider and body, which needs every member above to exist
    // already.
    setExpanded(false);
}

// Keeps the first ten characters, the length of a yyyy-mm-dd date; shorter text, empty included,
// comes back whole.
QString ChangelogCard::dateOf(const Json& entry)
{
    const QString at = sheet::readText(sheet::at(entry, "at"));
    return at.size() >= 10 ? at.left(10) : at;
}

// m_expanded has to be set before refresh runs, because refresh returns at once while the card is
// collapsed.
void ChangelogCard::setExpanded(bool expanded)
{
    m_expanded = expanded;
    m_chevron->setIcon(IconId(expanded ? IconName::chevronDown : IconName::chevronRight));
    m_divider->setVisible(expanded);
    m_body->setVisible(expanded);
    refresh();
}

// Reuses existing rows: going from five entries to three drops the last two rows and rewrites the
// other three, while going back up appends new ones.
void ChangelogCard::refresh()
{
    if (!m_expanded)
        return;
    const JsonList entries = m_sheet.changelog();
    // Takes at most kShown entries, counted from the start of the list.
    const qsizetype count = std::min<qsizetype>(qsizetype(entries.size()), kShown);
    while (m_shown.size() > count) {
        // Rows go from the end, so the last pair in m_shown matches the last layout item. The row
        // layout doesn't own its labels, so they are deleted separately; the item is the layout
        // itself, so deleting the layout frees both.
        QLayoutItem* item = m_rows->takeAt(int(m_shown.size()) - 1);
        delete item->layout();
        delete m_shown.last().first;
        delete m_shown.last().second;
        m_shown.removeLast();
    }
    while (m_shown.size() < count) {
        auto* row = new QHBoxLayout;
        row->setSpacing(space::lg);
        auto* summary = new TextLabel(QString(), TextRole::BodyMedium);
        summary->setTextFont(roleFont(TypeRole::Strong));
        // The summary takes the spare width and wraps, while the date stays level with its first
        // line.
        summary->setWordWrap(true);
        auto* date = new TextLabel(QString(), TextRole::BodySmall);
        date->setTextFont(roleFont(TypeRole::Caption));
        date->setColorToken(&AppTokens::mutedForeground);
        row->addWidget(summary, 1, Qt::AlignTop);
        row->addWidget(date, 0, Qt::AlignTop);
        m_rows->addLayout(row);
        m_shown.append(qMakePair(summary, date));
    }
    // Every row is rewritten, kept ones too, since an entry may now sit at a different position.
    for (qsizetype i = 0; i < count; ++i) {
        const Json& entry = entries.at(std::size_t(i));
        m_shown.at(i).first->setText(sheet::readText(sheet::at(entry, "summary")));
        m_shown.at(i).second->setText(dateOf(entry));
    }
    m_empty->setVisible(count == 0);
}

// Gives summary and date as displayed, and nothing while collapsed, even though rows built earlier
// still exist.
QList<QPair<QString, QString>> ChangelogCard::rows() const
{
    QList<QPair<QString, QString>> result;
    if (!m_expanded)
        return result;
    for (const auto& [summary, date] : m_shown)
        result.append(qMakePair(summary->text(), date->text()));
    return result;
}

void ChangelogCard::paintEvent(QPaintEvent*)
{
    paintRoundedSurface(this, kRadius, tokensFor(this).card);
}

void ChangelogCard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The outline is in no layout, so it has to be refitted on each resize.
    m_outline->cover();
}

} // namespace rurevuru

#include "moc_changelog_card.cpp"
