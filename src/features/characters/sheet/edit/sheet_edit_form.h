#pragma once

#include <QList>
#include <QWidget>

#include <functional>

namespace rurevuru {

class SheetData;

// One form of the edit body. It writes into the sheet at each change, then calls its
// change callback; refresh() updates what the form shows that derives from other values,
// never the text of a field.
class SheetEditForm : public QWidget
{
    Q_OBJECT

public:
    SheetEditForm(SheetData& sheet, std::function<void()> onChanged, QWidget* parent = nullptr)
        : QWidget(parent), m_sheet(sheet), m_onChanged(std::move(onChanged))
    {}
    virtual void refresh() {}
    // A form of many controls made in pieces comes with its first ones; each call adds the
    // next few, inside the form, and returns them top down, or nothing once the form is whole.
    virtual QList<QWidget*> makeNextPiece() { return {}; }

protected:
    SheetData& sheet() const { return m_sheet; }
    void changed() const
    {
        if (m_onChanged)
            m_onChanged();
    }

private:
    SheetData& m_sheet;
    std::function<void()> m_onChanged;
};

} // namespace rurevuru
