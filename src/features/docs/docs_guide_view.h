#pragma once

#include "features/docs/docs_guide_section.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QBoxLayout;
class QScrollArea;
class QSpacerItem;
class QVBoxLayout;

namespace rurevuru {

class ControllerTimer;
class StateContainer;
class TocLink;

// The guide as the docs and help pages show it: a table of contents and, beside it from a
// window 960 wide (below it when narrower), an optional leading card and the fourteen
// section cards. Both scroll with the page; a jump highlights its entry at once and glides
// the page to the card.
class DocsGuideView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kSideBySideWidth = 960;
    static constexpr int kTocWidth = 220;
    static constexpr int kJumpMs = 240;
    // Where a jumped-to card's top comes to rest, as a share of the viewport's height.
    static constexpr double kJumpAlignment = 0.06;

    struct Leading
    {
        DocsTocItem item;
        QWidget* card = nullptr;
    };

    // leading (optional) goes in front of the guide's entries and cards; the view takes
    // ownership of its card. go navigates; scroll is the page's scroll area holding the view.
    DocsGuideView(StateContainer& container, std::function<void(const QString&)> go,
                  std::optional<Leading> leading = std::nullopt, QWidget* parent = nullptr);
    ~DocsGuideView() override;

    // The cards below the first screen come after the guide first paints, each in a few
    // short steps (made, styled, its texts shaped a few rows at a time, placed), in room kept
    // for them: for each card still to come, more than a card takes at the widths a desktop
    // window leaves the guide. Where the room runs out, a card makes the column taller. A
    // guide with a leading card shows that card first and every section after it: the
    // leading card fills most of the first screen.
    static constexpr int kRoomPerCard = 700;
    // How long one turn goes on with the cards' steps before it hands back to the loop.
    static constexpr int kStepBudgetMs = 2;

    void setScrollArea(QScrollArea* scroll);

    QString active() const { return m_active; }
    // Highlights the entry and scrolls its card near the top; an unknown id or a card not on
    // screen scrolls nothing.
    void jump(const QString& id);

    QWidget* tocCard() const { return m_tocCard; }
    QList<TocLink*> tocLinks() const;
    // Makes the cards still to come first.
    QWidget* cardOf(const QString& id);
    // Whether every section card is made.
    bool complete() const;
    void finish();
    bool isSideBySide() const;

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyWidth();
    void stepJump();
    bool makeNextCard();
    bool prepareNextCard();
    // Takes the card to come one step further (made, styled, some of its rows shaped,
    // placed); false when every card is placed.
    bool stepComing();
    // Shapes the texts of the coming card's next row at the width it will have.
    void shapeNextRow();
    void sizeComing();
    void placeComing();
    // Gives up the room the card takes of the room kept for the cards still to come.
    void keepRoomFor(QWidget* card);
    void makeMore();
    void closeGuide();

    StateContainer& m_container;
    std::function<void(const QString&)> m_go;
    qsizetype m_nextSection = 0;
    // The card being made, out of the layout until it is placed.
    QWidget* m_coming = nullptr;
    bool m_comingPolished = false;
    // Its body's rows whose texts are still to be shaped, top first.
    QList<QPointer<QWidget>> m_unshapedRows;
    QPointer<QWidget> m_lastFocusable;
    bool m_closed = false;
    QBoxLayout* m_row;
    QWidget* m_tocCard;
    QVBoxLayout* m_content;
    QSpacerItem* m_room = nullptr;
    int m_roomLeft = 0;
    QList<std::pair<QString, TocLink*>> m_links;
    QHash<QString, QPointer<QWidget>> m_cards;
    QString m_active;
    QPointer<QWidget> m_window;
    QScrollArea* m_scroll = nullptr;
    std::unique_ptr<ControllerTimer> m_jumpTimer;
    std::int64_t m_jumpStartMs = 0;
    int m_jumpFrom = 0;
    int m_jumpTarget = 0;
};

} // namespace rurevuru
