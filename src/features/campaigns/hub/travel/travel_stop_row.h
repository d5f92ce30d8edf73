#pragma once

#include "data/json/json_util.h"

#include <QWidget>

#include <functional>

class QPushButton;

namespace rurevuru {

class AppBadge;
class AppIconButton;
class AppTextField;
class TextLabel;

// One stop of the party's route: its number, name and note, the "Here" badge when the
// party is there, and the buttons that mark, move and remove it. A click on the name (or
// the edit button) edits the name and notes in place: Enter or leaving a field saves it,
// Escape puts both back. While editing, deliveries of the stop leave the fields alone.
class TravelStopRow : public QWidget
{
    Q_OBJECT

public:
    struct Actions
    {
        std::function<void()> onHere;
        std::function<void()> onUp;   // empty on the first row
        std::function<void()> onDown; // empty on the last row
        std::function<void()> onRemove;
        std::function<void(const QString& name)> onRename; // trimmed, never empty
        std::function<void(const QString& notes)> onNotes; // trimmed
    };

    explicit TravelStopRow(QWidget* parent = nullptr);

    // Updates the row in place.
    void setStop(int number, const Json& stop, bool isCurrent, Actions actions);

    int number() const { return m_number; }
    const Json& stop() const { return m_stop; }
    bool isCurrent() const { return m_isCurrent; }

    TextLabel* nameLabel() const { return m_name; }
    TextLabel* noteLabel() const { return m_note; }
    AppBadge* hereBadge() const { return m_badge; }
    QPushButton* hereButton() const { return m_here; }
    AppIconButton* upButton() const { return m_up; }
    AppIconButton* downButton() const { return m_down; }
    QPushButton* removeButton() const { return m_remove; }
    AppIconButton* editButton() const { return m_edit; }
    AppTextField* nameField() const { return m_nameField; }
    AppTextField* notesField() const { return m_notesField; }
    bool isEditing() const { return m_editing; }

    void startEditing();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildEditor();
    void showStop();
    void commitName();
    void commitNotes();
    void stopEditing();
    void cancelEditing();

    int m_number = 0;
    Json m_stop = Json::object();
    bool m_isCurrent = false;
    Actions m_actions;
    TextLabel* m_numberLabel;
    TextLabel* m_name;
    AppBadge* m_badge;
    TextLabel* m_note;
    QPushButton* m_here;
    AppIconButton* m_up;
    AppIconButton* m_down;
    QPushButton* m_remove;
    AppIconButton* m_edit;
    QWidget* m_title;
    QWidget* m_editor = nullptr;
    AppTextField* m_nameField = nullptr;
    AppTextField* m_notesField = nullptr;
    bool m_editing = false;
};

} // namespace rurevuru
