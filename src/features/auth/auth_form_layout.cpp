/*
 * Builds the shared layout pieces of the sign-in forms from plain Qt layouts. Widgets made here
 * start without a parent; whoever adds them to a layout installed on a widget hands them to that
 * widget, which then deletes them. Until then the caller holds the returned pointer.
 */
#include "features/auth/auth_form_layout.h"

#include "features/auth/auth_chrome.h"
#include "features/auth/auth_info_banner.h"
#include "features/auth/auth_inline_link.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/type_role.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace rurevuru::authform {

void fillPage(QWidget* page, AuthChrome* chrome)
{
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(chrome);
}

QVBoxLayout* formColumn(QWidget* form, const QString& objectName)
{
    form->setObjectName(objectName);
    // Passing the form to the constructor installs the layout on it, so a form must not already
    // have one.
    auto* layout = new QVBoxLayout(form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(space::xl);
    return layout;
}

AuthInfoBanner* hiddenBanner(QVBoxLayout* column, const QString& objectName, bool error)
{
    auto* banner = new AuthInfoBanner(QString(), error);
    banner->setObjectName(objectName);
    // An explicitly hidden child stays hidden when its form is shown, and the column reserves no
    // room for it until it appears.
    banner->hide();
    column->addWidget(banner);
    return banner;
}

// The group becomes the parent of the label, the field and the hint.
QWidget* fieldGroup(QWidget* label, QWidget* field, TextLabel* hint)
{
    auto* group = new QWidget;
    auto* layout = new QVBoxLayout(group);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(space::sm);
    layout->addWidget(label);
    layout->addWidget(field);
    if (hint != nullptr)
        layout->addWidget(hint);
    return group;
}

TextLabel* smallHint(const QString& text)
{
    auto* hint = new TextLabel(text, TextRole::BodyMedium);
    // The role given above is only a starting point; font, line height and colour are replaced
    // here.
    hint->setTextFont(roleFont(TypeRole::Caption));
    hint->setLineHeight(1.4);
    hint->setColorToken(&AppTokens::mutedForeground);
    hint->setWordWrap(true);
    return hint;
}

QWidget* footerLine(TextLabel* prompt, AuthInlineLink* link)
{
    auto* line = new QWidget;
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(space::xs);
    // Equal stretches at both ends share the spare width, which keeps the pair centred.
    layout->addStretch(1);
    prompt->setColorToken(&AppTokens::mutedForeground);
    layout->addWidget(prompt, 0, Qt::AlignVCenter);
    layout->addWidget(link, 0, Qt::AlignVCenter);
    layout->addStretch(1);
    return line;
}

} // namespace rurevuru::authform
