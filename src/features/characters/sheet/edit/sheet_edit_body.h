#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

#include <functional>

namespace rurevuru {

class SheetData;
class SheetEditForm;

// The body of edit mode: one form per section key in the layout order, each wrapped in a
// box named by keyFor and followed by a 16 gap. A change updates in place what depends on
// it across the forms, then reports through onChanged; no keystroke makes or drops a widget.
// A body may be made in steps: every box at once, so that the jump list finds each section,
// but only the first `made` forms in them; makeNext fills the next box, hidden until
// showMade, showing the sheet as it is when the form comes. A form of many controls then
// comes with its first ones, and makeMorePieces adds the rest before the next form.
class SheetEditBody : public QWidget
{
    Q_OBJECT

public:
    static constexpr qsizetype kAll = -1;

    SheetEditBody(SheetData& sheet, const QStringList& order,
                  const std::function<QString(const QString&)>& keyFor, std::function<void()> onChanged,
                  std::function<void()> onActions, qsizetype made = kAll, QWidget* parent = nullptr);

    // Makes the form of the first box still empty and returns it (the box when its key has no
    // form); null when no box is empty. The form joins the window's focus chain at its end.
    QWidget* makeNext();
    // The next few controls of the last form made, while it is not whole: inside its box,
    // top down, joining the window's focus chain at its end; nothing once it is whole.
    QList<QWidget*> makeMorePieces();
    void showMade();
    bool complete() const { return m_made >= m_keys.size(); }

private:
    // The form of one section key, made inside box; null for keys whose form is not here.
    QWidget* section(const QString& key, QWidget* box);
    void changed();

    SheetData& m_sheet;
    std::function<void()> m_onChanged;
    std::function<void()> m_onActions;
    QList<SheetEditForm*> m_forms;
    // Forms are made in pieces (the body is made in steps); the last one made, while not whole.
    bool m_inPieces = false;
    SheetEditForm* m_formInPieces = nullptr;
    QStringList m_keys;
    QList<QWidget*> m_boxes;
    // How many boxes, from the first, hold their form.
    qsizetype m_made = 0;
};

} // namespace rurevuru
