/*
 * Lays out choice chips, a draw button supplied by the caller and a result text, and holds no
 * choice of its own. A chip click goes out through the onChoose callback with the chip's key; the
 * owner updates its state and calls show(), which sets the chips and the result from what it is
 * passed. The owner also wires the draw button, since the panel only places it.
 */
#include "features/games/randomizer/choice_draw_panel.h"

#include "theme/spacing.h"
#include "theme/text_label.h"
#include "widgets/choice_chip.h"
#include "widgets/wrap_layout.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace rurevuru {

ChoiceDrawPanel::ChoiceDrawPanel(const QList<Choice>& choices, const QString& prefix, QPushButton* drawButton,
                                 const QFont& resultFont, qreal resultLineHeight, QWidget* parent)
    : QWidget(parent)
{
    // Until the owner's first show() no chip is checked and the empty result box is not hidden, so
    // owners call it at the end of their own constructors.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(space::lg);
    auto* chips = new QWidget;
    // The chips wrap, so their height depends on the width; the size policy has to say so for the
    // column to give them enough rows.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    chips->setSizePolicy(policy);
    auto* wrap = new WrapLayout(chips, space::md, space::md);
    for (const Choice& choice : choices) {
        auto* chip = new ChoiceChip(choice.label);
        chip->setObjectName(prefix + QStringLiteral("-chip-") + choice.key);
        // The click handler outlives the loop and the caller's list, so it captures a copy of the
        // key.
        const QString key = choice.key;
        connect(chip, &QAbstractButton::clicked, this, [this, key] {
            if (m_onChoose)
                m_onChoose(key);
        });
        m_chips.append(chip);
        // Keys and chips are appended in step: show() and chip() rely on index i meaning the same
        // choice in both lists.
        m_keys.append(choice.key);
        wrap->addWidget(chip);
    }
    column->addWidget(chips);
    column->addWidget(drawButton, 0, Qt::AlignLeft);
    // The result sits 20 below the button: the column's gap and a margin of its own.
    m_resultBox = new QWidget;
    auto* box = new QVBoxLayout(m_resultBox);
    box->setContentsMargins(0, space::xl + space::xs - space::lg, 0, 0);
    m_result = new TextLabel;
    m_result->setObjectName(prefix + QStringLiteral("-result"));
    m_result->setTextFont(resultFont);
    m_result->setLineHeight(resultLineHeight);
    m_result->setWordWrap(true);
    box->addWidget(m_result);
    column->addWidget(m_resultBox);
}

void ChoiceDrawPanel::show(const QString& selected, const std::optional<QString>& result)
{
    for (int i = 0; i < m_chips.size(); ++i)
        m_chips[i]->setChecked(m_keys[i] == selected);
    m_result->setText(result.value_or(QString()));
    // Hiding the box rather than the label also removes its top margin when there is no result.
    m_resultBox->setVisible(result.has_value());
}

ChoiceChip* ChoiceDrawPanel::chip(const QString& key) const
{
    // An unknown key gives index -1, for which QList::value returns a null pointer.
    return m_chips.value(int(m_keys.indexOf(key)));
}

} // namespace rurevuru

#include "moc_choice_draw_panel.cpp"
