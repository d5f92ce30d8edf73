/*
 * Runs the turn helper's overlay panel, which shows either a flowchart or a step-by-step guide.
 * The decisions lie in the ActionFlowDialogState it owns: tabs, chart and guide report a click,
 * the handler changes the state, and render() then brings the widgets in line with it. A new
 * handler has to keep that order, state first and render() second. open() puts the dialog in an
 * overlay layer and stores that layer, which closeDialog() needs.
 */
#include "features/characters/turn_flow/action_flow_dialog.h"

#include "features/characters/turn_flow/chart_view.h"
#include "features/characters/turn_flow/guide_step.h"
#include "features/characters/turn_flow/guild_link_line.h"
#include "features/characters/turn_flow/view_tabs.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"
#include "ui/app_navigation.h"
#include "widgets/app_button.h"
#include "widgets/app_dialog.h"
#include "widgets/hairline.h"
#include "widgets/overlay_host.h"
#include "widgets/page_scroll_bar.h"
#include "widgets/rounded_outline.h"

#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace rurevuru {

// m_state is built first because buildBody() reads weapons and spells from it. render() needs the
// tabs, chart and guide that buildBody() creates, so it comes last.
ActionFlowDialog::ActionFlowDialog(const QString& uuid, const SheetData& sheet, QWidget* parent)
    : QWidget(parent), m_state(uuid, sheet)
{
    setObjectName(QStringLiteral("actionFlowDialog"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());
    column->addWidget(new Hairline);
    column->addWidget(buildBody(), 1);
    m_outline = new RoundedOutline(kRadius, &AppTokens::border, this);
    render();
}

QWidget* ActionFlowDialog::buildHeader()
{
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(space::xxl, space::xl + space::xs, space::xxl, space::xl);
    row->setSpacing(space::xl);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(space::sm);
    auto* title = new TextLabel(QStringLiteral("Your turn"), TextRole::TitleLarge);
    title->setObjectName(QStringLiteral("actionFlowTitle"));
    title->setTextFont(roleFont(TypeRole::Heading));
    title->setColorToken(&AppTokens::cardForeground);
    texts->addWidget(title);
    m_link =
        new GuildLinkLine(QStringLiteral("Follow the combat flowchart, or walk through it one question at a "
                                         "time. Explore more options in the "),
                          QStringLiteral("Action Guild"), QStringLiteral("."));
    m_link->setObjectName(QStringLiteral("actionFlowGuildLink"));
    connect(m_link, &GuildLinkLine::activated, this, &ActionFlowDialog::openGuild);
    texts->addWidget(m_link);
    row->addLayout(texts, 1);
    auto* close = appButton(QStringLiteral("Close"));
    close->setObjectName(QStringLiteral("actionFlowClose"));
    connect(close, &QPushButton::clicked, this, &ActionFlowDialog::closeDialog);
    row->addWidget(close, 0, Qt::AlignTop);
    return header;
}

QWidget* ActionFlowDialog::buildBody()
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(space::xxl, space::xl, space::xxl, space::xxl);
    column->setSpacing(space::xl);
    m_tabs = new ViewTabs;
    connect(m_tabs, &ViewTabs::viewChosen, this, &ActionFlowDialog::setView);
    column->addWidget(m_tabs);
    // The chart gets its sheet values once, here; render() only shows or hides it. That is enough
    // because the state's copy of the sheet does not change while the dialog lives.
    m_chart = new ChartView(
        m_state.weapons(), m_state.spells(), m_state.sheet().spellAtk(), m_state.sheet().spellDc(),
        [this](const QString& step, const std::optional<QString>& pick) { openGuideAt(step, pick); });
    column->addWidget(m_chart);
    // Both callbacks lead to showStep() while the guide is still handling the click. The state has
    // taken what it needs from the choice or button by then, and neither reference is used after
    // render().
    m_guide = new GuideStep(
        [this](const WalkChoice& choice) {
            m_state.choose(choice);
            render();
        },
        [this](const WalkButton& button) {
            m_state.press(button);
            render();
        });
    column->addWidget(m_guide);
    // Takes up spare height, so a short guide step stays at the top.
    column->addStretch(1);
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("actionFlowScroll"));
    usePageScrollBars(scroll);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    // Must follow setWidget(), which turns background filling on for the content. Left on, it
    // would cover the card surface that paintEvent() draws.
    content->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    return scroll;
}

ActionFlowDialog* ActionFlowDialog::open(QWidget* context, const QString& uuid, const SheetData& sheet)
{
    auto* dialog = new ActionFlowDialog(uuid, sheet);
    OverlayOptions options;
    options.scrim = dialogBarrierColor();
    options.barrierDismissible = true;
    options.radius = kRadius;
    const OverlayElevation elevation = appOverlayElevation(context);
    options.elevation = elevation.elevation;
    options.shadowColor = elevation.shadowColor;
    options.place = [](const QSize& window) { return placementIn(window); };
    options.owner = context;
    // Until this is set m_layer is null, so closeDialog() does nothing on a dialog made without
    // open().
    dialog->m_layer = OverlayHost::of(context)->open(dialog, options);
    return dialog;
}

// A 1200 by 800 window gives a panel of 980 by 720 at (110, 40). At 300 wide, the clamp raises the
// width to 320 and the inner qMin brings it back to 300, so x is 0 and not negative.
QRect ActionFlowDialog::placementIn(const QSize& window)
{
    // The window's own width up to 980, so the wide flowchart gets every pixel there is; only
    // a window narrower than the smallest dialog keeps it from spilling out of the window.
    const int width = qMax(0, qMin(std::clamp(window.width(), 320, 980), window.width()));
    const int height = qMax(0, int(window.height() * 0.9));
    return {(window.width() - width) / 2, (window.height() - height) / 2, width, height};
}

void ActionFlowDialog::setView(FlowView view)
{
    m_state.setView(view);
    render();
}

// The state also switches its view to the guide, so render() hides the chart that the click came
// from.
void ActionFlowDialog::openGuideAt(const QString& step, const std::optional<QString>& pick)
{
    m_state.openGuideAt(step, pick);
    render();
}

// Path and window are fetched before closing, as the dialog may not outlive its layer; nothing
// after closeDialog() touches a member. The QPointer turns null if the window goes away meanwhile,
// and then no navigation happens.
void ActionFlowDialog::openGuild()
{
    const QString target = m_state.guildPath().toString();
    QPointer<QWidget> window = OverlayHost::of(this)->window();
    closeDialog();
    if (window)
        goTo(window, target);
}

void ActionFlowDialog::closeDialog()
{
    // The QPointer clears itself when the layer is destroyed, so closing twice does no harm.
    if (m_layer)
        m_layer->close();
}

void ActionFlowDialog::render()
{
    m_tabs->setView(m_state.view);
    const bool guide = m_state.view == FlowView::guide;
    m_chart->setVisible(!guide);
    m_guide->setVisible(guide);
    // A hidden guide is not updated. It cannot appear with an old step, because the same call that
    // makes it visible also fills it.
    if (guide)
        m_guide->showStep(m_state.walkStep());
}

void ActionFlowDialog::paintEvent(QPaintEvent*)
{
    paintRoundedSurface(this, kRadius, tokensFor(this).card);
}

void ActionFlowDialog::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_outline->cover();
}

} // namespace rurevuru

#include "moc_action_flow_dialog.cpp"
