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
    row->setContentsMargins(kShadow + space::lg, kShadow + space::lg, kShadow + space::lg,
                            kShadow + space::lg);
    row->setSpacing(space::md);
    row->addWidget(m_save);
    row->addWidget(m_cancel);
    row->addStretch(1);
    connect(m_save, &QPushButton::clicked, this, [onSave = std::move(onSave)] { onSave(); });
    connect(m_cancel, &QPushButton::clicked, this, [onCancel = std::move(onCancel)] { onCancel(); });
}

QRect EditFloatingBar::barRect() const
{
    return rect().adjusted(kShadow, kShadow, -kShadow, -kShadow);
}

void EditFloatingBar::paintEvent(QPaintEvent*)
{
    const AppTokens& t = tokensFor(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(barRect());
    BoxShadowPainter::paint(painter, box, kRadius,
                            BoxShadowPainter::elevationShadows(6, withOpacity(Qt::black, 0.35)));
    paintRoundedBox(painter, box, kRadius, withOpacity(t.background, 0.92), t.border);
}

} // namespace rurevuru

#include "moc_edit_floating_bar.cpp"
