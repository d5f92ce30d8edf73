#pragma once

#include <QAbstractButton>

namespace rurevuru {

// A full-width choice of the walk-through: the label in semibold and, below it, an optional
// description in smaller muted text. A selected tile is tinted and outlined in the primary
// colour.
class ChoiceTile : public QAbstractButton
{
    Q_OBJECT

public:
    static constexpr int kRadius = 8;

    explicit ChoiceTile(QWidget* parent = nullptr);

    void setLabel(const QString& label);
    QString label() const { return text(); }
    void setDescription(const QString& description);
    QString description() const { return m_description; }
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_description;
    bool m_selected = false;
};

} // namespace rurevuru
