#pragma once

#include "theme/type_role.h"

#include <QString>

namespace rurevuru {

class TextLabel;

// Secondary text (descriptions, counts, empty notes): wrapped, in mutedForeground, in the
// role's font and line height. name, when given, becomes its object name.
TextLabel* mutedText(const QString& text, TypeRole role = TypeRole::Body, const QString& name = {});
// A caption under a control or a section: the small muted text.
TextLabel* captionText(const QString& text, const QString& name = {});

} // namespace rurevuru
