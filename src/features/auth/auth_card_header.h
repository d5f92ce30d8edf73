#pragma once

#include <QWidget>

namespace rurevuru {

class TextLabel;

// The title (17, weight 600) over the muted subtitle at the top of a sign-in card.
class AuthCardHeader : public QWidget
{
    Q_OBJECT

public:
    AuthCardHeader(const QString& title, const QString& subtitle, QWidget* parent = nullptr);

    void setTexts(const QString& title, const QString& subtitle);
    TextLabel* titleLabel() const { return m_title; }
    TextLabel* subtitleLabel() const { return m_subtitle; }

private:
    TextLabel* m_title;
    TextLabel* m_subtitle;
};

} // namespace rurevuru
