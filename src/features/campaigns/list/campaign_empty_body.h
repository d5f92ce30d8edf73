#pragma once

#include <QWidget>

namespace rurevuru {

class TextLabel;

// What a hub section shows while its list is empty: a muted message and, when given, an
// action below it.
class CampaignEmptyBody : public QWidget
{
    Q_OBJECT

public:
    // action may be null; the body takes ownership of it.
    explicit CampaignEmptyBody(const QString& message, QWidget* action = nullptr, QWidget* parent = nullptr);

    TextLabel* messageLabel() const { return m_message; }
    QWidget* action() const { return m_action; }

private:
    TextLabel* m_message;
    QWidget* m_action;
};

} // namespace rurevuru
