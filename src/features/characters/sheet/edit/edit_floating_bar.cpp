/*
 * Lays out the save and cancel buttons over a translucent box with a shadow and passes their
 * clicks to the two callbacks. The widget is larger than the box by kShadow on each side; the
 * layout margins, barRect and the painting all count on that room.
 */
#include "features/characters/sheet/edit/edit_floating_bar.h"

#include "theme/box_shadow_painter.h"
#include "theme/button_style.h"
#include "theme/spacing.h"
#include "theme/theme_controller.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>

namespace rurevuru {

EditFloatingBar::EditFloatingBar(std::function<void()> onSave, std::function<void()> onCancel,
                                 QWidget* parent)
    : QWidget(parent), m_save(new QPushButton(QStringLiteral("Save changes"), this)),
      m_cancel(new QPushButton(QStringLiteral("Cancel"), this))
{
    setObjectName(QStringLiteral("sheetEditFloatingBar"));
    m_save->setObjectName(QStringLiteral("sheetFloatingSave"));
    m_cancel->setObjectName(QStringLiteral("sheetFloatingCancel"));
    setButtonVariant(m_save, ButtonVariant::Filled);
    setButtonVariant(m_cancel, ButtonVariant::Outlined);
    auto* row = new QHBoxLayout(this);
    // The first part skips the shadow's room, the second is the padding inside the box.
    row->setContentsMargins(kShadow + space::lg, kShadow + space::lg, kShadow + space::lg,
                            kShadow + space::lg);
    row->setSpacing(space::md);
    row->addWidget(m_save);
    row->addWidget(m_cancel);
    row->addStretch(1);
    // The callback is called without a check, so it must not be empty. The same holds for the
    // cancel button.
    connect(m_save, &QPushButton::clicked, this, [onSave = std::move(onSave)] { onSave(); });
    connect(m_cancel, &QPushButton::clicked, this, [onCancel = std::move(onCancel)] { onCancel(); });
}

QRect EditFloatingBar::barRect() const
{
    return rect().adjusted(kShadow, kShadow, -kShadow, -kShadow);
}

// The bar sits over the page as it scrolls and as dialogs close over it, each time drawn
// again: its box and blurred shadow are one picture, drawn once for its size and colours.
void EditFloatingBar::paintEvent(QPaintEvent*)
{
    const AppTokens& t = tokensFor(this);
    const QColor fill = withOpacity(t.background, 0.92);
    const qreal ratio = devicePixelRatioF();
    // The key has to name whatever changes the picture. Size, pixel ratio and both colours with
    // their alpha are in it, so a resize or a theme change gives a new picture; anything else made
    // variable in the drawing must be added.
    const QString key = QStringLiteral("sheetFloatingBar/%1x%2@%3/%4/%5")
                            .arg(width())
                            .arg(height())
                            .arg(ratio)
                            .arg(fill.rgba(), 0, 16)
                            .arg(t.border.rgba(), 0, 16);
    const QRectF box(barRect());
    const QPixmap picture = sharedPicture(key, size(), ratio, [&](QPainter& painter) {
        // The shadow is drawn first so that the box lies on top of it.
        BoxShadowPainter::paint(painter, box, kRadius,
                                BoxShadowPainter::elevationShadows(6, withOpacity(Qt::black, 0.35)));
        paintRoundedBox(painter, box, kRadius, fill, t.border);
    });
    QPainter painter(this);
    painter.drawPixmap(0, 0, picture);
}

} // namespace rurevuru

#include "moc_edit_floating_bar.cpp"
