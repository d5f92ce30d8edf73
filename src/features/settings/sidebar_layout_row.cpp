/*
 * Lays out one sidebar entry as a row of controls and turns their signals into its own: typing
 * becomes labelChanged, the check visibleChanged, the arrows moveUp and moveDown. The row changes
 * no layout itself; its owner listens, works out the new layout and pushes state back through
 * setEntryVisible, setCanHide and setCanMove. Dragging is also left to the owner, which watches
 * grip() and calls setDragged for the outline.
 */
#include "features/settings/sidebar_layout_row.h"

#include "theme/box_shadow_painter.h"
#include "theme/icon_view.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"
#include "ui/text_field_checks.h"
#include "widgets/app_check_item.h"
#include "widgets/app_icon_button.h"
#include "widgets/app_text_field.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>

namespace rurevuru {

namespace {

constexpr int kRadius = 8;
constexpr int kGlyph = 18;
constexpr int kArrow = 32;

} // namespace

SidebarLayoutRow::SidebarLayoutRow(const QString& id, IconId icon, const QString& defaultLabel,
                                   const QString& description, const QString& initialLabel, bool draggable,
                                   QWidget* parent)
    : QWidget(parent), m_id(id), m_show(new AppCheckItem(QStringLiteral("Show"), true)),
      m_up(new AppIconButton(IconId("arrow-up"), QStringLiteral("Move up"), kArrow)),
      m_down(new AppIconButton(IconId("arrow-down"), QStringLiteral("Move down"), kArrow)),
      m_dimming(new QGraphicsOpacityEffect(this))
{
    setObjectName(QStringLiteral("sidebarRow_") + id);
    auto* leading = new IconView(draggable ? IconId("grip-vertical") : icon, kGlyph);
    leading->setColorToken(&AppTokens::mutedForeground);
    if (draggable) {
        leading->setObjectName(QStringLiteral("sidebarGrip_") + id);
        leading->setCursor(Qt::OpenHandCursor);
        // Only a draggable row has a grip. The layout below makes this row its parent, which is
        // how SidebarPage gets from the grip back to the row.
        m_grip = leading;
    }

    AppTextFieldOptions options;
    // The default label is only a hint, so an entry without a label of its own has an empty field
    // and the default shows through.
    options.hint = defaultLabel;
    options.initialValue = initialLabel;
    m_name = new AppTextField(options);
    m_name->setObjectName(QStringLiteral("sidebarName_") + id);
    limitFieldText(m_name, kMaxLabelLength);
    m_name->lineEdit()->setAccessibleName(defaultLabel);
    // Connected after the field has been built with its initial value, so that value is not
    // reported as an edit.
    connect(m_name, &AppTextField::textChanged, this, &SidebarLayoutRow::labelChanged);
    auto* caption = new TextLabel(description, TextRole::BodySmall);
    applyRole(caption, TypeRole::Detail);
    caption->setColorToken(&AppTokens::mutedForeground);
    caption->setWordWrap(true);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(space::xs);
    texts->addWidget(m_name);
    texts->addWidget(caption);

    m_show->setObjectName(QStringLiteral("sidebarShow_") + id);
    m_show->setBordered(false);
    m_show->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(m_show, &AppCheckItem::changed, this, &SidebarLayoutRow::visibleChanged);
    m_up->setObjectName(QStringLiteral("sidebarUp_") + id);
    m_down->setObjectName(QStringLiteral("sidebarDown_") + id);
    connect(m_up, &QAbstractButton::clicked, this, &SidebarLayoutRow::moveUp);
    connect(m_down, &QAbstractButton::clicked, this, &SidebarLayoutRow::moveDown);

    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(space::mdLg, space::mdLg, space::md, space::mdLg);
    line->setSpacing(space::mdLg);
    line->addWidget(leading, 0, Qt::AlignVCenter);
    // The only stretch in the line: the texts take the spare width and the other items get none of
    // it.
    line->addLayout(texts, 1);
    line->addWidget(m_show, 0, Qt::AlignVCenter);
    line->addWidget(m_up, 0, Qt::AlignVCenter);
    line->addWidget(m_down, 0, Qt::AlignVCenter);

    // The effect stays installed for the row's life and is only switched on and off. Disabled, it
    // draws the row as it is; enabled, at 0.55.
    m_dimming->setOpacity(kHiddenOpacity);
    m_dimming->setEnabled(false);
    setGraphicsEffect(m_dimming);
}

void SidebarLayoutRow::setEntryVisible(bool visible)
{
    m_visible = visible;
    m_show->setValue(visible);
    m_dimming->setEnabled(!visible);
}

void SidebarLayoutRow::setCanHide(bool canHide)
{
    m_show->setEnabled(canHide);
    m_show->labelText()->setColorToken(canHide ? &AppTokens::foreground : &AppTokens::mutedForeground);
}

void SidebarLayoutRow::setCanMove(bool up, bool down)
{
    m_up->setEnabled(up);
    m_down->setEnabled(down);
}

void SidebarLayoutRow::setDragged(bool dragged)
{
    // Repaints only on a change; the flag affects nothing but the outline drawn in paintEvent.
    if (m_dragged == dragged)
        return;
    m_dragged = dragged;
    update();
}

void SidebarLayoutRow::paintEvent(QPaintEvent*)
{
    const AppTokens& t = tokensFor(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintRoundedBox(painter, QRectF(rect()), kRadius, t.card, m_dragged ? t.ring : t.border,
                    m_dragged ? 2.0 : 1.0);
}

} // namespace rurevuru

#include "moc_sidebar_layout_row.cpp"
