/*
 * Collects the user's Star and Wish, shares them as one reply and lists the replies of the table.
 * The two drafts are bound to the page state, and sharing reads them from there, not from the
 * fields. Sharing and asking both go through the host: the reply is put into the page's document,
 * then the host writes it, and a message follows only if the write succeeded. Neither action
 * touches the status line or the list; the next render brings them up to date.
 */
#include "features/sessions/stars_wishes_card.h"

#include "features/sessions/session_card.h"
#include "features/sessions/session_detail_screen_state.h"
#include "features/sessions/session_entry_list.h"
#include "features/sessions/session_tools.h"
#include "theme/icon_view.h"
#include "theme/muted_text.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/type_role.h"
#include "widgets/app_button.h"
#include "widgets/app_text_field.h"
#include "widgets/snack_bar.h"

#include <QBoxLayout>
#include <QPointer>
#include <QPushButton>

namespace rurevuru {

namespace {

// The row and its widgets are made without a parent; they get one when buildBody adds the row to
// the body's column.
QLayout* iconHeading(const char* icon, const QString& text)
{
    auto* label = new TextLabel(text, TextRole::BodyMedium);
    applyRole(label, TypeRole::Strong);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(space::sm);
    row->addWidget(new IconView(IconId(icon), Icons::kDefaultSize, &AppTokens::primary), 0, Qt::AlignVCenter);
    row->addWidget(label, 0, Qt::AlignVCenter);
    row->addStretch(1);
    return row;
}

// The field starts three lines tall and grows to five. It has no parent until the caller adds it
// to a layout.
AppTextField* draftField(const QString& hint, const char* name)
{
    AppTextFieldOptions options;
    options.hint = hint;
    options.minLines = 3;
    options.maxLines = 5;
    auto* field = new AppTextField(options);
    field->setObjectName(QString::fromLatin1(name));
    return field;
}

} // namespace

StarsWishesCard::StarsWishesCard(SessionToolHost& host, AuthorSource author, QWidget* parent)
    : QWidget(parent), m_host(host), m_author(std::move(author))
{
    setObjectName(QStringLiteral("starsWishesCard"));
    // Made before the card, which takes it as a constructor argument.
    m_ask = appButton(
        QStringLiteral("Ask players"),
        {.variant = ButtonVariant::Outlined, .size = ButtonSize::Small, .icon = IconId("megaphone")});
    m_ask->setObjectName(QStringLiteral("askPlayers"));
    connect(m_ask, &QPushButton::clicked, this, &StarsWishesCard::ask);
    m_card =
        new SessionCard(QStringLiteral("Stars & Wishes"),
                        QStringLiteral("A short retro after play: a Star for what went well, a Wish for what "
                                       "you’d like next time. Shared with the table."),
                        buildBody(), m_ask);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_card);
}

QWidget* StarsWishesCard::buildBody()
{
    SessionDetailScreenState& state = m_host.pageState();
    m_status = mutedText(QString(), TypeRole::Body, QStringLiteral("starsStatus"));
    auto* star = draftField(QStringLiteral("Something that clicked — a scene, a choice, a joke, a victory…"),
                            "starsStar");
    auto* wish = draftField(QStringLiteral("Something you’d like more of, less of, or to try next session…"),
                            "starsWish");
    // Binding is what makes the typed text available to share through the state; the card keeps no
    // pointers to these two fields.
    state.bind(SessionField::star, star);
    state.bind(SessionField::wish, wish);
    auto* shareButton = appButton(QStringLiteral("Share with the table"), {.variant = ButtonVariant::Filled});
    shareButton->setObjectName(QStringLiteral("shareStars"));
    connect(shareButton, &QPushButton::clicked, this, &StarsWishesCard::share);
    // Replies cannot be removed from this list; an author changes one by sharing again, which
    // replaces it.
    m_replies = new SessionEntryList({.removable = false, .detailInBody = true, .strongTitle = true});
    m_replies->setObjectName(QStringLiteral("starsReplies"));

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(space::xl, space::xl, space::xl, space::xl);
    column->setSpacing(space::lg);
    column->addWidget(m_status);
    column->addLayout(iconHeading("star", QStringLiteral("Star")));
    column->addWidget(star);
    column->addLayout(iconHeading("sparkles", QStringLiteral("Wish")));
    column->addWidget(wish);
    column->addWidget(shareButton, 0, Qt::AlignLeft);
    column->addWidget(m_replies);
    return body;
}

// The button text and status are set at every draw, while the list is rebuilt only when the
// replies differ from the copy kept from the last one.
void StarsWishesCard::render(const SessionView& view)
{
    const bool prompted = view.session.starsWishesPrompted;
    m_ask->setText(prompted ? QStringLiteral("Remind") : QStringLiteral("Ask players"));
    m_status->setText(SessionTools::starsStatus(view.session.starsWishesCount, prompted));
    // The flag makes the first draw go through: m_shown starts empty, so a session without replies
    // would compare equal at once and the list would never be hidden.
    if (m_rendered && view.meta.starsReplies == m_shown)
        return;
    m_rendered = true;
    // The copy is needed because the view holds only a reference to a document that later
    // deliveries replace.
    m_shown = view.meta.starsReplies;
    m_replies->apply(SessionEntryList::rowsOf(m_shown, [](const Json& reply) {
        return SessionEntryRow{
            {}, SessionTools::textOr(reply, "author", QString()), SessionTools::replyLines(reply)};
    }));
    m_replies->setVisible(!m_shown.empty());
}

// Reads the trimmed drafts, replaces the author's earlier reply in the document and has the host
// write it. The drafts are not cleared here, so they can be edited and shared again.
void StarsWishesCard::share()
{
    SessionDetailScreenState& state = m_host.pageState();
    const QString author = m_author();
    const QString star = state.text(SessionField::star).trimmed();
    const QString wish = state.text(SessionField::wish).trimmed();
    // One of the two is enough. With both blank nothing is changed or written, so an earlier reply
    // by the author stays.
    if (star.isEmpty() && wish.isEmpty())
        return;
    Json reply = Json::object();
    reply["author"] = author.toStdString();
    reply["star"] = star.toStdString();
    // A blank side is stored as an empty string, and replyLines leaves its line out.
    reply["wish"] = wish.toStdString();
    reply["at"] = m_host.actionTime().toStdString();
    // The document has to change before persist, because persist writes the document as it stands.
    SessionTools::shareReply(m_host.document().starsReplies, author, std::move(reply));
    // The write may lead to the page being rebuilt and this card deleted. The order of the test
    // matters: persist runs first, then the guarded pointer tells whether the card still exists to
    // show a message on.
    QPointer<StarsWishesCard> self(this);
    if (!m_host.persist() || !self)
        return;
    showSnackBar(this, QStringLiteral("Stars & Wishes shared with the table"));
}

// Adds no entry to the document; the true passed to persist is the mark that players were asked.
// Once a delivered session carries it, render changes the button to "Remind". Pressing it again
// makes the same write.
void StarsWishesCard::ask()
{
    QPointer<StarsWishesCard> self(this);
    if (!m_host.persist(true) || !self)
        return;
    showSnackBar(this,
                 QStringLiteral("Marked as asked. Full party notifications sync from the website for now."));
}

} // namespace rurevuru

#include "moc_stars_wishes_card.cpp"
