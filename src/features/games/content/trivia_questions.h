/*
 * Declares the shape of a four-option quiz question and the shared question list.
 */
#pragma once

#include <QList>
#include <QString>

#include <array>

namespace rurevuru {

struct TriviaQuestion
{
    QString question;
    std::array<QString, 4> options;
    int right; // index into options
};

const QList<TriviaQuestion>& triviaQuestions();

} // namespace rurevuru
