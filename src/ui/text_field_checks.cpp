#include "ui/text_field_checks.h"

#include "ui/number_field_check.h"
#include "widgets/app_text_field.h"

#include <QLineEdit>
#include <QPointer>
#include <QValidator>

#include <algorithm>
#include <utility>

namespace rurevuru {
namespace {

// The number of characters `a` and `b` share at their start, never ending inside a pair.
qsizetype sharedStart(const QString& a, const QString& b)
{
    qsizetype n = 0;
    while (n < a.size() && n < b.size() && a.at(n) == b.at(n))
        ++n;
    if (n > 0 && b.at(n - 1).isHighSurrogate())
        --n;
    return n;
}

// The same at their end, within what follows the first `start` characters of either.
qsizetype sharedEnd(const QString& a, const QString& b, qsizetype start)
{
    qsizetype n = 0;
    while (n < a.size() - start && n < b.size() - start && a.at(a.size() - 1 - n) == b.at(b.size() - 1 - n))
        ++n;
    if (n > 0 && b.at(b.size() - n).isLowSurrogate())
        --n;
    return n;
}

// Cuts what is too long rather than refusing it, and remembers that it did for the change it
// is part of. Like a line edit's own limit it keeps what stood before an edit and cuts what
// the edit brought in, so a paste into the middle never pushes the end of the text out.
class CuttingValidator : public QValidator
{
public:
    // `inner`, the field's own validator when it has one, judges what is left after a cut.
    CuttingValidator(int limit, const QString& text, const QValidator* inner, QObject* parent)
        : QValidator(parent), m_limit(std::max(limit, 0)), m_last(text), m_inner(inner)
    {}

    void fixup(QString& input) const override
    {
        if (m_inner)
            m_inner->fixup(input);
    }

    State validate(QString& input, int& position) const override
    {
        if (input.size() > m_limit) {
            const qsizetype start = sharedStart(m_last, input);
            const qsizetype end = sharedEnd(m_last, input, start);
            qsizetype room = m_limit - start - end;
            if (room < 0) {
                // What stood before was too long already (a stored text): its end goes.
                input.truncate(m_limit);
                if (!input.isEmpty() && input.back().isHighSurrogate())
                    input.chop(1);
                position = int(input.size());
            } else {
                if (room > 0 && input.at(start + room - 1).isHighSurrogate())
                    --room;
                input = input.left(start + room) + input.right(end);
                position = int(start + room);
            }
            m_cut = true;
        }
        const State state = m_inner ? m_inner->validate(input, position) : Acceptable;
        if (state == Invalid)
            m_cut = false; // the edit is refused whole: nothing was cut
        else
            m_last = input;
        return state;
    }

    // Whether the text now shown was cut; asking forgets it.
    bool takeCut() const { return std::exchange(m_cut, false); }

private:
    int m_limit;
    mutable QString m_last;
    QPointer<const QValidator> m_inner;
    mutable bool m_cut = false;
};

} // namespace

QString textCutProblem(int limit)
{
    return QStringLiteral("Cut to %1 characters, the most this field holds.").arg(limit);
}

QString nameMissingProblem()
{
    return QStringLiteral("A name is needed.");
}

bool checkNameGiven(AppTextField* field)
{
    const bool given = !field->text().trimmed().isEmpty();
    if (!given)
        setFieldError(field, nameMissingProblem());
    else if (fieldError(field) == nameMissingProblem())
        setFieldError(field, QString());
    return given;
}

void limitFieldText(AppTextField* field, int limit)
{
    QLineEdit* line = field->lineEdit();
    if (!line)
        return;
    auto* validator = new CuttingValidator(limit, line->text(), line->validator(), line);
    line->setValidator(validator);
    const QString problem = textCutProblem(limit);
    // The line edit's text changes once per edit, after the validator had its say.
    QObject::connect(line, &QLineEdit::textChanged, field, [field, validator, problem] {
        if (validator->takeCut())
            setFieldError(field, problem);
        else if (fieldError(field) == problem)
            setFieldError(field, QString());
    });
    // A text already there is held to the limit too.
    if (const QString text = line->text(); text.size() > limit) {
        line->clear();
        line->setText(text);
    }
}

} // namespace rurevuru
