#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class QHBoxLayout;
class QVBoxLayout;

namespace rurevuru {

// The hubs' cards: from 900 pixels of width two columns of equal width, the cards dealt
// alternately (first left, second right, ...); narrower, one column. Cards move between
// the columns; none is made again.
class HubColumns : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kTwoColumnWidth = 900;

    explicit HubColumns(QWidget* parent = nullptr);

    // The cards in order; the widget takes them over.
    void setCards(const QList<QWidget*>& cards);
    // Puts `card` where `stand` stands, in its column and in the order, shown as `stand` was;
    // `stand` goes.
    void replaceCard(QWidget* stand, QWidget* card);
    int columnCount() const { return m_columns; }
    // The column a card sits in (0 or 1), -1 when it is not one of the cards.
    int columnOf(const QWidget* card) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void deal(int columns);

    QList<QPointer<QWidget>> m_cards;
    QVBoxLayout* m_left;
    QVBoxLayout* m_right;
    int m_columns = 1;
};

} // namespace rurevuru
