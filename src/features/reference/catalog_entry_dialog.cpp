/*
 * Shows one catalog entry in a dialog, where it can be starred or opened as a full page.
 * showCatalogEntryDialog() makes the body, hands its star and buttons to an AppDialog, and stores
 * that frame and the context widget in the body, which needs them to close and to navigate. A
 * click on the star goes to the caller's callback, whose result decides whether the star changes.
 */
#include "features/reference/catalog_entry_dialog.h"

#include "features/reference/catalog_entry_paths.h"
#include "features/reference/catalog_star_button.h"
#include "features/reference/catalog_view_grid.h"
#include "ui/app_navigation.h"
#include "widgets/app_button.h"
#include "widgets/app_dialog.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace rurevuru {

// The star and the two buttons are made without a parent and do not join the column here;
// showCatalogEntryDialog() places them in the dialog's options. Only the fields are laid out in
// this widget.
CatalogEntryDialog::CatalogEntryDialog(const CatalogEntry& entry, bool favored, const QString& kind,
                                       CatalogFavoriteToggle onToggleFavorite, QWidget* parent)
    : QWidget(parent), m_entry(entry), m_kind(kind), m_favored(favored),
      m_onToggleFavorite(std::move(onToggleFavorite)), m_star(new CatalogStarButton(16)),
      m_close(appButton(QStringLiteral("Close"),
                        {.variant = ButtonVariant::Outlined, .name = QStringLiteral("catalogEntryClose")})),
      m_openPage(appButton(QStringLiteral("Open page"), {.variant = ButtonVariant::Filled,
                                                         .name = QStringLiteral("catalogEntryOpenPage")})),
      m_fields(new CatalogViewGrid(entry, catalogViewFieldsForKind(kind), CatalogViewGrid::Density::dialog))
{
    setObjectName(QStringLiteral("catalogEntryBody"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_fields);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);

    m_star->setFavored(m_favored);
    connect(m_star, &QAbstractButton::clicked, this, &CatalogEntryDialog::toggleFavorite);
    // m_frame is null until showCatalogEntryDialog() sets it, and again once the dialog is
    // destroyed; the click then does nothing.
    connect(m_close, &QAbstractButton::clicked, this, [this] {
        if (m_frame)
            m_frame->closeDialog();
    });
    connect(m_openPage, &QAbstractButton::clicked, this, &CatalogEntryDialog::openPage);
}

void CatalogEntryDialog::setFavored(bool favored)
{
    m_favored = favored;
    m_star->setFavored(favored);
}

// The filter follows the entry's own source. A list kind that was set wins even when it is empty,
// and catalogEntryPath() then leaves the kind out: an entry that is not homebrew ends in
// "?filter=srd". Only when setListKind() was never called does m_kind stand in.
QString CatalogEntryDialog::pagePath() const
{
    return catalogEntryPath(m_entry.uuid,
                            m_entry.isHomebrew ? QStringLiteral("homebrew") : QStringLiteral("srd"),
                            m_listKind.value_or(m_kind));
}

void CatalogEntryDialog::toggleFavorite()
{
    if (!m_onToggleFavorite)
        return;
    // The guard is taken before the call, because afterwards this object may be gone and its
    // members must not be touched.
    const QPointer<CatalogEntryDialog> self(this);
    const bool stored = m_onToggleFavorite(m_favored);
    // The callback may have closed the dialog; only a stored change flips the star.
    if (self && stored)
        setFavored(!m_favored);
}

void CatalogEntryDialog::openPage()
{
    // The path and the context are copied first, since closing the dialog may destroy this widget
    // together with the members they come from.
    const QString path = pagePath();
    const QPointer<QWidget> context = m_context;
    if (m_frame)
        m_frame->closeDialog();
    // When the widget that opened the dialog is gone too, the dialog closes and no navigation
    // follows.
    if (context)
        goTo(context, path);
}

AppDialog* showCatalogEntryDialog(QWidget* context, const CatalogEntry& entry, bool favored,
                                  const QString& kind, CatalogFavoriteToggle onToggleFavorite)
{
    auto* body = new CatalogEntryDialog(entry, favored, kind, std::move(onToggleFavorite));
    body->m_context = context;
    AppDialog::Options options;
    options.description = catalogKindPlural(kind);
    options.descriptionGap = 2;
    options.titleRole = TextRole::TitleLarge;
    options.barrier = QColor::fromRgbF(0, 0, 0, 0.55);
    options.windowMargin = 24;
    options.heightShare = 0.9;
    options.banded = true;
    options.leadingActions = {body->m_star};
    options.actions = {body->m_close, body->m_openPage};
    auto* dialog = new AppDialog(entry.name, body, CatalogEntryDialog::kWidth, true, options);
    dialog->setObjectName(QStringLiteral("catalogEntryDialog"));
    // Set before open(), so that both buttons find their frame from the first click.
    body->m_frame = dialog;
    dialog->open(context);
    return dialog;
}

QSize CatalogEntryDialog::sizeHint() const
{
    return layout()->sizeHint();
}

int CatalogEntryDialog::heightForWidth(int width) const
{
    // The dialog is sized from this before the body is shown: it must never be "unknown".
    return layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width)
                                         : layout()->totalSizeHint().height();
}

} // namespace rurevuru

#include "moc_catalog_entry_dialog.cpp"
