#pragma once

#include <QWidget>

class QAbstractButton;

namespace rurevuru {

// An entry of an editable list shown as a chip: its text and a small X that asks for its
// removal through deleteRequested.
class EditChip : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kHeight = 32;

    explicit EditChip(const QString& text, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    QAbstractButton* deleteButton() const { return m_delete; }
    QSize sizeHint() const override;

signals:
    void deleteRequested(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString m_text;
    QAbstractButton* m_delete;
};

} // namespace rurevuru
