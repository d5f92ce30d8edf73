#pragma once

#include <QList>
#include <QRgb>
#include <QString>

namespace rurevuru {

// A pad of the sequence memory game: its number, its label and its colour.
struct SimonPad
{
    int number;
    QString label;
    QRgb color;
};

const QList<SimonPad>& simonPads();

} // namespace rurevuru
