#pragma once

#include "theme/app_theme.h"

#include <QFuture>
#include <QString>

namespace rurevuru {

// As AppTheme::writeSheetImages, for a theme that may be wanted later: only the drawing is
// done here, and the file is written on a worker thread. The write uses the application object:
// whoever starts it waits for it before the application goes.
QFuture<void> writeSheetImagesLater(const ThemeData& theme, const QString& imageFolder);

} // namespace rurevuru
