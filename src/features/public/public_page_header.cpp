/*
 * Builds the header of a public page: the caller's actions come first, then a Login and a Sign up
 * button, together in a wrapping row that is handed to a PageHeader. Clicking either button
 * navigates through goTo, with the header as its starting widget, to /login or /signup.
 */
#include "features/public/public_page_header.h"

#include "theme/spacing.h"
#include "ui/app_navigation.h"
#include "widgets/app_button.h"
#include "widgets/page_header.h"
#include "widgets/wrap_layout.h"

#include <QPushButton>

namespace rurevuru {

PageHeader* publicPageHeader(const QString& title, const QString& description, const QList<QWidget*>& actions)
{
    auto* buttons = new QWidget;
    auto* wrap = new WrapLayout(buttons, space::md, space::md);
    wrap->setContentsMargins(0, 0, 0, 0);
    for (QWidget* action : actions)
        wrap->addWidget(action);
    auto* login = appButton(QStringLiteral("Login"),
                            {.size = ButtonSize::Small, .name = QStringLiteral("public-login-button")});
    auto* signup = appButton(QStringLiteral("Sign up"), {.variant = ButtonVariant::Filled,
                                                         .size = ButtonSize::Small,
                                                         .name = QStringLiteral("public-signup-button")});
    wrap->addWidget(login);
    wrap->addWidget(signup);
    auto* header = new PageHeader(title, description, buttons);
    header->setObjectName(QStringLiteral("public-page-header"));
    // The header is the context object, so the connection ends when it is destroyed and the lambda
    // never runs with a dead pointer.
    QObject::connect(login, &QPushButton::clicked, header,
                     [header] { goTo(header, QStringLiteral("/login")); });
    QObject::connect(signup, &QPushButton::clicked, header,
                     [header] { goTo(header, QStringLiteral("/signup")); });
    return header;
}

} // namespace rurevuru
