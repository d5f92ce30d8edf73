#pragma once

#include <QWidget>

class QVBoxLayout;

namespace rurevuru {

class TextLabel;

// One box of the play panel: an upper-case caption, an optional large value, then its body.
class PlayBlock : public QWidget
{
    Q_OBJECT

public:
    // The block takes ownership of child. An empty value hides the value line.
    PlayBlock(const QString& title, QWidget* child, QWidget* parent = nullptr);

    void setValue(const QString& value);
    TextLabel* valueLabel() const { return m_value; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TextLabel* m_value;
    QVBoxLayout* m_column;
};

} // namespace rurevuru
