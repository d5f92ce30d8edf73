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
#include "widgets/toc_link.h"

#include <QBoxLayout>
#include <QEasingCurve>
#include <QEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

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
    : QWidget(parent), m_container(container), m_row(new QBoxLayout(QBoxLayout::TopToBottom, this))
{
    setObjectName(QStringLiteral("docsGuideView"));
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
    m_content = new QVBoxLayout(content);
    m_content->setContentsMargins(0, 0, 0, 0);
    m_content->setSpacing(space::xl);
    if (leading) {
        m_content->addWidget(leading->card);
        m_cards.insert(leading->item.id, leading->card);
    }
    for (const DocsGuideSection& section : docsGuideSections()) {
        auto* card = new DocsGuideSectionCard(section, container, go);
        m_content->addWidget(card);
        m_cards.insert(section.id, card);
    }
    m_row->addWidget(content, 1);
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

bool DocsGuideView::eventFilter(QObject* watched, QEvent* event)
{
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

void DocsGuideView::jump(const QString& id)
{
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
