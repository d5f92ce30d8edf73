#pragma once

#include "theme/icons.h"

#include <QString>
#include <QWidget>

#include <optional>

class QGraphicsOpacityEffect;

namespace rurevuru {

class AppCheckItem;
class AppIconButton;
class AppTextField;
class IconView;
class TextLabel;

// One entry of the sidebar editor on a card-coloured box: a grip (or, for a row that cannot
// be dragged, the entry's icon), the name field over the description, the "Show" check and
// the arrows. A hidden entry's row is drawn at 55 %. The name field belongs to the row for
// its whole life, so a later layout never rewrites what was typed.
class SidebarLayoutRow : public QWidget
{
    Q_OBJECT

public:
    static constexpr qreal kHiddenOpacity = 0.55;
    static constexpr int kMaxLabelLength = 40;

    SidebarLayoutRow(const QString& id, IconId icon, const QString& defaultLabel, const QString& description,
                     const QString& initialLabel, bool draggable, QWidget* parent = nullptr);

    const QString& id() const { return m_id; }
    AppTextField* nameField() const { return m_name; }
    // The grip that starts a drag; null for a row that cannot be dragged.
    QWidget* grip() const { return m_grip; }
    AppCheckItem* showCheck() const { return m_show; }
    AppIconButton* upButton() const { return m_up; }
    AppIconButton* downButton() const { return m_down; }
    bool isEntryVisible() const { return m_visible; }

    void setEntryVisible(bool visible);
    void setCanHide(bool canHide);
    void setCanMove(bool up, bool down);
    void setDragged(bool dragged);

signals:
    void labelChanged(const QString& text);
    void visibleChanged(bool visible);
    void moveUp();
    void moveDown();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_id;
    QWidget* m_grip = nullptr;
    AppTextField* m_name;
    AppCheckItem* m_show;
    AppIconButton* m_up;
    AppIconButton* m_down;
    QGraphicsOpacityEffect* m_dimming;
    bool m_visible = true;
    bool m_dragged = false;
};

} // namespace rurevuru
