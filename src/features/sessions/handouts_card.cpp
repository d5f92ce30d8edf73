/*
 * Copies a picked image into the handouts folder and records the copy in the session document.
 * upload() asks for the file and starts the copy on a worker; once that settles, finishUpload adds
 * the entry, persists the document and reports the outcome through uploadSettled. render() fills
 * the list and remembers the entries it showed, which remove() needs to relate a clicked row to
 * the document as it is by then.
 */
#include "features/sessions/handouts_card.h"

#include "data/store/futures.h"
#include "data/files/picked_file_copy.h"
#include "features/sessions/session_card.h"
#include "features/sessions/session_detail_screen_state.h"
#include "features/sessions/session_entry_list.h"
#include "features/sessions/session_tools.h"
#include "platform/app_support_folder.h"
#include "platform/clock.h"
#include "platform/file_dialogs.h"
#include "theme/muted_text.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "widgets/app_button.h"
#include "widgets/app_text_field.h"

#include <QBoxLayout>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QPushButton>

namespace rurevuru {

QStringList HandoutsCard::pickableExtensions()
{
    return {QStringLiteral("bmp"), QStringLiteral("gif"), QStringLiteral("jpeg"),
            QStringLiteral("jpg"), QStringLiteral("png"), QStringLiteral("webp")};
}

// The seams are stored in the card but hold the folder and the clock by reference, so both must
// outlive it. The dialogs function is only stored here and is first called in upload().
HandoutsCard::HandoutsCard(SessionToolHost& host, HandoutSeams seams, QWidget* parent)
    : QWidget(parent), m_host(host), m_seams(std::move(seams))
{
    setObjectName(QStringLiteral("handoutsCard"));
    m_handouts = new SessionEntryList({.removable = true});
    m_handouts->setObjectName(QStringLiteral("handoutList"));
    connect(m_handouts, &SessionEntryList::removeClicked, this, &HandoutsCard::remove);
    m_empty = mutedText(QStringLiteral("No images yet — upload a JPG, PNG, WebP, or GIF."), TypeRole::Body,
                        QStringLiteral("handoutsEmpty"));

    AppTextFieldOptions captionOptions;
    captionOptions.label = QStringLiteral("Caption");
    captionOptions.hint = QStringLiteral("Optional");
    auto* caption = new AppTextField(captionOptions);
    caption->setObjectName(QStringLiteral("handoutCaption"));
    host.pageState().bind(SessionField::handoutCaption, caption);
    auto* uploadButton =
        appButton(QStringLiteral("Upload"), {.variant = ButtonVariant::Outlined, .icon = IconId("upload")});
    uploadButton->setObjectName(QStringLiteral("uploadHandout"));
    connect(uploadButton, &QPushButton::clicked, this, &HandoutsCard::upload);
    auto* form = new QHBoxLayout;
    form->setSpacing(space::md);
    form->addWidget(caption, 1, Qt::AlignBottom);
    form->addWidget(uploadButton, 0, Qt::AlignBottom);

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(space::xl, space::xl, space::xl, space::xl);
    column->setSpacing(space::lg);
    column->addWidget(m_handouts);
    column->addWidget(m_empty);
    column->addLayout(form);

    m_card = new SessionCard(QStringLiteral("Handouts"),
                             QStringLiteral("Handouts and portraits for this entry."), body);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_card);
}

void HandoutsCard::render(const SessionView& view)
{
    // A first view without handouts equals the still empty m_shown. The flag lets that render
    // through, so that the empty list is hidden and the "No images yet" text is shown.
    if (m_rendered && view.meta.handouts == m_shown)
        return;
    m_rendered = true;
    m_shown = view.meta.handouts;
    m_handouts->apply(SessionEntryList::rowsOf(m_shown, [](const Json& entry) {
        // A caption of only spaces is treated like a missing one, and both show as a dash.
        const QString caption = SessionTools::textOr(entry, "caption", QString()).trimmed();
        return SessionEntryRow{{},
                               SessionTools::textOr(entry, "name", QStringLiteral("Image")),
                               caption.isEmpty() ? QStringLiteral("—") : caption};
    }));
    m_handouts->setVisible(!m_shown.empty());
    m_empty->setVisible(m_shown.empty());
}

void HandoutsCard::upload()
{
    // No value and an empty path both mean that nothing was picked. No copy has started by then,
    // so uploadSettled is not emitted either.
    const std::optional<QString> picked = m_seams.dialogs().openFile(QString(), pickableExtensions());
    if (!picked || picked->isEmpty())
        return;
    const QString folder = QDir(m_seams.folder.path()).filePath(QStringLiteral("session_handouts"));
    const QString target =
        QDir(folder).filePath(SessionTools::handoutFileName(m_seams.clock.wallMillis(), *picked));
    // The entry keeps the picked file's own name, "map.png" for "/pictures/map.png", whatever name
    // handoutFileName gives the copy.
    const QString name = QFileInfo(*picked).fileName();
    // No size limit: the copy runs on a worker and nothing waits on it meanwhile.
    futures::onSettled(pickedFiles::copyOnWorker(*picked, folder, target), this,
                       [this, name](QFuture<std::optional<QString>> copy) {
                           std::optional<QString> result;
                           try {
                               // QFuture::result() needs a result to be there, and a cancelled
                               // future can finish without one. In that case the optional stays
                               // empty, which finishUpload treats as a failed copy.
                               if (copy.resultCount() > 0)
                                   result = copy.result();
                           } catch (...) {
                               // A copy that threw is dropped like one that reported failure.
                           }
                           finishUpload(result, name);
                       });
}

void HandoutsCard::finishUpload(const std::optional<QString>& copy, const QString& name)
{
    // Without a copy nothing is recorded, and the caption stays in its field for another try.
    if (!copy) {
        emit uploadSettled(false);
        return;
    }
    SessionDetailScreenState& state = m_host.pageState();
    Json entry = Json::object();
    entry["name"] = name.toStdString();
    entry["path"] = copy->toStdString();
    // The caption is read only now, so text typed or changed while the copy ran is the text
    // recorded.
    entry["caption"] = state.text(SessionField::handoutCaption).trimmed().toStdString();
    // The document as it stands now: other writes may have landed while the copy ran.
    m_host.document().handouts.push_back(std::move(entry));
    // Persisting may destroy the card. The outcome is held in a local, and when the card is gone
    // neither the state nor the signal is touched, so uploadSettled is not emitted in that case.
    QPointer<HandoutsCard> self(this);
    const bool written = m_host.persist();
    if (!self)
        return;
    // The caption is cleared only after a successful write, while the signal below reports success
    // and failure alike.
    if (written)
        state.setText(SessionField::handoutCaption, QString());
    emit uploadSettled(written);
}

// The row counts within the entries last drawn, but the removal is made in the current document,
// which may have changed since. removeShown therefore gets both lists, and when it reports false
// nothing is persisted.
void HandoutsCard::remove(int row)
{
    // The copy stays in the folder: a stored path is never acted on.
    if (!SessionTools::removeShown(m_host.document().handouts, m_shown, row))
        return;
    // No guard is needed here, as nothing of the card is used after the call. The list follows
    // with the next render.
    m_host.persist();
}

} // namespace rurevuru

#include "moc_handouts_card.cpp"
