#pragma once

#include <QAbstractButton>

namespace rurevuru {

// A known spell in the play panel; a cast one is filled in the primary colour and ticked.
class SpellChip : public QAbstractButton
{
    Q_OBJECT

public:
    explicit SpellChip(const QString& name, QWidget* parent = nullptr);

    QString name() const { return m_name; }
    bool isCast() const { return m_cast; }
    void setCast(bool cast);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_name;
    bool m_cast = false;
};

} // namespace rurevuru
