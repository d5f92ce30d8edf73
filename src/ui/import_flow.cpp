/*
 * Runs an import in stages: a context is read from the database on the calling thread, a worker
 * turns the file into a plan, and the plan is applied through the container. Plans that ask first
 * go through questionFor and askThenApply; the others are applied at once. Exceptions caught on
 * the way become an ImportReport with an error text, so the caller learns of failures the same way
 * as of results.
 */
#include "ui/import_flow.h"

#include "data/store/futures.h"
#include "data/formats/json_import_steps.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "theme/text_label.h"
#include "widgets/app_confirm.h"

#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <memory>

namespace rurevuru {
namespace {

using Prepared = std::shared_ptr<const PreparedImport>;

// Getting the database from the container is inside the try too, so a failure there also comes
// back as a report instead of leaving the callback that calls this.
ImportReport applyGuarded(StateContainer& container, const PreparedImport& prepared)
{
    try {
        return json_import::apply(container.read(databaseProvider).get(), prepared);
    } catch (...) {
        ImportReport failed;
        failed.error = futures::failureText(std::current_exception());
        return failed;
    }
}

// What the question says: the changes a verified backup puts back, or the copies an
// unverified one makes.
AppQuestion questionFor(const PreparedImport& prepared)
{
    AppQuestion question;
    QString text;
    QString summaryName = QStringLiteral("bringBackSummary");
    // A plan that puts changes back must hold its unsent part, which is dereferenced here. Any
    // other plan is worded by its number of copies: 1 gives "Import 1 copy?", 3 gives "Import 3
    // copies?".
    if (prepared.putsBack()) {
        text =
            prepared.unsent->summary().describe() +
            QStringLiteral("\n\nRecords changed or deleted on this device since the backup stay as they are "
                           "here. Nothing is changed if you cancel.");
        question.title = QStringLiteral("Bring back unsent changes?");
        question.confirmLabel = QStringLiteral("Bring back");
        question.name = QStringLiteral("bringBackQuestion");
    } else {
        text =
            QStringLiteral("This backup of unsent changes could not be verified as written by this install "
                           "(it was changed, or comes from another install), so its changes cannot be "
                           "brought back. ") +
            (prepared.copies == 1
                 ? QStringLiteral("The 1 record they save will be imported as a copy, beside its original "
                                  "if you have it.")
                 : QStringLiteral("The %1 records they save will be imported as copies, beside their "
                                  "originals if you have them.")
                       .arg(prepared.copies)) +
            QStringLiteral("\n\nNothing is changed if you cancel.");
        question.title = prepared.copies == 1 ? QStringLiteral("Import 1 copy?")
                                              : QStringLiteral("Import %1 copies?").arg(prepared.copies);
        question.confirmLabel =
            prepared.copies == 1 ? QStringLiteral("Import copy") : QStringLiteral("Import copies");
        question.name = QStringLiteral("copiesQuestion");
        summaryName = QStringLiteral("copiesSummary");
    }
    auto* body = new TextLabel(text, TextRole::BodyMedium);
    body->setWordWrap(true);
    body->setObjectName(summaryName);
    question.body = body;
    return question;
}

void askThenApply(QWidget* host, StateContainer& container, Prepared prepared,
                  std::function<void(const ImportReport&)> done)
{
    AppQuestion question = questionFor(*prepared);
    StateContainer* state = &container;
    // The callback holds its own share of the plan, which keeps it alive until the question is
    // answered.
    showAppQuestion(host, question, [state, prepared, done](std::optional<bool> agreed) {
        // No value and false both differ from true, so only an explicit yes writes.
        if (agreed != true) {
            ImportReport cancelled;
            cancelled.cancelled = true;
            done(cancelled);
            return;
        }
        done(applyGuarded(*state, *prepared));
    });
}

} // namespace

void importWithQuestion(QWidget* host, StateContainer& container, const QString& path,
                        std::function<void(const ImportReport&)> done)
{
    ImportContext context;
    // A failure here calls done before this function returns, so the caller must be ready for the
    // outcome by then.
    try {
        context = json_import::contextOf(container.read(databaseProvider).get());
    } catch (...) {
        ImportReport failed;
        failed.error = futures::failureText(std::current_exception());
        done(failed);
        return;
    }
    // The worker gets copies of the path and the context, so it needs neither the container nor
    // the host.
    QFuture<Prepared> reading = QtConcurrent::run([path, context]() -> Prepared {
        return std::make_shared<const PreparedImport>(json_import::prepareFile(path, context));
    });
    QPointer<QWidget> guard(host);
    StateContainer* state = &container;
    // Tied to the store, not the page: leaving the page does not drop an import under way.
    futures::onSettled(reading, state, [guard, state, done](QFuture<Prepared> settled) {
        Prepared prepared;
        try {
            // result() throws again here what the worker threw.
            prepared = settled.result();
        } catch (...) {
            ImportReport failed;
            failed.error = futures::failureText(std::current_exception());
            if (guard)
                done(failed);
            return;
        }
        if (prepared->asksFirst()) {
            // Nobody left to ask: nothing is written.
            if (guard)
                askThenApply(guard, *state, prepared, done);
            return;
        }
        // Written before the host is checked: when the host is gone only the report is dropped,
        // not the import.
        const ImportReport result = applyGuarded(*state, *prepared);
        if (guard)
            done(result);
    });
}

} // namespace rurevuru
