/*
 * Shows a button and three labelled values that stay hidden until the first roll. A click rolls
 * the state, and refresh() then copies the state into the labels, so the widgets never hold a
 * value the state lacks. The constructor ends with the same refresh() to set the hidden start.
 */
#include "features/games/randomizer/encounter_builder_game.h"

#include "features/games/game_font.h"
#include "features/games/game_scaffold.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "widgets/app_button.h"
#include "widgets/section_card.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace rurevuru {

namespace {

// A labelled value: the label in small capitals over the value, 10 of space after the block.
TextLabel* labeledLine(QVBoxLayout* column, const QString& label, const QString& name)
{
    // Builds the caption and the value under it, and returns only the value label, since the
    // caption never changes after this.
    auto* caption = new TextLabel;
    caption->setTextFont(gameFont(11, QFont::DemiBold, 0.5));
    caption->setColorToken(&AppTokens::mutedForeground);
    caption->setUpperCase(true);
    caption->setText(label);
    column->addWidget(caption);
    // The layout passed in has a spacing of 0, so the explicit spacings are the only gaps: a small
    // one inside the block and a larger one after it.
    column->addSpacing(space::xxs);
    auto* value = new TextLabel;
    value->setObjectName(name);
    value->setTextFont(gameFont(15, QFont::DemiBold));
    value->setWordWrap(true);
    column->addWidget(value);
    column->addSpacing(space::mdLg);
    return value;
}

} // namespace

// The state keeps a reference to the random source, so the source must outlive this widget.
EncounterBuilderGame::EncounterBuilderGame(const GameInfo& info, RandomSource& random, QWidget* parent)
    : QWidget(parent), m_state(random)
{
    setObjectName(QStringLiteral("EncounterBuilderGame"));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(space::xl);
    QPushButton* button =
        appButton(QStringLiteral("Roll encounter"),
                  {.variant = ButtonVariant::Filled, .name = QStringLiteral("encounter-roll")});
    // The roll comes before refresh(), which only reads the state. With this as the context
    // object, the connection ends when the widget is destroyed.
    connect(button, &QPushButton::clicked, this, [this] {
        m_state.roll();
        refresh();
    });
    column->addWidget(button, 0, Qt::AlignLeft);
    // The three blocks share one parent widget so that a single setVisible() in refresh() shows or
    // hides them together, spacing included.
    m_lines = new QWidget;
    auto* lines = new QVBoxLayout(m_lines);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(0);
    m_terrain = labeledLine(lines, QStringLiteral("Terrain"), QStringLiteral("encounter-terrain"));
    m_foe = labeledLine(lines, QStringLiteral("Foe"), QStringLiteral("encounter-foe"));
    m_twist = labeledLine(lines, QStringLiteral("Twist"), QStringLiteral("encounter-twist"));
    column->addWidget(m_lines);

    SectionCard* card = gameSectionCard(QStringLiteral("Roadside encounter"),
                                        QStringLiteral("Roll terrain, foe, and twist."), content);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new GameScaffold(info, card));
    // Needs m_lines and the three labels to exist, so it runs after they are built.
    refresh();
}

void EncounterBuilderGame::refresh()
{
    // One flag is enough for all three values, because a roll sets them together. Before the first
    // roll each value_or() gives an empty text instead of reading an empty optional.
    m_lines->setVisible(m_state.rolled());
    m_terrain->setText(m_state.terrain().value_or(QString()));
    m_foe->setText(m_state.foe().value_or(QString()));
    m_twist->setText(m_state.twist().value_or(QString()));
}

} // namespace rurevuru

#include "moc_encounter_builder_game.cpp"
