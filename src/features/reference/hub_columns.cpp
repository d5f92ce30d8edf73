#include "features/reference/hub_columns.h"

#include "theme/spacing.h"

#include <QHBoxLayout>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace rurevuru {

HubColumns::HubColumns(QWidget* parent) : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(space::xl);
    m_left = new QVBoxLayout;
    m_right = new QVBoxLayout;
    for (QVBoxLayout* column : {m_left, m_right}) {
        column->setSpacing(space::xl);
        column->addStretch(1);
        row->addLayout(column, 1);
    }
}

void HubColumns::setCards(const QList<QWidget*>& cards)
{
    m_cards.clear();
    for (QWidget* card : cards)
        m_cards.append(card);
    deal(width() >= kTwoColumnWidth ? 2 : 1);
}

void HubColumns::replaceCard(QWidget* stand, QWidget* card)
{
    const qsizetype at = m_cards.indexOf(stand);
    if (at < 0)
        return;
    m_cards[at] = card;
    const bool shown = !stand->isHidden();
    for (QVBoxLayout* column : {m_left, m_right}) {
        const int index = column->indexOf(stand);
        if (index < 0)
            continue;
        delete column->takeAt(index);
        column->insertWidget(index, card);
    }
    // Where the layout puts it: shown elsewhere first, it would be painted there in between.
    card->setGeometry(stand->geometry());
    stand->hide();
    stand->deleteLater();
    card->setVisible(shown);
}

int HubColumns::columnOf(const QWidget* card) const
{
    if (m_left->indexOf(card) >= 0)
        return 0;
    if (m_right->indexOf(card) >= 0)
        return 1;
    return -1;
}

void HubColumns::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int columns = event->size().width() >= kTwoColumnWidth ? 2 : 1;
    if (columns != m_columns)
        deal(columns);
}

void HubColumns::deal(int columns)
{
    m_columns = columns;
    // One column takes the whole width.
    auto* row = static_cast<QHBoxLayout*>(layout());
    row->setStretch(1, columns == 2 ? 1 : 0);
    row->setSpacing(columns == 2 ? space::xl : 0);
    // Taken out and put back in order; a card keeps its widget and its state.
    for (QVBoxLayout* column : {m_left, m_right}) {
        while (column->count() > 1)
            delete column->takeAt(0);
    }
    int at = 0;
    for (const QPointer<QWidget>& card : std::as_const(m_cards)) {
        if (!card || card->isHidden())
            continue;
        QVBoxLayout* column = (columns == 2 && at % 2 == 1) ? m_right : m_left;
        column->insertWidget(column->count() - 1, card);
        ++at;
    }
    // Cards hidden now keep a place in the left column, so that they stay children.
    for (const QPointer<QWidget>& card : std::as_const(m_cards)) {
        if (card && card->isHidden())
            m_left->insertWidget(m_left->count() - 1, card);
    }
}

} // namespace rurevuru

#include "moc_hub_columns.cpp"
