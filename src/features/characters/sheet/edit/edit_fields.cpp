/*
 * Turns typed or stored values into whole numbers and builds the fields and button the edit forms
 * share. The builders return widgets without a parent, which the caller has to place.
 */
#include "features/characters/sheet/edit/edit_fields.h"

#include "data/json/json_util.h"
#include "theme/button_style.h"
#include "theme/icons.h"
#include "theme/theme_controller.h"
#include "widgets/app_button.h"
#include "widgets/app_text_field.h"
#include "widgets/page_helpers.h"

#include <QPushButton>
#include <QRegularExpressionValidator>

#include <algorithm>
#include <cmath>
#include <limits>

namespace rurevuru {

int parseWholeNumber(const QString& text, int fallback, std::optional<std::pair<int, int>> clamp)
{
    bool ok = false;
    int value = text.toInt(&ok);
    // A number too large for int fails as well, so it gives the fallback and not the upper bound.
    // The fallback passes through the clamp too.
    if (!ok)
        value = fallback;
    if (clamp)
        value = std::clamp(value, clamp->first, clamp->second);
    return value;
}

int storedWholeNumber(const Json& value, int fallback)
{
    if (value.is_number_integer()) {
        // Read wide first, so a stored number beyond int ends at the nearest limit and does not
        // wrap.
        const auto wide = value.get<std::int64_t>();
        return int(
            std::clamp<std::int64_t>(wide, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    }
    if (value.is_number()) {
        const double whole = std::trunc(value.get<double>());
        // Truncation goes towards zero: 3.9 gives 3 and -3.9 gives -3. NaN has to be caught here
        // because clamp would let it through, and converting it to int is undefined.
        if (std::isnan(whole))
            return fallback;
        return int(
            std::clamp<double>(whole, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    }
    return fallback;
}

AppTextField* numberField(const QString& label, int initial, bool takesSign, const QString& description)
{
    AppTextFieldOptions options;
    options.label = label;
    options.initialValue = QString::number(initial);
    options.numeric = true;
    options.description = description;
    QValidator* digits = nullptr;
    if (!takesSign) {
        // The pattern also accepts the empty text, so the field can be cleared while typing.
        digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")));
        options.validator = digits;
    }
    auto* field = new AppTextField(options);
    // The options need the validator before the field exists, so it is made without a parent and
    // given to the field afterwards, which then deletes it.
    if (digits != nullptr)
        digits->setParent(field);
    return field;
}

AppTextField* textField(const QString& label, const QString& initial, const QString& hint, bool required)
{
    AppTextFieldOptions options;
    options.label = label;
    options.hint = hint;
    options.initialValue = initial;
    options.required = required;
    return new AppTextField(options);
}

QPushButton* addEntryButton(const QString& text)
{
    return appButton(text, {.size = ButtonSize::Small, .icon = IconId("plus"), .iconSize = 14});
}

} // namespace rurevuru
