#pragma once

#include <QWidget>

class QScrollArea;

namespace rurevuru {

class TextLabel;

// The narrow sign-in template: centred and scrolling, at most 420 wide, the large
// wordmark, 10 below it the muted subtitle, 16 below that a card holding the content.
class AuthShellPage : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kMaxWidth = 420;
    static constexpr int kRadius = 14;

    // Takes ownership of the card's content.
    AuthShellPage(const QString& subtitle, QWidget* cardContent, QWidget* parent = nullptr);

    void setSubtitle(const QString& subtitle);
    TextLabel* subtitleLabel() const { return m_subtitle; }
    QWidget* card() const { return m_card; }
    QScrollArea* scrollArea() const { return m_scroll; }

private:
    QScrollArea* m_scroll;
    TextLabel* m_subtitle;
    QWidget* m_card;
};

} // namespace rurevuru
