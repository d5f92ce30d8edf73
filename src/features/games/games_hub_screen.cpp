#include "features/games/games_hub_screen.h"

#include "features/games/game_catalog.h"
#include "features/games/game_hub_card.h"
#include "features/games/games_grid.h"
#include "theme/muted_text.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/type_role.h"
#include "widgets/page_scroll_bar.h"

#include <QEvent>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace rurevuru {

namespace {

TextLabel* categoryLabel(const QString& category)
{
    auto* label = new TextLabel;
    label->setObjectName(QStringLiteral("games-category-") + category);
    QFont font = roleFont(TypeRole::CaptionStrong);
    font.setWeight(QFont::DemiBold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    label->setTextFont(font);
    label->setColorToken(&AppTokens::mutedForeground);
    label->setUpperCase(true);
    label->setText(category);
    return label;
}

} // namespace

GamesHubScreen::GamesHubScreen(QWidget* parent) : QWidget(parent), m_scroll(new QScrollArea(this))
{
    setObjectName(QStringLiteral("GamesHubScreen"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_scroll);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    usePageScrollBars(m_scroll);
    // At the program's first size the hub is taller than the page. Left to decide as it goes, the
    // scroll area laid the page out without its bar, then found it needed one and laid every
    // card out again at the narrower width, its texts and boxes made twice, in the turn that
    // paints. The bar is there from the start and settles once the page has painted.
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    // The scroll area takes its content while that is empty: handed a finished tree, it would
    // style every widget of it at once, in the turn that makes the page.
    auto* content = new QWidget;
    m_scroll->setWidget(content);
    // The viewport behind it fills the page already.
    content->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(space::xxl, space::xxl, space::xxl, space::xxl);
    column->setSpacing(0);
    auto* title = new TextLabel;
    title->setObjectName(QStringLiteral("games-title"));
    applyRole(title, TypeRole::Display);
    title->setText(QStringLiteral("Games"));
    column->addWidget(title);
    column->addSpacing(space::sm);
    column->addWidget(
        mutedText(QString::fromUtf8("Light table games for downtime, warm-ups, and party nights. "
                                    "Experimental\u2014expect rough edges."),
                  TypeRole::Body, QStringLiteral("games-intro")));
    const InsertionOrderedMap<QList<GameInfo>> byCategory = gamesByCategory();
    for (const auto& [category, games] : byCategory) {
        column->addSpacing(space::xxl);
        column->addWidget(categoryLabel(category));
        column->addSpacing(space::md);
        auto* grid = new GamesGrid(games);
        grid->setObjectName(QStringLiteral("games-grid-") + category);
        for (const GameHubCard* card : grid->cards())
            card->shapeTexts();
        m_grids.append(grid);
        column->addWidget(grid);
    }
    column->addStretch(1);
    content->installEventFilter(this);
}

bool GamesHubScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint && watched == m_scroll->widget()) {
        watched->removeEventFilter(this);
        QTimer::singleShot(0, this, [this] { settlePageScrollBar(m_scroll); });
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace rurevuru

#include "moc_games_hub_screen.cpp"
