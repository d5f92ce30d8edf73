#include "ui/import_flow.h"

#include "data/futures.h"
#include "data/json_import_steps.h"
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

void askThenApply(QWidget* host, StateContainer& container, Prepared prepared,
                  std::function<void(const ImportReport&)> done)
{
    auto* body = new TextLabel(prepared->unsent->summary().describe() +
                                   QStringLiteral("\n\nRecords changed on this device since the backup keep "
                                                  "their newer state. Nothing is changed if you cancel."),
                               TextRole::BodyMedium);
    body->setWordWrap(true);
    body->setObjectName(QStringLiteral("bringBackSummary"));
    AppQuestion question;
    question.title = QStringLiteral("Bring back unsent changes?");
    question.body = body;
    question.confirmLabel = QStringLiteral("Bring back");
    question.name = QStringLiteral("bringBackQuestion");
    StateContainer* state = &container;
    showAppQuestion(host, question, [state, prepared, done](std::optional<bool> agreed) {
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
    try {
        context = json_import::contextOf(container.read(databaseProvider).get());
    } catch (...) {
        ImportReport failed;
        failed.error = futures::failureText(std::current_exception());
        done(failed);
        return;
    }
    QFuture<Prepared> reading = QtConcurrent::run([path, context]() -> Prepared {
        return std::make_shared<const PreparedImport>(json_import::prepareFile(path, context));
    });
    QPointer<QWidget> guard(host);
    StateContainer* state = &container;
    // Tied to the store, not the page: leaving the page does not drop an import under way.
    futures::onSettled(reading, state, [guard, state, done](QFuture<Prepared> settled) {
        Prepared prepared;
        try {
            prepared = settled.result();
        } catch (...) {
            ImportReport failed;
            failed.error = futures::failureText(std::current_exception());
            if (guard)
                done(failed);
            return;
        }
        if (prepared->putsBack()) {
            // Nobody left to ask: nothing is put back.
            if (guard)
                askThenApply(guard, *state, prepared, done);
            return;
        }
        const ImportReport result = applyGuarded(*state, *prepared);
        if (guard)
            done(result);
    });
}

} // namespace rurevuru
