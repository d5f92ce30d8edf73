#include "theme/button_style.h"

#include <QAbstractButton>
#include <QStyle>

namespace rurevuru {
namespace {

void repolish(QAbstractButton* button)
{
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
