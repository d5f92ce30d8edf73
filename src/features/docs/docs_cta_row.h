#pragma once

#include <QList>

class QWidget;

namespace rurevuru {

// A guide section's buttons, left to right 8 apart, wrapping onto further rows 8 apart
// when the width runs out. Takes ownership of the buttons.
QWidget* docsCtaRow(const QList<QWidget*>& buttons);

} // namespace rurevuru
