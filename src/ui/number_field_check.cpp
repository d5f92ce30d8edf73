/*
 * Sorts typed text by how it fits a whole-number range, turns a misfit into a message and shows
 * that in the field's description line. The error and the description it displaces are kept as
 * dynamic properties on the field itself, so nothing here holds state between calls.
 */
#include "ui/number_field_check.h"

#include "theme/text_label.h"
#include "widgets/app_text_field.h"

#include <QRegularExpression>
#include <QVariant>

namespace rurevuru {

WholeNumberFit wholeNumberFit(const QString& text, std::int64_t low, std::int64_t high)
{
    static const QRegularExpression whole(QStringLiteral("^[+-]?\\d+$"));
    const QString trimmed = text.trimmed();
    if (!whole.match(trimmed).hasMatch())
        return WholeNumberFit::notNumber;
    const bool negative = trimmed.startsWith(QLatin1Char('-'));
    bool ok = false;
    const qlonglong value = trimmed.toLongLong(&ok);
    // The pattern has matched, so a failed conversion means the digits exceed 64 bits, and the
    // sign tells at which end: "-99999999999999999999" is tooSmall.
    if (!ok)
        return negative ? WholeNumberFit::tooSmall : WholeNumberFit::tooLarge;
    if (value > high)
        return WholeNumberFit::tooLarge;
    if (value < low)
        return WholeNumberFit::tooSmall;
    return WholeNumberFit::fits;
}

QString wholeNumberProblem(WholeNumberFit fit)
{
    switch (fit) {
    case WholeNumberFit::tooLarge:
        return QStringLiteral("This number is too large.");
    case WholeNumberFit::tooSmall:
        return QStringLiteral("This number is too small.");
    // notNumber gives no message, just as fits does, so blank text or letters pass
    // checkNumberField.
    default:
        return QString();
    }
}

namespace {

// The field's own description while an error takes its place, and the error itself.
constexpr const char* kKeptDescription = "rurevuruKeptDescription";
constexpr const char* kError = "rurevuruFieldError";

} // namespace

void setFieldError(AppField* field, const QString& error)
{
    const QString before = fieldError(field);
    // Clearing a field that has no error must stop here: the restore below would find nothing kept
    // and blank the description.
    if (before == error)
        return;
    // Saved only on the step from no error to an error. When one error replaces another, the
    // description is already the first error and would overwrite the kept text.
    if (before.isEmpty())
        field->setProperty(kKeptDescription, field->description());
    field->setProperty(kError, error);
    if (error.isEmpty()) {
        const QString kept = field->property(kKeptDescription).toString();
        // A field without a description gets none back: an empty one would still take room.
        field->setDescription(kept.isEmpty() ? QString() : kept);
        field->setProperty(kKeptDescription, QVariant());
        field->descriptionLabel()->setColorToken(&AppTokens::mutedForeground);
        return;
    }
    field->setDescription(error);
    field->descriptionLabel()->setColorToken(&AppTokens::destructive);
}

QString fieldError(const AppField* field)
{
    return field->property(kError).toString();
}

bool checkNumberField(AppTextField* field, std::int64_t low, std::int64_t high)
{
    const QString problem = wholeNumberProblem(wholeNumberFit(field->text(), low, high));
    setFieldError(field, problem);
    return problem.isEmpty();
}

} // namespace rurevuru
