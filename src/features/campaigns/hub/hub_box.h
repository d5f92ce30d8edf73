#pragma once

#include <QWidget>

class QBoxLayout;

namespace rurevuru {

class RoundedOutline;

// The bordered box the hub lists draw their items in: a one-pixel border-coloured outline
// with rounded corners around a column with the given inner space.
class HubBox : public QWidget
{
    Q_OBJECT

public:
    HubBox(int radius, int padding, QWidget* parent = nullptr);

    QBoxLayout* column() const { return m_column; }

    // True when the box draws its outline itself rather than through an overlay child.
    bool paintsOwnOutline() const { return m_outline == nullptr; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QBoxLayout* m_column;
    qreal m_radius;
    RoundedOutline* m_outline = nullptr;
};

} // namespace rurevuru
