#include "features/settings/sheet_layout_page.h"

#include "features/characters/sheet/dialogs/arrange_sections_dialog.h"
#include "features/settings/settings_card_body.h"
#include "features/settings/settings_text.h"
#include "state/preference_controllers.h"
#include "state/preference_providers.h"
#include "state/state_container.h"
#include "ui/run_guarded.h"
#include "widgets/app_button.h"
#include "widgets/app_confirm.h"
#include "widgets/section_card.h"
#include "widgets/tab_chain.h"
#include "widgets/wrap_layout.h"

#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace rurevuru {

namespace {

// Rows made with the panel, about what the window shows of it, and in each later block: a row
// is some ten widgets to make, style, lay out and draw.
constexpr int kFirstRows = 5;
constexpr int kRowsPerPart = 5;

} // namespace

SheetLayoutPage::SheetLayoutPage(StateContainer& container, QWidget* parent)
    : QWidget(parent), m_container(container)
{
    m_list = new ArrangeSectionsList(m_container.read(sheetLayoutOrderProvider).get(), nullptr, kFirstRows);
    m_list->setObjectName(QStringLiteral("sheetLayoutList"));
    m_list->setRowFill(&AppTokens::card);
    connect(m_list, &ArrangeSectionsList::moved, this,
            [this](const QStringList& order) { m_pending = order; });

    auto* buttons = new QWidget;
    auto* wrap = new WrapLayout(buttons, space::md, space::md);
    wrap->setContentsMargins(0, 0, 0, 0);
    QPushButton* save = appButton(QStringLiteral("Save layout"), {.variant = ButtonVariant::Filled,
                                                                  .name = QStringLiteral("sheetLayoutSave")});
    QPushButton* reset =
        appButton(QStringLiteral("Reset default"), {.name = QStringLiteral("sheetLayoutReset")});
    wrap->addWidget(save);
    wrap->addWidget(reset);
    m_save = save;
    m_reset = reset;
    connect(save, &QPushButton::clicked, this, &SheetLayoutPage::save);
    connect(reset, &QPushButton::clicked, this, &SheetLayoutPage::reset);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new SectionCard(
        QStringLiteral("Character sheet layout"),
        QStringLiteral("Reorder sections for every character sheet you view or edit, including the change "
                       "log and campaign achievements. Saved to your account."),
        new SettingsCardBody({m_list, buttons})));
    m_container.watch(sheetLayoutOrderProvider, this, [this] { render(); });
}

QWidget* SheetLayoutPage::makeNextPart()
{
    return m_list->makeRows(kRowsPerPart);
}

void SheetLayoutPage::placePart(QWidget* part)
{
    if (!m_lastRowStop) {
        // Walked from the panel, which the frame put right before its controls: the list's
        // rows need not follow the list itself in the chain.
        for (QWidget* stop : tabStopsWithin(this))
            if (m_list->isAncestorOf(stop))
                m_lastRowStop = stop;
    }
    m_list->placeRows(part);
    // Tab goes through the rows, top down, then to the buttons below the list.
    m_lastRowStop = chainTabStops(m_lastRowStop, part);
    if (m_lastRowStop)
        QWidget::setTabOrder(m_lastRowStop, m_save);
    QWidget::setTabOrder(m_save, m_reset);
}

QStringList SheetLayoutPage::order() const
{
    return m_pending ? *m_pending : m_container.read(sheetLayoutOrderProvider).get();
}

void SheetLayoutPage::render()
{
    // An unsaved order stays on screen whatever the stored value does meanwhile.
    if (!m_pending)
        m_list->setOrder(m_container.read(sheetLayoutOrderProvider).get());
}

void SheetLayoutPage::save()
{
    const QStringList chosen = order();
    if (!runGuarded(this, [this, &chosen] { m_container.read(sheetLayoutOrderProvider).setOrder(chosen); }))
        return;
    m_pending.reset();
    render();
    toast(this, QStringLiteral("Character sheet layout saved."));
}

void SheetLayoutPage::reset()
{
    QPointer<SheetLayoutPage> page(this);
    showAppConfirm(this, QStringLiteral("Reset sheet layout to the default order?"), [page](bool ok) {
        if (!ok || !page)
            return;
        if (!runGuarded(page, [&page] { page->m_container.read(sheetLayoutOrderProvider).reset(); }))
            return;
        page->m_pending.reset();
        page->render();
        toast(page, QStringLiteral("Character sheet layout reset to default."));
    });
}

} // namespace rurevuru

#include "moc_sheet_layout_page.cpp"
