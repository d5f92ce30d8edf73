#include "features/docs/docs_guide_view.h"

#include "features/docs/docs_guide_section_card.h"
#include "platform/timer_source.h"
#include "state/platform.h"
#include "state/session_providers.h"
#include "state/session_seams.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "theme/box_shadow_painter.h"
#include "theme/spacing.h"
#include "theme/theme_controller.h"
#include "widgets/page_scroll_bar.h"
#include "widgets/section_card.h"
#include "widgets/tab_chain.h"
#include "widgets/toc_link.h"

#include <QApplication>
#include <QBoxLayout>
#include <QEasingCurve>
#include <QElapsedTimer>
#include <QEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpacerItem>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace rurevuru {

namespace {

constexpr std::chrono::milliseconds kJumpFrame{16};
constexpr qreal kTocRadius = 14;

// The contents' card: card fill and a hairline border, flush with the section cards beside
// or under it (no shadow to inset its box).
class TocCard : public QWidget
{
public:
    explicit TocCard(QWidget* links)
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(space::lg, space::lg, space::lg, space::lg);
        layout->addWidget(links);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const AppTokens& tokens = tokensFor(this);
        QPainter painter(this);
        paintRoundedBox(painter, QRectF(rect()), kTocRadius, tokens.card, tokens.border);
    }
};

} // namespace

DocsGuideView::DocsGuideView(StateContainer& container, std::function<void(const QString&)> go,
                             std::optional<Leading> leading, QWidget* parent)
    : QWidget(parent), m_container(container), m_go(std::move(go)),
      m_row(new QBoxLayout(QBoxLayout::TopToBottom, this))
{
    setObjectName(QStringLiteral("docsGuideView"));
    // Growing or giving up the room kept for its cards repaints only what changed.
    setAttribute(Qt::WA_StaticContents);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(space::xl);

    QList<DocsTocItem> items;
    if (leading)
        items.append(leading->item);
    items.append(docsTocItems());
    m_active = items.first().id;

    auto* links = new QWidget;
    auto* linkColumn = new QVBoxLayout(links);
    linkColumn->setContentsMargins(0, 0, 0, 0);
    linkColumn->setSpacing(space::xs);
    for (const DocsTocItem& item : items) {
        auto* link = new TocLink(item.icon, item.title, item.id == m_active);
        link->setObjectName(QStringLiteral("docsToc_") + item.id);
        connect(link, &TocLink::clicked, this, [this, id = item.id] { jump(id); });
        linkColumn->addWidget(link);
        m_links.append({item.id, link});
    }
    m_tocCard = new TocCard(links);
    m_tocCard->setObjectName(QStringLiteral("docsTocCard"));
    m_row->addWidget(m_tocCard, 0, Qt::AlignTop);

    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("docsGuideContent"));
    content->setAttribute(Qt::WA_StaticContents);
    m_content = new QVBoxLayout(content);
    m_content->setContentsMargins(0, 0, 0, 0);
    m_content->setSpacing(space::xl);
    if (leading) {
        m_content->addWidget(leading->card);
        m_cards.insert(leading->item.id, leading->card);
    }
    // At the height of its own cards: while they come, a taller contents card beside them
    // must not stretch the ones already shown.
    m_row->addWidget(content, 1, Qt::AlignTop);
    // The first card is on the first screen; the others are laid out in turns of their own
    // once the guide has painted (all of them in one turn took several frames), or at once
    // when something asks for one.
    for (QWidget* part : {static_cast<QWidget*>(m_tocCard), leading ? leading->card : nullptr}) {
        if (part == nullptr)
            continue;
        if (const std::vector<QWidget*> controls = tabStopsWithin(part); !controls.empty())
            m_lastFocusable = controls.back();
    }
    // Without a leading card the first section is the first screen, made with the guide.
    if (!leading)
        makeNextCard();
    // Room for the cards still to come, given up as each comes: a card taking room the
    // column already has lays out only itself, where one making the column taller would
    // first be laid out in the room of the cards before it, squeezing and moving every card
    // on screen before the page grows, and the whole screen would be painted again.
    m_roomLeft = kRoomPerCard * int(docsGuideSections().size() - m_nextSection);
    m_room = new QSpacerItem(0, m_roomLeft, QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_content->addItem(m_room);
    // Room left over when the last card came goes to this, not to the cards.
    m_content->addStretch(1);
    content->installEventFilter(this);
    m_jumpTimer = container.read(sessionSeamsProvider).timers().periodic();
    applyWidth();
}

DocsGuideView::~DocsGuideView()
{
    m_jumpTimer->stop();
}

QList<TocLink*> DocsGuideView::tocLinks() const
{
    QList<TocLink*> out;
    for (const auto& [id, link] : m_links)
        out.append(link);
    return out;
}

bool DocsGuideView::isSideBySide() const
{
    return m_row->direction() == QBoxLayout::LeftToRight;
}

void DocsGuideView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    QWidget* top = window();
    if (top != m_window) {
        if (m_window)
            m_window->removeEventFilter(this);
        m_window = top;
        m_window->installEventFilter(this);
    }
    applyWidth();
}

bool DocsGuideView::event(QEvent* event)
{
    // Put in its page, the guide takes the layout of its window before it is first laid out:
    // a page made out of sight is laid out before it shows.
    if (event->type() == QEvent::ParentChange)
        applyWidth();
    // Styled in a turn before its page shows (a page made out of sight), the first card
    // shapes its texts then: the turn that shows the page only breaks them into lines.
    if (event->type() == QEvent::Polish && !isVisible()) {
        if (QWidget* first = m_cards.value(docsGuideSections().first().id))
            first->heightForWidth(width());
    }
    return QWidget::event(event);
}

bool DocsGuideView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint && watched == m_content->parentWidget()) {
        watched->removeEventFilter(this);
        QTimer::singleShot(0, this, &DocsGuideView::makeMore);
    }
    if (watched == m_window && event->type() == QEvent::Resize)
        applyWidth();
    return QWidget::eventFilter(watched, event);
}

// The window's width decides, not the page's: the shell's sidebar does not change which
// layout a reader gets.
void DocsGuideView::applyWidth()
{
    const bool side = window()->width() >= kSideBySideWidth;
    if (side == isSideBySide())
        return;
    m_row->setDirection(side ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    if (side)
        m_tocCard->setFixedWidth(kTocWidth);
    else {
        m_tocCard->setMinimumWidth(0);
        m_tocCard->setMaximumWidth(QWIDGETSIZE_MAX);
    }
    m_row->setAlignment(m_tocCard, side ? Qt::AlignTop : Qt::Alignment());
}

bool DocsGuideView::complete() const
{
    return m_nextSection >= docsGuideSections().size() && m_coming == nullptr;
}

void DocsGuideView::setScrollArea(QScrollArea* scroll)
{
    m_scroll = scroll;
    // The cards still to come make the guide taller than any window: the bar is there from
    // the first frame, so their coming never narrows what is on screen.
    if (complete())
        return;
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Whatever the user reaches first, by scrolling or by Tab, is there when reached.
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, &DocsGuideView::finish);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && isAncestorOf(now))
            finish();
    });
}

bool DocsGuideView::makeNextCard()
{
    if (m_coming == nullptr && !prepareNextCard())
        return false;
    placeComing();
    return true;
}

// Made as a hidden child out of the layout; placing it styles and measures it, unless the
// steps before did.
bool DocsGuideView::prepareNextCard()
{
    const auto& sections = docsGuideSections();
    if (m_nextSection >= sections.size())
        return false;
    const DocsGuideSection& section = sections[m_nextSection++];
    auto* card = new DocsGuideSectionCard(section, m_container, m_go, m_content->parentWidget());
    m_cards.insert(section.id, card);
    m_coming = card;
    m_comingPolished = false;
    m_unshapedRows.clear();
    return true;
}

// Making, styling and measuring a card at the column's width (which shapes its texts) took
// a frame for the longer cards: each is a step of its own, and the texts are shaped a row at
// a time, so that the layout that places the card finds every height known.
bool DocsGuideView::stepComing()
{
    if (m_coming == nullptr)
        return prepareNextCard();
    if (!m_comingPolished) {
        m_coming->ensurePolished();
        m_comingPolished = true;
        auto* card = static_cast<SectionCard*>(m_coming);
        m_unshapedRows = {card->header()};
        QLayout* rows = card->body()->layout();
        for (int i = 0; i < rows->count(); ++i) {
            if (QWidget* row = rows->itemAt(i)->widget())
                m_unshapedRows.append(row);
        }
        return true;
    }
    if (!m_unshapedRows.isEmpty()) {
        shapeNextRow();
        if (m_unshapedRows.isEmpty())
            sizeComing();
        return true;
    }
    placeComing();
    return true;
}

// At the size the column gives it: shown, a card lays itself out at its own size first,
// which for a card never laid out is Qt's default, narrow enough to break every text into
// many more lines.
void DocsGuideView::sizeComing()
{
    const int width = m_content->parentWidget()->width();
    m_coming->sizeHint();
    m_coming->resize(width, m_coming->heightForWidth(width));
}

void DocsGuideView::shapeNextRow()
{
    QWidget* row = m_unshapedRows.takeFirst();
    if (row == nullptr)
        return;
    auto* card = static_cast<SectionCard*>(m_coming);
    int width = m_content->parentWidget()->width();
    if (row != card->header()) {
        const QMargins margins = card->body()->layout()->contentsMargins();
        width -= margins.left() + margins.right();
    }
    // The layouts ask a row's height at its hint's width as well as at the width it gets.
    row->sizeHint();
    if (row->hasHeightForWidth())
        row->heightForWidth(width);
}

void DocsGuideView::placeComing()
{
    QWidget* card = std::exchange(m_coming, nullptr);
    m_unshapedRows.clear();
    // Above the room kept for the cards still to come.
    m_content->insertWidget(m_content->indexOf(m_room), card);
    keepRoomFor(card);
    // A card made after the view joined its window joins the end of the window's focus
    // chain: Tab goes on to it from the last control of the guide made before.
    for (QWidget* next : tabStopsWithin(card)) {
        if (m_lastFocusable != nullptr && m_lastFocusable->window() == next->window())
            QWidget::setTabOrder(m_lastFocusable, next);
        m_lastFocusable = next;
    }
    if (isVisible())
        card->show();
}

void DocsGuideView::keepRoomFor(QWidget* card)
{
    if (m_room == nullptr)
        return;
    const int width = m_content->parentWidget()->width();
    card->ensurePolished();
    const int taken = card->heightForWidth(width) + m_content->spacing();
    m_roomLeft = std::max(0, m_roomLeft - taken);
    m_room->changeSize(0, m_roomLeft, QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_content->invalidate();
}

void DocsGuideView::makeMore()
{
    QElapsedTimer spent;
    spent.start();
    for (;;) {
        // Making a card, styling it and placing it each end the turn: the styling Qt does of
        // its own for a card made, and the layout and paint of one placed, follow in the next.
        const bool shaping = m_coming != nullptr && m_comingPolished && !m_unshapedRows.isEmpty();
        if (!stepComing()) {
            closeGuide();
            return;
        }
        if (!shaping || spent.hasExpired(kStepBudgetMs))
            break;
    }
    QTimer::singleShot(0, this, &DocsGuideView::makeMore);
}

void DocsGuideView::finish()
{
    if (complete() && m_closed)
        return;
    while (makeNextCard()) {
    }
    closeGuide();
}

void DocsGuideView::closeGuide()
{
    if (m_closed)
        return;
    m_closed = true;
    if (m_room != nullptr) {
        m_room->changeSize(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
        m_content->invalidate();
    }
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    if (m_scroll == nullptr)
        return;
    disconnect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, nullptr);
    settlePageScrollBar(m_scroll);
}

QWidget* DocsGuideView::cardOf(const QString& id)
{
    finish();
    return m_cards.value(id);
}

void DocsGuideView::jump(const QString& id)
{
    finish();
    m_active = id;
    for (const auto& [linkId, link] : m_links)
        link->setSelected(linkId == id);
    QWidget* card = m_cards.value(id);
    if (card == nullptr || m_scroll == nullptr || m_scroll->widget() == nullptr || !card->isVisible())
        return;
    QWidget* scrolled = m_scroll->widget();
    scrolled->layout()->activate();
    QScrollBar* bar = m_scroll->verticalScrollBar();
    const int top = card->mapTo(scrolled, QPoint(0, 0)).y();
    const int wanted = int(std::lround(top - kJumpAlignment * m_scroll->viewport()->height()));
    m_jumpFrom = bar->value();
    m_jumpTarget = std::clamp(wanted, bar->minimum(), bar->maximum());
    m_jumpStartMs = m_container.read(platformProvider).clock().wallMillis();
    m_jumpTimer->start(kJumpFrame, [this] { stepJump(); });
}

void DocsGuideView::stepJump()
{
    const std::int64_t elapsed = m_container.read(platformProvider).clock().wallMillis() - m_jumpStartMs;
    const double t = std::clamp(double(elapsed) / kJumpMs, 0.0, 1.0);
    const double eased = QEasingCurve(QEasingCurve::OutCubic).valueForProgress(t);
    m_scroll->verticalScrollBar()->setValue(
        int(std::lround(m_jumpFrom + (m_jumpTarget - m_jumpFrom) * eased)));
    if (t >= 1.0)
        m_jumpTimer->stop();
}

} // namespace rurevuru

#include "moc_docs_guide_view.cpp"
