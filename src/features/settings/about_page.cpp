/*
 * Builds the about section of the settings: one card with an introduction, the program's version
 * and a note naming the server in use. The server's name is worked out from the chosen environment
 * and the site root that belongs to it. That path runs once while the page is made and again when
 * the environment changes, so the note follows a switch.
 */
#include "features/settings/about_page.h"

#include "data/remote/api_config.h"
#include "data/remote/app_update.h"
#include "features/settings/settings_card_body.h"
#include "features/settings/settings_text.h"
#include "state/preference_providers.h"
#include "state/session_providers.h"
#include "state/session_seams.h"
#include "state/state_container.h"
#include "theme/app_theme.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/type_role.h"
#include "widgets/section_card.h"

#include <QHBoxLayout>
#include <QUrl>
#include <QVBoxLayout>

namespace rurevuru {

namespace {

// The server the program talks to, as users would type its address: the host, with the
// port when the address names one; the local server is called so.
QString serverName(StateContainer& container)
{
    // Both values are read afresh on each call, so a call made after a switch names the new
    // server.
    const ApiEnv env = container.read(apiEnvProvider).get();
    const QString root = container.read(sessionSeamsProvider).siteRoots().of(env);
    const QUrl url(root);
    QString address = url.host();
    // A root that QUrl finds no host in is shown as it stands. Otherwise port() is -1 unless the
    // address names a port, so host "localhost" with port 3000 gives "localhost:3000", and without
    // a port just "localhost".
    if (address.isEmpty())
        address = root;
    else if (url.port() != -1)
        address += QLatin1Char(':') + QString::number(url.port());
    return env == ApiEnv::local ? QStringLiteral("the local server at ") + address : address;
}

} // namespace

QString AboutPage::noteFor(const QString& server)
{
    return QStringLiteral("This desktop client pairs with your account on %1. Local data syncs when you are "
                          "online.")
        .arg(server);
}

// The version label starts without a parent; adding it to the row's layout below makes it the
// row's child.
AboutPage::AboutPage(StateContainer& container, QWidget* parent)
    : QWidget(parent), m_version(new TextLabel(AppVersion::current, TextRole::BodyMedium))
{
    auto* intro =
        new TextLabel(QStringLiteral("Built for the table \u2014 sheets, campaigns, calendar, and sync when "
                                     "you need them, without leaving your desk."),
                      TextRole::BodyMedium);
    intro->setTextFont(roleFont(TypeRole::Body));
    intro->setLineHeight(1.45);
    intro->setColorToken(&AppTokens::foreground);
    intro->setWordWrap(true);

    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, space::xl, 0, 0); // the extra room above the version
    auto* caption = new TextLabel(QStringLiteral("Version"), TextRole::BodyMedium);
    caption->setTextFont(roleFont(TypeRole::Body));
    caption->setColorToken(&AppTokens::mutedForeground);
    m_version->setObjectName(QStringLiteral("settings-about-version"));
    m_version->setTextFont(roleFont(TypeRole::Strong));
    m_version->setColorToken(&AppTokens::foreground);
    m_version->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    line->addWidget(caption);
    // The stretch takes up the free width, which keeps the caption at the left and the version at
    // the right edge.
    line->addStretch(1);
    line->addWidget(m_version);

    // The callback that renews this note holds the container by reference, so the container must
    // outlive the watch.
    auto* note = new SettingsNote(noteFor(serverName(container)));
    note->setObjectName(QStringLiteral("settings-about-note"));
    // The server can be switched while the page is open.
    container.watch(apiEnvProvider, note,
                    [note, &container] { note->setText(noteFor(serverName(container))); });
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new SectionCard(QStringLiteral("About"), QStringLiteral("Rurevuru desktop"),
                                      new SettingsCardBody({intro, row, note})));
}

} // namespace rurevuru

#include "moc_about_page.cpp"
