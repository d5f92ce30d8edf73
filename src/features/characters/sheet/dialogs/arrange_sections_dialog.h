#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

#include <functional>

class QAbstractButton;

namespace rurevuru {

class AppDialog;
class TextLabel;

// The reorderable list of the arrange dialog. Rows stay in place and show the id at their
// position; a row is dragged only by its grip, with plain mouse presses and releases.
class ArrangeSectionsList : public QWidget
{
    Q_OBJECT

public:
    explicit ArrangeSectionsList(const QStringList& order, QWidget* parent = nullptr);

    QStringList order() const { return m_order; }
    // Moves the id at from to the place before the row now at to (to may be the count).
    void drop(int from, int to);
    void step(int index, int by);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    int dropIndexAt(int y) const;

    QStringList m_order;
    QList<QWidget*> m_rows;
    QList<QWidget*> m_grips;
    QList<TextLabel*> m_labels;
    QList<TextLabel*> m_descriptions;
    QList<QAbstractButton*> m_up;
    QList<QAbstractButton*> m_down;
    int m_dragFrom = -1;
};

// "Arrange sections": onResult gets the new order on "Save order" and the default order
// after a confirmed "Reset default", which first runs onReset.
AppDialog* openArrangeSectionsDialog(QWidget* context, const QStringList& order,
                                     std::function<void()> onReset,
                                     std::function<void(const QStringList&)> onResult);

} // namespace rurevuru
