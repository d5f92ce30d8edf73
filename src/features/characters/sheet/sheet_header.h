#pragma once

#include "features/characters/sheet/sheet_screen_model.h"
#include "widgets/app_menu_button.h"

#include <QWidget>

#include <functional>

class QBoxLayout;
class QPushButton;

namespace rurevuru {

class AppSelect;
class FavoriteStarButton;
class PinToggleButton;
class SheetData;
class TextLabel;
struct Character;

// What the header hands back to the sheet page.
struct SheetHeaderCallbacks
{
    std::function<void(const QString& id)> onJump;
    std::function<void()> onFavorite;
    std::function<void()> onPin;
    std::function<void(const QString& id)> onMenu;
    std::function<void()> onActions;
    std::function<void()> onArrange;
    std::function<void()> onSave;
    std::function<void()> onCancel;
};

// The entries of the sheet menu for a sheet of this level.
QList<AppMenuAction> sheetMenuActions(int level, bool playMode, bool isNpc);

// The top of the sheet page: the title, the mode line with the jump choice, the favourite
// and pin buttons, and the menu (view mode) or the edit buttons. It keeps nothing of its
// own: the page passes what to show on every change.
class SheetHeader : public QWidget
{
    Q_OBJECT

public:
    explicit SheetHeader(SheetHeaderCallbacks callbacks, QWidget* parent = nullptr);

    void refresh(const SheetData& sheet, const Character& character, bool playMode, bool editing, bool pinned,
                 const QList<JumpTarget>& jumpTargets);

    TextLabel* title() const { return m_title; }
    TextLabel* modeText() const { return m_mode; }
    AppSelect* jumpSelect() const { return m_jump; }
    FavoriteStarButton* favoriteButton() const { return m_favorite; }
    PinToggleButton* pinButton() const { return m_pin; }
    AppMenuButton* menuButton() const { return m_menu; }
    const QList<QPushButton*>& editButtons() const { return m_editButtons; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeControls();
    QPushButton* makeButton(const QString& name, const QString& text, bool filled, const char* icon);

    SheetHeaderCallbacks m_callbacks;
    TextLabel* m_title;
    TextLabel* m_mode;
    AppSelect* m_jump;
    FavoriteStarButton* m_favorite;
    PinToggleButton* m_pin;
    AppMenuButton* m_menu;
    QList<QPushButton*> m_editButtons;
    QList<QWidget*> m_editSlots;
    QWidget* m_controls;
    QBoxLayout* m_row;
    QList<JumpTarget> m_targets;
    // Whether the header has heard of its width: placing the controls before that measured and
    // styled them for a width it never has, in the turn that made it.
    bool m_sized = false;
};

} // namespace rurevuru
