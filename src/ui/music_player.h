#pragma once

#include "state/object_value.h"
#include "state/provider.h"

#include <QUrl>
#include <QWidget>

#include <memory>

namespace rurevuru {

// An embedded page that plays one item of a music or video service. It starts empty;
// load() begins loading and loaded() reports, once, whether the page came up. Deleting the
// widget disposes the page.
class MusicPlayer : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;

    virtual void load(const QUrl& url) = 0;

signals:
    void loaded(bool ok);
};

// Makes players. A machine without a usable web engine gets none, and the cards then offer
// to open the link in the browser instead.
class MusicPlayerFactory
{
public:
    virtual ~MusicPlayerFactory() = default;
    // A new player, or null when none can run here.
    virtual std::unique_ptr<MusicPlayer> create() = 0;
};

// The players the program embeds. Without one given at start there is no engine: every
// player falls back to the browser.
extern const Provider<ObjectValue<MusicPlayerFactory>> musicPlayerFactoryProvider;

} // namespace rurevuru
