#pragma once

#include <QString>

class QWidget;

namespace rurevuru::test {

// Grabs a widget to <build>/screenshots/<name>.png so that a person can look at it.
// Returns the written path, or an empty string when the image could not be saved.
QString saveScreenshot(QWidget* widget, const QString& name);

} // namespace rurevuru::test
