/*
 * Shows a card whose header opens and closes a list of recent changes. A click released on the
 * header reaches toggle, which flips the state, swaps the chevron and, when opening, lets fillBody
 * pass the front of the sheet's log to the keyed list. That list builds its rows through makeEntry
 * and has a fixed text as its empty state. The sheet is held by reference, so it must outlive the
 * widget.
 */
#include "features/characters/sheet/edit/changelog_edit.h"

#include "data/json/json_util.h"
#include "data/sheet/sheet_data.h"
#include "theme/app_theme.h"
#include "theme/icon_view.h"
#include "theme/muted_text.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"
#include "widgets/hairline.h"
#include "widgets/rounded_outline.h"

#include <QBoxLayout>
#include <QMouseEvent>
#include <QPainter>

namespace rurevuru {

using json::member;
using json::stringOr;

namespace {

constexpr int kRadius = 14;

// The header is one tap target across the card.
class ChangelogHeader : public QWidget
{
public:
    explicit ChangelogHeader(std::function<void()> onTap) : m_onTap(std::move(onTap))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // Qt sends the release to the widget that took the press even when the pointer has left
        // it, so the position is checked: pressing, dragging off and letting go does nothing.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
};

QWidget* makeEntry(const Json& entry)
{
    auto* block = new QWidget;
    block->setObjectName(QStringLiteral("changelogEntry"));
    auto* lines = new QVBoxLayout(block);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(space::xxs);
    auto* summary = new TextLabel(stringOr(member(entry, "summary")), TextRole::BodyMedium);
    QFont bold = AppTheme::textFont(TextRole::BodyMedium);
    bold.setWeight(QFont::DemiBold);
    summary->setTextFont(bold);
    summary->setWordWrap(true);
    lines->addWidget(summary);
    const QString details = stringOr(member(entry, "details"));
    // Only the test uses the trimmed text; the details are shown as stored. Without it, details
    // made of blanks would leave an empty line and its spacing between summary and time.
    if (!details.trimmed().isEmpty())
        lines->addWidget(mutedText(details, TypeRole::Detail));
    lines->addWidget(mutedText(stringOr(member(entry, "at")), TypeRole::Caption));
    return block;
}

} // namespace

ChangelogEdit::ChangelogEdit(SheetData& sheet, QWidget* parent)
    : QWidget(parent), m_sheet(sheet), m_header(new ChangelogHeader([this] { toggle(); })),
      m_chevron(new IconView(IconId("chevron-right"), 16, &AppTokens::mutedForeground)),
      m_divider(new Hairline), m_body(new QWidget)
{
    m_header->setObjectName(QStringLiteral("changelogHeader"));
    auto* headerRow = new QHBoxLayout(m_header);
    headerRow->setContentsMargins(space::xl, space::lgXl, space::xl, space::lgXl);
    headerRow->setSpacing(space::md);
    // Aligned to the top so the chevron stays beside the title when the subtitle wraps onto more
    // lines.
    headerRow->addWidget(m_chevron, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(space::xs);
    auto* title = new TextLabel(QStringLiteral("Change log"), TextRole::TitleMedium);
    QFont titleFont = AppTheme::textFont(TextRole::TitleMedium);
    titleFont.setWeight(QFont::DemiBold);
    title->setTextFont(titleFont);
    texts->addWidget(title);
    auto* subtitle = new TextLabel(
        QStringLiteral("Recent edits to this character sheet. Open an entry to see what changed."),
        TextRole::BodySmall);
    subtitle->setColorToken(&AppTokens::mutedForeground);
    subtitle->setWordWrap(true);
    texts->addWidget(subtitle);
    headerRow->addLayout(texts, 1);

    m_body->setObjectName(QStringLiteral("changelogBody"));
    auto* entries = new QVBoxLayout(m_body);
    entries->setContentsMargins(space::xl, space::xl, space::xl, space::xl);
    entries->setSpacing(space::mdLg);
    auto* empty = mutedText(QStringLiteral("No changes recorded yet."), TypeRole::Body);
    entries->addWidget(empty);
    // With no key, a row is matched by its position. The recipe gives no update or same function
    // either, so make is the one place that decides how an entry looks.
    m_entries = std::make_unique<KeyedRowList<Json>>(
        entries,
        KeyedRowList<Json>::Recipe{.key = {},
                                   .make = [](const Json& entry, int) { return makeEntry(entry); },
                                   .update = {},
                                   .leave = {},
                                   .same = {}},
        1);
    m_entries->setEmptyState(empty);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_header);
    column->addWidget(m_divider);
    column->addWidget(m_body);
    // Both start hidden to match m_expanded being false; no entry is read from the sheet until the
    // first opening.
    m_divider->hide();
    m_body->hide();
    // resizeEvent uses this pointer without a check, so it has to be set before the widget gets
    // its first size.
    m_outline = new RoundedOutline(kRadius, &AppTokens::border, this);
}

void ChangelogEdit::toggle()
{
    m_expanded = !m_expanded;
    m_chevron->setIcon(IconId(m_expanded ? "chevron-down" : "chevron-right"));
    // Filled before the body is shown, so it appears with the current entries. Closing leaves the
    // rows in place, hidden, until the next opening replaces them.
    if (m_expanded)
        fillBody();
    m_divider->setVisible(m_expanded);
    m_body->setVisible(m_expanded);
}

// Read afresh at each opening, so entries added meanwhile show.
void ChangelogEdit::fillBody()
{
    // A copy, so cutting it short leaves the sheet's own log whole. The size test matters because
    // resize also grows a list: 35 entries become 20, but 12 must stay 12 and not be padded with
    // null entries.
    JsonList entries = m_sheet.changelog();
    if (entries.size() > std::size_t(kShown))
        entries.resize(std::size_t(kShown));
    m_entries->apply(entries);
}

void ChangelogEdit::paintEvent(QPaintEvent*)
{
    paintRoundedSurface(this, kRadius, tokensFor(this).card);
}

void ChangelogEdit::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_outline->cover();
}

} // namespace rurevuru

#include "moc_changelog_edit.cpp"
