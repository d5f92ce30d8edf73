#pragma once

#include "data/json/json_util.h"

#include <QStringList>
#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace rurevuru {

class AppBadge;
class AppSelect;
class AppTextField;
class TextLabel;

// One award: its title, status and notes, its recipients with "Revoke from …", and a
// recipient choice with a note to grant it. The choice and the note are the card's own:
// they belong to the card's position in the list, not to the award it shows.
class AchievementCard : public QWidget
{
    Q_OBJECT

public:
    using Changed = std::function<void(Json)>;

    AchievementCard(const Json& item, const QStringList& characterNames, Changed onChanged,
                    std::function<void()> onDelete, QWidget* parent = nullptr);

    // Shows another award (or the same one changed) in place, keeping the choice and note.
    void setItem(const Json& item, const QStringList& characterNames);

    void award();
    void revoke(const QString& name);
    void setAwardTo(const QString& name);

    static QString titleOf(const Json& item);
    static QString statusOf(const Json& item);
    // awarded_to as texts; anything that is not a list reads as no recipients.
    static QStringList awardedOf(const Json& item);

    QString awardTo() const { return m_awardTo; }
    AppTextField* noteField() const { return m_note; }
    AppSelect* recipientSelect() const { return m_select; }
    TextLabel* titleLabel() const { return m_title; }
    AppBadge* statusBadge() const { return m_status; }
    const QList<QWidget*>& recipientRows() const { return m_recipientRows; }

private:
    Json m_item;
    QStringList m_names;
    Changed m_onChanged;
    std::function<void()> m_onDelete;
    QString m_awardTo = QStringLiteral("The party");
    TextLabel* m_title;
    AppBadge* m_status;
    TextLabel* m_summary;
    QWidget* m_notesGap;
    TextLabel* m_notes;
    QVBoxLayout* m_recipients;
    QList<QWidget*> m_recipientRows;
    QStringList m_shownRecipients;
    AppSelect* m_select;
    AppTextField* m_note;
};

} // namespace rurevuru
