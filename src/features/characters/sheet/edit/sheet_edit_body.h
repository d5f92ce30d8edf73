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
class SheetEditBody : public QWidget
{
    Q_OBJECT

public:
    SheetEditBody(SheetData& sheet, const QStringList& order,
                  const std::function<QString(const QString&)>& keyFor, std::function<void()> onChanged,
                  std::function<void()> onActions, QWidget* parent = nullptr);

    // The form of one section key; null for keys whose form is not here.
    QWidget* section(const QString& key);

private:
    void changed();

    SheetData& m_sheet;
    std::function<void()> m_onChanged;
    std::function<void()> m_onActions;
    QList<SheetEditForm*> m_forms;
};

} // namespace rurevuru
