#include "features/help/help_screen.h"

#include "data/json/json_util.h"
#include "data/remote/remote_api.h"
#include "data/store/futures.h"
#include "features/docs/docs_guide_view.h"
#include "features/help/feedback_card.h"
#include "features/help/feedback_rules.h"
#include "state/preference_providers.h"
#include "state/session_providers.h"
#include "state/session_seams.h"
#include "state/state_container.h"
#include "theme/spacing.h"
#include "widgets/app_button.h"
#include "widgets/page_header.h"
#include "widgets/page_scroll_bar.h"

#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace rurevuru {

HelpScreen::HelpScreen(StateContainer& container, PageRoute route, QWidget* parent)
    : RoutePage(container, std::move(route), parent), m_scroll(new QScrollArea(this))
{
    setObjectName(QStringLiteral("HelpScreen"));
    // Made, styled and laid out in one turn, the page takes more than a frame.
    openInSteps();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_scroll);
    usePageScrollBars(m_scroll);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto* content = new QWidget;
    // The guide below the screen changes its height as its cards come: what is on screen
    // stays painted.
    content->setAttribute(Qt::WA_StaticContents);
    // Put in before it is filled: a scroll area given a full widget measures and styles it
    // at once, which the page's first layout does again anyway.
    m_scroll->setWidget(content);
    // After it is put in, which fills it: the viewport behind it fills the page already.
    content->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(space::xl, space::xl, space::xl, space::xl);
    column->setSpacing(0);
    QPushButton* docs = appButton(QStringLiteral("Open docs"),
                                  {.icon = IconId("book-open"), .name = QStringLiteral("helpDocsButton")});
    connect(docs, &QPushButton::clicked, this, [this] { go(QStringLiteral("/docs")); });
    m_header = new PageHeader(kDescription, docs);
    m_header->setObjectName(QStringLiteral("helpPageHeader"));
    column->addWidget(m_header);
    column->addSpacing(space::xxl);

    m_card = new FeedbackCard;
    connect(m_card, &FeedbackCard::sendRequested, this, [this] { sendFeedback(); });
    m_guide = new DocsGuideView(
        container, [this](const QString& location) { go(location); },
        DocsGuideView::Leading{
            {QStringLiteral("feedback"), QStringLiteral("Feedback"), IconId("message-square")}, m_card});
    column->addWidget(m_guide);
    column->addStretch(1);
    m_guide->setScrollArea(m_scroll);
}

void HelpScreen::jump(const QString& id)
{
    m_guide->jump(id);
}

void HelpScreen::sendFeedback()
{
    if (m_card->isSending())
        return;
    const QString message = m_card->message().trimmed();
    if (const std::optional<QString> problem = FeedbackRules::problem(message)) {
        m_card->showBanners(*problem, {});
        return;
    }
    m_card->showBanners({}, {});
    m_card->setSending(true);
    QFuture<Json> reply;
    try {
        const ApiEnv env = container().read(apiEnvProvider).get();
        const SessionSeams& seams = container().read(sessionSeamsProvider);
        const auto& token = container().read(authTokenProvider).state();
        RemoteApi api =
            RemoteApi::forEnv(env, token.latestOr(QString()), seams.siteRoots(), seams.remoteOptions());
        reply = api.sendFeedback(m_card->type(), message, m_card->pagePath().trimmed());
    } catch (...) {
        reply = futures::failed<Json>(std::current_exception());
    }
    // The watcher is this page's child: a page closed meanwhile never hears the answer.
    futures::whenSettled(
        reply, this, [this](const Json&) { settle({}, true); },
        [this](const std::exception_ptr& failure) { settle(futures::failureText(failure), false); });
}

void HelpScreen::settle(const QString& error, bool sent)
{
    m_card->setSending(false);
    if (sent)
        m_card->clearMessage();
    m_card->showBanners(error, sent ? kSent : QString());
}

} // namespace rurevuru

#include "moc_help_screen.cpp"
