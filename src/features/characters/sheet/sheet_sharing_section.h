#pragma once

#include "features/characters/sheet/sheet_screen_model.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <memory>

class QVBoxLayout;

namespace rurevuru {

class TextLabel;

// The "Sharing" section at the foot of the sheet: the players the sheet is shared with,
// each with the access granted and a Remove button, and "Share with player". It keeps no
// list of its own: the screen hands it the shares on every refresh.
class SheetSharingSection : public QWidget
{
    Q_OBJECT

public:
    SheetSharingSection(std::function<void()> onShare, std::function<void(const SheetShareEntry&)> onRemove,
                        QWidget* parent = nullptr);
    ~SheetSharingSection() override;

    // Shows these shares; rows that did not change stay as they are.
    void setShares(const QList<SheetShareEntry>& shares);

private:
    struct Rows;

    QWidget* makeRow(const SheetShareEntry& entry);

    std::function<void()> m_onShare;
    std::function<void(const SheetShareEntry&)> m_onRemove;
    std::unique_ptr<Rows> m_rows;
    TextLabel* m_empty;
    QVBoxLayout* m_rowsColumn;
};

} // namespace rurevuru
