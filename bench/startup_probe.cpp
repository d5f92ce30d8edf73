// The program's own start-up, timed to the first painted frame of a page: the sign-in page,
// or the page named by the first argument (the dashboard, for a start as a cached account).

#include "startup_first_paint.h"

#include "app/app_startup.h"
#include "state/state_container.h"

#include <QDir>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    FirstPaintProbe probe(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("LoginScreen"));
    int code = 0;
    {
        rurevuru::StateContainer container;
        rurevuru::useSystemSeams(container);
        rurevuru::AppStartup startup(container, QDir::currentPath(), QCoreApplication::applicationDirPath());
        startup.start();
        code = QApplication::exec();
    }
    return code;
}
