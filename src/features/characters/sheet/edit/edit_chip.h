#pragma once

#include <QList>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QLayout;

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

// Brings chips in line with texts in place: the chips whose text still comes next are kept
// (a focused X stays focused), the others are dropped later (one may be inside its own
// click), and make builds the chips for the texts past the kept ones, added to layout.
void syncEditChips(QList<EditChip*>& chips, QLayout* layout, const QStringList& texts,
                   const std::function<EditChip*(const QString&)>& make);

} // namespace rurevuru
