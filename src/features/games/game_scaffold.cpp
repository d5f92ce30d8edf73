/*
 * Builds the page around a game: a frameless scroll area fills the widget, and its content is a
 * column with a header row, the body and spare space below. The header runs from the back button
 * through the title block to the game's actions. gameSectionCard is a separate helper that a game
 * can use to build its body before handing it over.
 */
#include "features/games/game_scaffold.h"

#include "theme/muted_text.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/type_role.h"
#include "ui/app_navigation.h"
#include "widgets/app_icon_button.h"
#include "widgets/page_scroll_bar.h"
#include "widgets/section_card.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace rurevuru {

SectionCard* gameSectionCard(const QString& title, const QString& description, QWidget* content)
{
    auto* padded = new QWidget;
    auto* layout = new QVBoxLayout(padded);
    layout->setContentsMargins(space::xl, space::xl, space::xl, space::xl);
    layout->addWidget(content);
    return new SectionCard(title, description, padded);
}

GameScaffold::GameScaffold(const GameInfo& info, QWidget* body, const QList<QWidget*>& actions,
                           QWidget* parent)
    : QWidget(parent), m_scroll(new QScrollArea(this)), m_body(body)
{
    setObjectName(QStringLiteral("GameScaffold"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_scroll);
    // The content takes the viewport's width, which matters because the horizontal bar is off and
    // wider content could not be scrolled to.
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    usePageScrollBars(m_scroll);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(space::xxl, space::xxl, space::xxl, space::xxl);
    column->setSpacing(space::xl);

    auto* header = new QHBoxLayout;
    header->setSpacing(space::lg);
    m_back = new AppIconButton(IconId(char32_t(57416)), QStringLiteral("Back to Games")); // arrow-left
    m_back->setObjectName(QStringLiteral("game-back"));
    m_back->setGlyphSize(18);
    connect(m_back, &QAbstractButton::clicked, this, [this] { goTo(this, QStringLiteral("/games")); });
    header->addWidget(m_back, 0, Qt::AlignTop);

    auto* titleBlock = new QVBoxLayout;
    titleBlock->setSpacing(space::xxs);
    m_title = new TextLabel(info.title, TextRole::HeadlineSmall);
    m_title->setObjectName(QStringLiteral("game-title"));
    // Starts from the font the role gave the label, so only the weight changes.
    QFont bold = m_title->textFont();
    bold.setWeight(QFont::Bold);
    m_title->setTextFont(bold);
    m_title->setToolTipWhenCut(true);
    titleBlock->addWidget(m_title);
    titleBlock->addWidget(mutedText(info.description, TypeRole::Detail, QStringLiteral("game-description")));
    // The stretch gives the title block the width left over, which pushes the actions to the far
    // end.
    header->addLayout(titleBlock, 1);
    for (QWidget* action : actions)
        header->addWidget(action, 0, Qt::AlignTop);
    column->addLayout(header);
    column->addWidget(body);
    // Takes the spare height when the page is taller than its content, so the game stays at the
    // top.
    column->addStretch(1);
    m_scroll->setWidget(content);
}

} // namespace rurevuru

#include "moc_game_scaffold.cpp"
