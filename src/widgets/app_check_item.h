#pragma once

#include <QAbstractButton>

namespace rurevuru {

class TextLabel;

// A bordered row with a check box and its label (and an optional description) that toggles
// as a whole: a click anywhere, or Space while focused, emits changed() with the negation of
// value(). The owner decides and passes the value back with setValue().
class AppCheckItem : public QAbstractButton
{
    Q_OBJECT

public:
    AppCheckItem(const QString& label, bool value, const QString& description = {},
                 QWidget* parent = nullptr);

    bool value() const { return m_value; }
    void setValue(bool value);
    void setLabel(const QString& label);
    void setDescription(const QString& description);
    // Without its own outline, for a row that draws one around the item and its neighbours.
    void setBordered(bool bordered);

    TextLabel* labelText() const { return m_label; }
    TextLabel* descriptionText() const { return m_description; }
    QWidget* checkBox() const { return m_box; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

signals:
    void changed(bool value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void refreshText();

    bool m_value;
    QString m_descriptionText;
    QWidget* m_box;
    TextLabel* m_label;
    TextLabel* m_description;
    bool m_hovered = false;
    bool m_bordered = true;
};

} // namespace rurevuru
