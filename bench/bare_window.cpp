// The yardstick of the start-up benchmark: a bare Qt window of the program's size, timed
// to its first painted frame exactly as the program is.

#include "startup_first_paint.h"

#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    FirstPaintProbe probe(QStringLiteral("bare"));
    QMainWindow window;
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("bare"));
    window.setCentralWidget(content);
    window.resize(1440, 900);
    window.setMinimumSize(360, 640);
    window.setWindowTitle(QStringLiteral("Rurevuru"));
    window.show();
    return QApplication::exec();
}
