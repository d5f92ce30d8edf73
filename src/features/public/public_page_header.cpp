#include "features/public/public_page_header.h"

#include "theme/button_style.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/type_role.h"
#include "ui/app_navigation.h"
#include "widgets/page_helpers.h"
#include "widgets/wrap_layout.h"

#include <QEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace rurevuru {

namespace {

int heightAt(const QWidget* widget, int width)
{
    return widget->hasHeightForWidth() ? widget->heightForWidth(width) : widget->sizeHint().height();
}

} // namespace

PublicPageHeader::PublicPageHeader(const QString& title, const QString& description,
                                   const QList<QWidget*>& actions, QWidget* parent)
    : QWidget(parent), m_text(new QWidget(this)), m_title(new TextLabel(title, TextRole::HeadlineLarge)),
      m_description(new TextLabel(description, TextRole::BodyMedium)), m_buttons(new QWidget(this))
{
    setObjectName(QStringLiteral("public-page-header"));
    m_title->setTextFont(roleFont(TypeRole::Display));
    m_title->setLineHeight(1.2);
    m_title->setWordWrap(true);
    m_description->setColorToken(&AppTokens::mutedForeground);
    m_description->setWordWrap(true);
    auto* text = new QVBoxLayout(m_text);
    text->setContentsMargins(0, 0, 0, 0);
    text->setSpacing(space::sm);
    text->addWidget(m_title);
    text->addWidget(m_description);

    auto* wrap = new WrapLayout(m_buttons, space::md, space::md);
    wrap->setContentsMargins(0, 0, 0, 0);
    for (QWidget* action : actions)
        wrap->addWidget(action);
    m_login = new QPushButton(QStringLiteral("Login"));
    m_login->setObjectName(QStringLiteral("public-login-button"));
    setButtonVariant(m_login, ButtonVariant::Outlined);
    setButtonSize(m_login, ButtonSize::Small);
    m_signup = new QPushButton(QStringLiteral("Sign up"));
    m_signup->setObjectName(QStringLiteral("public-signup-button"));
    setButtonVariant(m_signup, ButtonVariant::Filled);
    setButtonSize(m_signup, ButtonSize::Small);
    wrap->addWidget(m_login);
    wrap->addWidget(m_signup);
    connect(m_login, &QPushButton::clicked, this, [this] { goTo(this, QStringLiteral("/login")); });
    connect(m_signup, &QPushButton::clicked, this, [this] { goTo(this, QStringLiteral("/signup")); });

    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

PublicPageHeader::Geometry PublicPageHeader::compute(int width) const
{
    Geometry g;
    const int buttonsWidth = qMin(m_buttons->sizeHint().width(), width);
    if (width >= kRowMinWidth) {
        const int textWidth = qMax(0, width - kGap - buttonsWidth);
        g.text = QRect(0, 0, textWidth, heightAt(m_text, textWidth));
        g.buttons = QRect(width - buttonsWidth, 0, buttonsWidth, heightAt(m_buttons, buttonsWidth));
        g.height = qMax(g.text.height(), g.buttons.height());
        return g;
    }
    g.text = QRect(0, 0, width, heightAt(m_text, width));
    g.buttons = QRect(0, g.text.bottom() + 1 + kGap, width, heightAt(m_buttons, width));
    g.height = g.buttons.bottom() + 1;
    return g;
}

int PublicPageHeader::heightForWidth(int width) const
{
    return compute(width).height;
}

QSize PublicPageHeader::sizeHint() const
{
    const int width = qMax(kRowMinWidth, m_text->sizeHint().width() + kGap + m_buttons->sizeHint().width());
    return {width, compute(width).height};
}

QSize PublicPageHeader::minimumSizeHint() const
{
    const int width = qMax(m_title->minimumSizeHint().width(), m_buttons->minimumSizeHint().width());
    return {width, compute(width).height};
}

bool PublicPageHeader::event(QEvent* event)
{
    if (event->type() == QEvent::LayoutRequest) {
        placeChildren();
        updateGeometry();
    }
    return QWidget::event(event);
}

void PublicPageHeader::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeChildren();
}

void PublicPageHeader::placeChildren()
{
    const Geometry g = compute(width());
    m_text->setGeometry(g.text);
    m_buttons->setGeometry(g.buttons);
    if (g.height != height())
        updateGeometry();
}

} // namespace rurevuru

#include "moc_public_page_header.cpp"
