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
#include "widgets/wrap_layout.h"

#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace rurevuru {

SheetLayoutPage::SheetLayoutPage(StateContainer& container, QWidget* parent)
    : QWidget(parent), m_container(container)
{
    m_list = new ArrangeSectionsList(m_container.read(sheetLayoutOrderProvider).get());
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
