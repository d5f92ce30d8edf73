/*
 * Draws a selectable row whose stored value changes only through setValue(). A click reports the
 * opposite value through changed(), and the owner's answer repaints the indicator, which reads the
 * value straight from the item. The row's own painting covers hover, press and focus, while its
 * layout supplies the sizes.
 */
#include "widgets/app_check_item.h"

#include "theme/app_style.h"
#include "theme/box_shadow_painter.h"
#include "theme/focus_ring.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace rurevuru {
namespace {

constexpr int kPadding = 8;
constexpr int kBoxSize = 18;
constexpr int kGap = 8;

// The drawn check box; the row takes every click.
class CheckIndicator : public QWidget
{
public:
    CheckIndicator(const AppCheckItem* item, QWidget* parent) : QWidget(parent), m_item(item)
    {
        setFixedSize(kBoxSize, kBoxSize);
        // The indicator covers part of the button, so without this a press on it would not reach
        // the row beneath. Both text labels are set the same way.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        paintCheckBox(painter, QRectF(rect()), m_item->value(), tokensFor(this), 1.5);
    }

private:
    const AppCheckItem* m_item;
};

} // namespace

AppCheckItem::AppCheckItem(const QString& label, bool value, const QString& description, QWidget* parent)
    : QAbstractButton(parent), m_value(value), m_descriptionText(description)
{
    setCursor(Qt::PointingHandCursor);
    // Tab reaches the row, but a mouse click does not move the focus to it.
    setFocusPolicy(Qt::TabFocus);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    row->setSpacing(kGap);
    m_box = new CheckIndicator(this, this);
    // Top alignment keeps the box beside the first line when the text wraps or a description
    // follows.
    row->addWidget(m_box, 0, Qt::AlignTop);

    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    m_label = new TextLabel(this);
    m_label->setLineHeight(1.35);
    m_label->setWordWrap(true);
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_description = new TextLabel(this);
    m_description->setTextFont(appFont(13, 400));
    m_description->setLineHeight(1.35);
    m_description->setColorToken(&AppTokens::mutedForeground);
    m_description->setWordWrap(true);
    m_description->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(m_label);
    column->addWidget(m_description);
    row->addLayout(column, 1);

    m_label->setText(label);
    // Needs both labels to exist, since it sets the font of one and the text and visibility of the
    // other.
    refreshText();
    // m_value is left alone here: if the owner does not call setValue(), the box goes on showing
    // the old state and the next click emits the same value again.
    connect(this, &QAbstractButton::clicked, this, [this] { emit changed(!m_value); });
}

// Emits nothing, so an owner can call it from its changed() handler without starting a loop.
void AppCheckItem::setValue(bool value)
{
    if (m_value == value)
        return;
    m_value = value;
    m_box->update();
}

void AppCheckItem::setLabel(const QString& label)
{
    m_label->setText(label);
}

void AppCheckItem::setDescription(const QString& description)
{
    m_descriptionText = description;
    refreshText();
}

void AppCheckItem::refreshText()
{
    // A description of only blanks counts as none, but a real one is shown untrimmed.
    const bool hasDescription = !m_descriptionText.trimmed().isEmpty();
    // The label is semibold as a heading over a description and regular when it stands alone. A
    // hidden description takes no room in the column, nor does the spacing before it.
    m_label->setTextFont(appFont(14, hasDescription ? 600 : 400));
    m_description->setText(m_descriptionText);
    m_description->setVisible(hasDescription);
    updateGeometry();
}

QSize AppCheckItem::sizeHint() const
{
    QSize hint = layout()->sizeHint();
    return hint;
}

QSize AppCheckItem::minimumSizeHint() const
{
    return layout()->minimumSize();
}

// Wrapping makes the height depend on the width. The text column gets the width less 42: two
// paddings of 8, the box of 18 and the gap of 8. A row 300 wide therefore wraps its text at 258.
int AppCheckItem::heightForWidth(int width) const
{
    return layout()->totalHeightForWidth(width);
}

void AppCheckItem::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void AppCheckItem::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void AppCheckItem::setBordered(bool bordered)
{
    m_bordered = bordered;
    update();
}

void AppCheckItem::paintEvent(QPaintEvent*)
{
    const AppTokens& tokens = tokensFor(this);
    QPainter painter(this);
    // isDown() keeps the highlight while Space is held, when the pointer may be elsewhere.
    const bool highlighted = m_hovered || isDown();
    const bool focused = showsKeyboardFocus(this);
    QColor border = focused ? withOpacity(tokens.ring, 0.35) : tokens.border;
    // Focus wins over setBordered(false): an item without an outline still gets the ring colour
    // while it shows keyboard focus.
    if (!m_bordered && !focused)
        border = Qt::transparent;
    paintRoundedBox(painter, QRectF(rect()), 8, highlighted ? tokens.accent : QColor(Qt::transparent),
                    border);
}

} // namespace rurevuru

#include "moc_app_check_item.cpp"
