// The yardstick of the start-up benchmark: a bare Qt window of the program's size, shown
// and left running; bench/first_frame times its first frame from outside, as it does the
// program's.

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setCentralWidget(new QWidget);
    window.resize(1440, 900);
    window.setMinimumSize(360, 640);
    window.setWindowTitle(QStringLiteral("Rurevuru"));
    window.show();
    return QApplication::exec();
}
