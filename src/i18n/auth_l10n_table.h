#pragma once

#include "i18n/auth_l10n.h"

#include <array>
#include <vector>

namespace rurevuru {

// One text of the sign-in pages in every language, in the order of appLocales:
// en, es, fr, zh, hi, th.
struct AuthL10nRow
{
    QString AuthL10n::*field;
    std::array<const char*, 6> texts;
};

const std::vector<AuthL10nRow>& authL10nTable();

} // namespace rurevuru
