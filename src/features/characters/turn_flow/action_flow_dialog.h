#pragma once

#include "features/characters/turn_flow/action_flow_dialog_state.h"
#include "widgets/overlay_host.h"

#include <QPointer>
#include <QWidget>

namespace rurevuru {

class ChartView;
class GuideStep;
class GuildLinkLine;
class RoundedOutline;
class ViewTabs;

// "Your turn": the full chart of a combat turn or a walk-through one question at a time, for
// one character's sheet, with a link to the action-guild page. It reads its own copy of the
// sheet and writes nothing. An overlay panel: a click beside it closes it.
class ActionFlowDialog : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kRadius = 14;

    ActionFlowDialog(const QString& uuid, const SheetData& sheet, QWidget* parent = nullptr);

    // Opens the dialog over the window of context; it closes when context is destroyed.
    static ActionFlowDialog* open(QWidget* context, const QString& uuid, const SheetData& sheet);
    // The window's width held between 320 and 980 pixels, and 90 % of its height, centred.
    static QRect placementIn(const QSize& window);

    const ActionFlowDialogState& state() const { return m_state; }
    void setView(FlowView view);
    void openGuideAt(const QString& step, const std::optional<QString>& pick = std::nullopt);
    // Closes the dialog, then goes to the character's action-guild page.
    void openGuild();
    void closeDialog();

    ViewTabs* tabs() const { return m_tabs; }
    ChartView* chart() const { return m_chart; }
    GuideStep* guide() const { return m_guide; }
    GuildLinkLine* guildLink() const { return m_link; }
    OverlayLayer* layer() const { return m_layer; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildHeader();
    QWidget* buildBody();
    void render();

    ActionFlowDialogState m_state;
    ViewTabs* m_tabs = nullptr;
    ChartView* m_chart = nullptr;
    GuideStep* m_guide = nullptr;
    GuildLinkLine* m_link = nullptr;
    RoundedOutline* m_outline = nullptr;
    QPointer<OverlayLayer> m_layer;
};

} // namespace rurevuru
