#include "app/app_startup.h"
#include "app/web_music_players.h"
#include "state/state_container.h"

#include <QApplication>
#include <QDir>
#include <QThreadPool>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    int code = 0;
    {
        rurevuru::StateContainer container;
        rurevuru::useSystemSeams(container);
        rurevuru::useWebMusicPlayers(container);
        rurevuru::AppStartup startup(container, QDir::currentPath(), QCoreApplication::applicationDirPath());
        startup.start();
        code = QApplication::exec();
        // The window and its pages are dropped by startup's destructor, then the values,
        // the store last among them, by the container's.
    }
    // Workers still under way (text shaped ahead, pictures written) use the fonts and the
    // platform's pieces, which go with the application: they finish first, or the exit aborts.
    QThreadPool::globalInstance()->waitForDone();
    return code;
}
