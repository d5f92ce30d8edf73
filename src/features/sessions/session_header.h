#pragma once

#include <QWidget>

class QBoxLayout;
class QPushButton;

namespace rurevuru {

class TextLabel;

// The top of the session page: a dot and the campaign and date, and the ways back to the
// calendar, to the campaign and to combat (the last two only with a campaign). From 720
// pixels of width the buttons stand to the right of the text, otherwise below it.
class SessionHeader : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kBesideFrom = 720;

    explicit SessionHeader(QWidget* parent = nullptr);

    // The campaign's name is shown only when a campaign was found; hasCampaign also shows
    // its two buttons.
    void setContent(const QString& when, const QString& campaignName, bool hasCampaign);

    TextLabel* textLabel() const { return m_text; }
    bool buttonsBeside() const;

signals:
    void backRequested();
    void campaignRequested();
    void combatRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place(int width);

    QBoxLayout* m_row = nullptr;
    TextLabel* m_text = nullptr;
    QPushButton* m_campaign = nullptr;
    QPushButton* m_combat = nullptr;
};

} // namespace rurevuru
