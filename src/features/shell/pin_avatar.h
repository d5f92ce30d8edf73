#pragma once

#include "theme/app_tokens.h"

#include <QWidget>

namespace rurevuru {

// The letter square of a pin: the first character of its title on a fill that tells the kind.
class PinAvatar : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kSize = 28;

    explicit PinAvatar(QWidget* parent = nullptr);

    void setPin(const QString& title, const QString& kind);
    QString letter() const { return m_letter; }

    static QString letterOf(const QString& title);
    static QColor fillFor(const QString& kind, const AppTokens& tokens);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_letter;
    QString m_kind;
};

} // namespace rurevuru
