#pragma once

#include "data/json/json_util.h"
#include "widgets/keyed_row_list.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace rurevuru {

class AppTextField;
class Clock;
class SafetySignalCard;
class TextLabel;

// The safety tools section: five signal cards, a private note and the messages sent. The
// chosen signal and the typed note are the body's own and survive every update of the list.
class SafetyHubBody : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWideFrom = 720;
    using Changed = std::function<void(Json)>;

    SafetyHubBody(const Json& items, const Clock& clock, Changed onChanged, QWidget* parent = nullptr);
    ~SafetyHubBody() override;

    void setItems(const Json& items);
    void send();

    // "No private safety messages yet." or "N private message(s)."
    static QString countLine(int count);
    // The message text (note, else body), the badge and the reply (reply, else gm_reply).
    static QString signalOf(const Json& message);
    static QString textOf(const Json& message);
    static QString replyOf(const Json& message);

    std::optional<QString> signal() const { return m_signal; }
    const QList<SafetySignalCard*>& cards() const { return m_cards; }
    QWidget* cardsArea() const { return m_cardsArea; }
    AppTextField* noteField() const { return m_note; }
    TextLabel* countLabel() const { return m_count; }
    QWidget* message(int position) const;
    int messageCount() const;

private:
    void choose(const QString& label);
    QWidget* makeMessage(const Json& message);

    Json m_items;
    const Clock& m_clock;
    Changed m_onChanged;
    std::optional<QString> m_signal;
    QList<SafetySignalCard*> m_cards;
    QWidget* m_cardsArea;
    AppTextField* m_note;
    TextLabel* m_count;
    QWidget* m_messagesGap;
    std::unique_ptr<KeyedRowList<Json>> m_messages;
};

} // namespace rurevuru
