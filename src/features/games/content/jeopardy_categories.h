#pragma once

#include <QList>
#include <QString>

namespace rurevuru {

// One square of the quiz board's content: the clue read out and its response, phrased as
// a question.
struct JeopardyPair
{
    QString clue;
    QString response;
};

struct JeopardyCategory
{
    QString name;
    QList<JeopardyPair> pairs; // five, from the 200 row down to the 1000 row
};

// The six categories in board order.
const QList<JeopardyCategory>& jeopardyCategories();

// The final round: one fixed clue, worth a fixed award.
struct JeopardyFinal
{
    QString categoryLine;
    QString clue;
    QString response;
    int award;
};

const JeopardyFinal& jeopardyFinal();

} // namespace rurevuru
