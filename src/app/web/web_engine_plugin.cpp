/*
 * Makes web views for a host that handles them as plain QWidget pointers, and loads addresses into
 * them. createView gives each view a page of its own, whose window requests end in the host's
 * callback; load gets the view back by a cast.
 */
#include "app/web/web_engine_plugin.h"

#include <QWebEnginePage>
#include <QWebEngineView>

namespace rurevuru {

namespace {

class PlayerPage final : public QWebEnginePage
{
public:
    PlayerPage(std::function<void()> onRefusedWindow, QObject* parent)
        : QWebEnginePage(parent), m_onRefusedWindow(std::move(onRefusedWindow))
    {}

protected:
    // A player opens no windows: no pop-ups, no new tabs.
    QWebEnginePage* createWindow(WebWindowType) override
    {
        if (m_onRefusedWindow)
            m_onRefusedWindow();
        return nullptr;
    }

private:
    std::function<void()> m_onRefusedWindow;
};

} // namespace

QWidget* WebEnginePlugin::createView(std::function<void(bool ok)> onLoaded,
                                     std::function<void()> onRefusedWindow)
{
    auto* view = new QWebEngineView;
    // With the view as parent, the page is deleted along with it; setPage alone would not take
    // ownership.
    auto* page = new PlayerPage(std::move(onRefusedWindow), view);
    page->setBackgroundColor(Qt::transparent);
    view->setPage(page);
    // The page is the view's child: its signal ends with the view.
    connect(page, &QWebEnginePage::loadFinished, view, [onLoaded = std::move(onLoaded)](bool ok) {
        if (onLoaded)
            onLoaded(ok);
    });
    return view;
}

void WebEnginePlugin::load(QWidget* view, const QUrl& url)
{
    // A null pointer or a widget of another type fails the cast, and the call does nothing.
    if (auto* webView = qobject_cast<QWebEngineView*>(view))
        webView->load(url);
}

} // namespace rurevuru

#include "moc_web_engine_plugin.cpp"
