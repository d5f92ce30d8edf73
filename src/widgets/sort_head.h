#pragma once

#include <QAbstractButton>

namespace rurevuru {

// The header of a sortable table column: its label (in the text colour on the sort column,
// muted on the others) and a small muted arrow, up or down for the sort direction on the
// sort column, a two-way arrow elsewhere. Clicking it asks the table to sort by it.
class SortHead : public QAbstractButton
{
    Q_OBJECT

public:
    static constexpr int kIconSize = 14;
    static constexpr int kIconGap = 4;

    SortHead(const QString& label, const QString& key, QWidget* parent = nullptr);

    const QString& key() const { return m_key; }
    // Whether the table sorts by this column, and which way.
    void setSort(bool active, bool ascending);
    bool isSortColumn() const { return m_active; }
    bool isAscending() const { return m_ascending; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_key;
    bool m_active = false;
    bool m_ascending = true;
};

} // namespace rurevuru
