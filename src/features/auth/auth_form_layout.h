#pragma once

#include <QString>

class QVBoxLayout;
class QWidget;

namespace rurevuru {

class AuthChrome;
class AuthInfoBanner;
class AuthInlineLink;
class TextLabel;

// The pieces the three sign-in forms share in their layout.
namespace authform {

// The placeholder of the e-mail fields.
inline const QString kEmailPlaceholder = QStringLiteral("you@example.com");

// Fills a sign-in page with its frame, edge to edge.
void fillPage(QWidget* page, AuthChrome* chrome);
// The form's column: no margins, 16 between its rows.
QVBoxLayout* formColumn(QWidget* form, const QString& objectName);
// A banner added to the column, hidden until a message is shown in it.
AuthInfoBanner* hiddenBanner(QVBoxLayout* column, const QString& objectName, bool error);
// A label, its field and, when given, a small muted line under it, 6 apart.
QWidget* fieldGroup(QWidget* label, QWidget* field, TextLabel* hint = nullptr);
// The small muted line under a field (size 12).
TextLabel* smallHint(const QString& text);
// A centred line: the muted prompt, a space, then the link.
QWidget* footerLine(TextLabel* prompt, AuthInlineLink* link);

} // namespace authform

} // namespace rurevuru
