#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Rurevuru"));
    window.resize(1440, 900);
    window.setMinimumSize(360, 640);
    window.show();
    return app.exec();
}
