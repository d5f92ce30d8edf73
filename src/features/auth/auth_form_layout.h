#pragma once

#include <QString>

class QWidget;

namespace rurevuru {

class AuthInlineLink;
class TextLabel;

// The pieces the three sign-in forms share in their layout.
namespace authform {

// The placeholder of the e-mail fields.
inline const QString kEmailPlaceholder = QStringLiteral("you@example.com");

// A label, its field and, when given, a small muted line under it, 6 apart.
QWidget* fieldGroup(QWidget* label, QWidget* field, TextLabel* hint = nullptr);
// The small muted line under a field (size 12).
TextLabel* smallHint(const QString& text);
// A centred line: the muted prompt, a space, then the link.
QWidget* footerLine(TextLabel* prompt, AuthInlineLink* link);

} // namespace authform

} // namespace rurevuru
