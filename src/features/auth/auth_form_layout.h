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

// Wraps the label's text and lets its height follow the width it is given. A wrapped
// TextLabel is otherwise held to the height of its preferred width (at most 480), so a
// shorter text in a narrower column would lose its second line.
void wrapText(TextLabel* label);

// A label, its field and, when given, a small muted line under it, 6 apart.
QWidget* fieldGroup(QWidget* label, QWidget* field, TextLabel* hint = nullptr);
// The small muted line under a field (size 12).
TextLabel* smallHint(const QString& text);
// A centred line: the muted prompt, a space, then the link.
QWidget* footerLine(TextLabel* prompt, AuthInlineLink* link);

} // namespace authform

} // namespace rurevuru
