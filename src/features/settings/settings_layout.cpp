#include "features/settings/settings_layout.h"

#include "features/settings/language_names_warmup.h"
#include "features/settings/settings_pages.h"
#include "features/settings/settings_panel_parts.h"
#include "features/settings/settings_sections.h"
#include "features/settings/settings_toc.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "widgets/page_header.h"
#include "widgets/page_scroll_bar.h"
#include "widgets/tab_chain.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace rurevuru {

namespace {

QScrollArea* scrollArea(QWidget* content, const QString& name)
{
    auto* area = new QScrollArea;
    area->setObjectName(name);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    usePageScrollBars(area);
    area->setWidget(content);
    content->setAutoFillBackground(false);
    return area;
}

// Puts the controls of `piece` right after `last` in Tab's order, as chainTabStops does, with
// the piece itself just before them: whatever walks the chain from a panel to its controls
// (the panel's own code, its tests) finds them right after it.
QWidget* chainPiece(QWidget* last, QWidget* piece)
{
    const Qt::FocusPolicy policy = piece->focusPolicy();
    piece->setFocusPolicy(Qt::TabFocus);
    QWidget* end = chainTabStops(last, piece);
    piece->setFocusPolicy(policy);
    return end == piece ? last : end;
}

} // namespace

SettingsLayout::SettingsLayout(StateContainer& container, const QString& section, QWidget* parent)
    : QWidget(parent), m_container(container), m_section(section),
      m_header(new PageHeader(settingsSectionById(section).description)), m_body(new QWidget),
      m_bodyRow(new QHBoxLayout(m_body)), m_toc(new SettingsToc(section))
{
    setObjectName(QStringLiteral("settings-layout"));
    m_header->setObjectName(QStringLiteral("settings-page-header"));
    m_body->setObjectName(QStringLiteral("settings-body"));
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(space::xl, space::xl, space::xl, space::xl);
    page->setSpacing(space::xl);
    page->addWidget(m_header);
    page->addWidget(m_body, 1);

    auto* tocHolder = new QWidget;
    m_tocColumn = new QVBoxLayout(tocHolder);
    m_tocColumn->setContentsMargins(0, 0, 0, 0);
    m_tocColumn->addWidget(m_toc);
    m_tocColumn->addStretch(1);
    m_tocScroll = scrollArea(tocHolder, QStringLiteral("settings-toc-scroll"));
    m_tocScroll->setFixedWidth(kTocWidth);

    auto* panelHolder = new QWidget;
    panelHolder->setObjectName(QStringLiteral("settings-panels"));
    // What a panel draws stays where it was when the column grows or shrinks at its end:
    // only what the change uncovers is painted, not the whole screen of panels again.
    panelHolder->setAttribute(Qt::WA_StaticContents);
    m_panelColumn = new QVBoxLayout(panelHolder);
    m_panelColumn->setContentsMargins(0, 0, 0, 0);
    m_panelColumn->setSpacing(space::xl);
    // The column grows to hold its panels before it places them: a panel that grew was
    // otherwise squeezed into the column's old height first and laid out and painted again a
    // turn later, once the scroll area had made room.
    m_panelColumn->setSizeConstraint(QLayout::SetMinimumSize);
    m_panelColumn->addStretch(1);
    m_panelScroll = scrollArea(panelHolder, QStringLiteral("settings-panel-scroll"));

    m_bodyRow->setContentsMargins(0, 0, 0, 0);
    m_bodyRow->setSpacing(space::xl);
    m_bodyRow->addWidget(m_tocScroll, 0, Qt::AlignTop);
    m_bodyRow->setAlignment(m_tocScroll, Qt::Alignment());
    m_bodyRow->addWidget(m_panelScroll, 1);
    m_body->installEventFilter(this);

    // Made, styled, laid out and painted with the frame in one go, the panel made each of
    // those turns last longer than a frame: it comes once the frame is on screen.
    m_step = Step::waitForPaint;
    // Done long before a user reaches the language section, as a rule.
    warmLanguageNames();
}

SettingsLayout::~SettingsLayout() = default;

QList<QWidget*> SettingsLayout::panels() const
{
    QList<QWidget*> shown;
    for (const QPointer<QWidget>& panel : m_panels)
        if (panel)
            shown.append(panel);
    return shown;
}

void SettingsLayout::showSection(const QString& section)
{
    m_section = section;
    m_header->setDescription(settingsSectionById(section).description);
    m_toc->setCurrent(section);
    dropMade();
    if (m_step == Step::waitForPaint)
        return;
    // The panel shown stays until the new one is ready to take its place, so the column is
    // drawn once, with the new panel laid out.
    m_step = Step::make;
    m_panelMade = false;
    runStep();
}

void SettingsLayout::dropPanels()
{
    dropMade();
    dropShown();
    // The page is out of sight: what it held goes once control is back in the loop (a
    // panel's own button may have led here).
    awaitPaintOf(nullptr);
    for (const QPointer<QWidget>& old : std::exchange(m_dropped, {}))
        if (old)
            old->deleteLater();
    m_panelMade = false;
    m_step = Step::waitForPaint;
    m_panelScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void SettingsLayout::dropShown()
{
    // Deleting a panel of many rows (each control's styles and connections let go) took a
    // third of the turn that shows and paints the next one: hidden and out of the column
    // now, it is deleted in a turn of its own once the next one has painted.
    for (const QPointer<QWidget>& old : m_panels + m_parts) {
        if (!old)
            continue;
        old->hide();
        m_panelColumn->removeWidget(old);
        m_dropped.append(old);
    }
    m_panels.clear();
    m_parts.clear();
}

void SettingsLayout::deleteDroppedOncePainted(QWidget* shown)
{
    if (m_dropped.isEmpty())
        return;
    if (shown == nullptr) {
        deleteDropped();
        return;
    }
    // In the turn after the one that paints what showed: a panel may make more of itself two
    // turns after its first paint (the export page's JSON card), and the deletion must not
    // join that turn.
    awaitPaintOf(shown);
}

void SettingsLayout::awaitPaintOf(QWidget* shown)
{
    if (m_paintAwaited)
        m_paintAwaited->removeEventFilter(this);
    m_paintAwaited = shown;
    if (shown != nullptr)
        shown->installEventFilter(this);
}

void SettingsLayout::deleteDropped()
{
    // Deleted where they are, hidden in the column: taken out of it first, each would be
    // styled again, whole, as a window of its own. A child widget going has its parent
    // repaint the place it stood, shown or not: with no size left, it stands nowhere.
    awaitPaintOf(nullptr);
    for (const QPointer<QWidget>& old : std::exchange(m_dropped, {})) {
        if (!old)
            continue;
        old->setGeometry(QRect());
        delete old.data();
    }
}

void SettingsLayout::dropMade()
{
    for (const QPointer<QWidget>& made : std::as_const(m_made)) {
        if (!made)
            continue;
        m_panelColumn->removeWidget(made);
        made->deleteLater();
    }
    m_made.clear();
}

void SettingsLayout::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    if (m_step == Step::waitForPaint) {
        m_step = Step::make;
        nextStep();
    }
}

void SettingsLayout::nextStep(int turns)
{
    if (m_stepQueued)
        return;
    m_stepQueued = true;
    QTimer::singleShot(0, this, [this, turns] {
        m_stepQueued = false;
        if (turns > 1)
            nextStep(turns - 1);
        else
            runStep();
    });
}

void SettingsLayout::runStep()
{
    switch (m_step) {
    case Step::idle:
    case Step::waitForPaint:
        return;
    case Step::make:
        // The language names are laid out on a worker first (rarely still under way here).
        if (!m_panelMade && m_section == QLatin1String("language") && !languageNamesWarm()) {
            nextStep();
            return;
        }
        if (m_panelMade)
            makePart();
        else
            makePanel();
        return;
    case Step::style:
        // Qt styled what was made as this turn began; measuring a text shapes it, and each
        // text keeps its measure, so the turn that shows it only places it.
        for (const QPointer<QWidget>& made : std::as_const(m_made)) {
            if (made)
                layOutHidden(made);
        }
        m_step = Step::show;
        nextStep();
        return;
    case Step::show:
        showMade();
        return;
    }
}

void SettingsLayout::layOutHidden(QWidget* made)
{
    made->ensurePolished();
    for (TextLabel* label : made->findChildren<TextLabel*>())
        label->sizeHint();
    // Laid out at the width it will have while hidden, its texts broken there: the turn that
    // shows it then only places it, at the size it already has. A part inside its panel gets
    // the room its holder's column leaves.
    QWidget* holder = made->parentWidget();
    QLayout* holderLayout = holder != nullptr ? holder->layout() : nullptr;
    int width = m_panelColumn->parentWidget()->width();
    if (holderLayout != nullptr && holder != m_panelColumn->parentWidget()) {
        width = holderLayout->contentsRect().width();
        // Aligned to one side, it keeps its own width.
        const int at = holderLayout->indexOf(made);
        if (at >= 0 && (holderLayout->itemAt(at)->alignment() & Qt::AlignHorizontal_Mask))
            width = qMin(width, made->sizeHint().width());
    }
    if (width <= 0 || made->layout() == nullptr)
        return;
    made->resize(width, made->hasHeightForWidth() ? made->heightForWidth(width) : made->sizeHint().height());
    made->layout()->activate();
}

void SettingsLayout::makePanel()
{
    m_panelMade = true;
    const int first = m_panelColumn->indexOf(m_toc) + 1 + int(m_panels.size());
    // Made inside their column: a panel made on its own and moved in afterwards would be
    // styled twice, once as a window and again in the page.
    QWidget* column = m_panelColumn->parentWidget();
    // Widgets made after the frame joined the window (the trail above the page, other pages)
    // come before the panel in its focus chain: Tab goes from the frame into the panel, as
    // when the panel was made with it.
    const std::vector<QWidget*> frameStops = tabStopsWithin(m_body);
    QWidget* last = frameStops.empty() ? nullptr : frameStops.back();
    for (const SettingsPanel& panel : settingsPanelsFor(m_section)) {
        if (!panel.make)
            continue;
        QWidget* made = panel.make(m_container, column);
        made->setObjectName(panel.name);
        made->hide();
        m_panelColumn->insertWidget(first + int(m_made.size()), made);
        m_made.append(made);
        last = chainPiece(last, made);
    }
    m_lastStop = last;
    m_madeIsPart = false;
    m_step = Step::style;
    nextStep();
}

void SettingsLayout::makePart()
{
    auto* parts = m_panels.isEmpty() ? nullptr : dynamic_cast<SettingsPanelParts*>(m_panels.last().data());
    QWidget* part = parts != nullptr ? parts->makeNextPart() : nullptr;
    if (part == nullptr) {
        m_step = Step::idle;
        settlePageScrollBar(m_panelScroll);
        // The panel is whole and this turn has nothing else to do.
        deleteDropped();
        return;
    }
    part->hide();
    if (parts->placesPartsInside()) {
        parts->placePart(part);
    } else {
        // Below the panel and the parts before it, in the column, which grows before it places
        // them and keeps what it drew: a panel growing as a part joins it was drawn again whole.
        QWidget* above = m_parts.isEmpty() ? m_panels.last().data() : m_parts.last().data();
        m_panelColumn->insertWidget(m_panelColumn->indexOf(above) + 1, part);
        // Widgets made after the panel joined the window go to the end of its focus chain: Tab
        // goes on from the panel's last control into the part instead.
        m_lastStop = chainPiece(m_lastStop, part);
    }
    m_made = {part};
    m_madeIsPart = true;
    m_step = Step::style;
    nextStep();
}

void SettingsLayout::showMade()
{
    if (m_madeIsPart) {
        m_parts += m_made;
    } else {
        dropShown();
        m_panels = m_made;
        m_panelScroll->verticalScrollBar()->setValue(0);
        // The cards still to come below the panel may make the column taller than the window:
        // the bar is there from the panel's first frame, so their coming never narrows what is
        // on screen. Parts inside a panel mostly finish what its first screen shows, and a
        // panel that then fits would lose the bar, and widen, once whole.
        auto* parts =
            dynamic_cast<SettingsPanelParts*>(m_panels.isEmpty() ? nullptr : m_panels.last().data());
        const bool cardsBelow = parts != nullptr && !parts->placesPartsInside();
        m_panelScroll->setVerticalScrollBarPolicy(cardsBelow ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
    }
    for (const QPointer<QWidget>& made : std::as_const(m_made))
        if (made)
            made->show();
    m_made.clear();
    // Laid out to the end now, the column is drawn once, as it settles, rather than once half
    // laid out and again: laying it out later asks for more passes, each posted behind the
    // window's pending repaint.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // Every widget shown asks to be drawn in an event of its own, also queued behind the
    // repaint: taken now, they join it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
    m_step = hasParts() ? Step::make : Step::idle;
    // The turn after this one paints what showed; the next part is made in the one after,
    // and the panel left for this one deleted once the last part came.
    if (m_step == Step::make)
        nextStep(2);
    else
        deleteDroppedOncePainted(m_panels.isEmpty() ? nullptr : m_panels.first().data());
}

bool SettingsLayout::hasParts() const
{
    return !m_panels.isEmpty() && dynamic_cast<SettingsPanelParts*>(m_panels.last().data()) != nullptr;
}

bool SettingsLayout::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_paintAwaited && event->type() == QEvent::Paint) {
        awaitPaintOf(nullptr);
        QTimer::singleShot(0, this, &SettingsLayout::deleteDropped);
    }
    if (watched == m_body && event->type() == QEvent::Resize)
        arrange(m_body->width());
    return QWidget::eventFilter(watched, event);
}

void SettingsLayout::arrange(int bodyWidth)
{
    const bool sideBySide = bodyWidth >= kSideBySideMinWidth;
    if (sideBySide == m_sideBySide && m_toc->parentWidget() != nullptr)
        return;
    m_sideBySide = sideBySide;
    // Only the contents move between the two arrangements: the panels, which may hold
    // focus and typed text, stay where they are.
    if (sideBySide) {
        m_panelColumn->removeWidget(m_toc);
        m_tocColumn->insertWidget(0, m_toc);
        m_tocScroll->show();
        m_bodyRow->setSpacing(space::xl);
    } else {
        m_tocColumn->removeWidget(m_toc);
        m_panelColumn->insertWidget(0, m_toc);
        m_tocScroll->hide();
        m_bodyRow->setSpacing(0);
    }
    m_toc->show();
}

} // namespace rurevuru

#include "moc_settings_layout.cpp"
