#pragma once

#include <QWidget>

namespace rurevuru {

class AppIconButton;
class TextLabel;

// A cantrip or spell of the edit form: its label and a small X that asks for its removal.
class SpellListChip : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kHeight = 32;

    explicit SpellListChip(const QString& label, QWidget* parent = nullptr);

    QString label() const { return m_label; }
    AppIconButton* deleteButton() const { return m_delete; }

signals:
    void deleteRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_label;
    AppIconButton* m_delete;
};

} // namespace rurevuru
