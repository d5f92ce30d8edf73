#include "theme/button_style.h"

#include <QAbstractButton>
#include <QStyle>

namespace rurevuru {
namespace {

// A button not polished yet takes its properties when it first is, in its window: polishing
// it here too would style it twice, once outside the window it ends up in.
void repolish(QAbstractButton* button)
{
    if (!button->testAttribute(Qt::WA_WState_Polished))
        return;
    button->style()->unpolish(button);
    button->style()->polish(button);
    button->updateGeometry();
    button->update();
}

const char* variantName(ButtonVariant variant)
{
    switch (variant) {
    case ButtonVariant::Filled:
        return "filled";
    case ButtonVariant::Tonal:
        return "tonal";
    case ButtonVariant::Text:
        return "text";
    case ButtonVariant::Icon:
        return "icon";
    case ButtonVariant::Destructive:
        return "destructive";
    case ButtonVariant::DestructiveOutlined:
        return "destructive-outlined";
    case ButtonVariant::Outlined:
        break;
    }
    return "outlined";
}

} // namespace

void setButtonVariant(QAbstractButton* button, ButtonVariant variant)
{
    button->setProperty("variant", QString::fromLatin1(variantName(variant)));
    repolish(button);
}

void setButtonSize(QAbstractButton* button, ButtonSize size)
{
    button->setProperty("small", size == ButtonSize::Small);
    repolish(button);
}

void setButtonSquare(QAbstractButton* button, bool square)
{
    button->setProperty("square", square);
    repolish(button);
}

} // namespace rurevuru
