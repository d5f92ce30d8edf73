#pragma once

#include <QString>

#include <gtest/gtest.h>

class QWidget;

namespace rurevuru::test {

// Grabs a widget to <build>/screenshots/<name>.png so that a person can look at it.
// Returns the written path, or an empty string when the image could not be saved.
QString saveScreenshot(QWidget* widget, const QString& name);

// Grabs a widget as saveScreenshot does and compares the picture with the reference
// tests/<area>/reference/<name>.png. They match when the sizes agree and few pixels
// differ by more than a little in a colour channel, so that anti-aliasing on another
// machine does not count but a moved edge, a lost icon or a wrong colour does. A new
// picture that is right replaces the references: cmake -P scripts/update_references.cmake
::testing::AssertionResult matchesReference(QWidget* widget, const QString& area, const QString& name);

} // namespace rurevuru::test
