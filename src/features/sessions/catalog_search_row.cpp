/*
 * Builds the kind select, the query field and the button in one line and forwards what they report
 * as signals. The row keeps no copy of the kind or the query: query() reads the field, and the
 * setters write to the widgets. Submitting the field and clicking the button both end in
 * searchRequested, which carries no text, so a listener takes the query from query() or from the
 * last queryEdited.
 */
#include "features/sessions/catalog_search_row.h"

#include "theme/spacing.h"
#include "widgets/app_button.h"
#include "widgets/app_select.h"
#include "widgets/app_text_field.h"

#include <QBoxLayout>
#include <QPushButton>

namespace rurevuru {

// The name is also the prefix for the children's object names: "giftSearch" gives
// "giftSearchKind", "giftSearchQuery" and "giftSearchSearch", which keeps two rows on one page
// apart.
CatalogSearchRow::CatalogSearchRow(int kindWidth, const QString& placeholder, const QString& name,
                                   QWidget* parent)
    : QWidget(parent)
{
    setObjectName(name);
    QList<AppSelectOption> kinds;
    for (const char* kind : {"Items", "Spells", "Monsters"})
        kinds.append({QString::fromLatin1(kind), QString::fromLatin1(kind)});
    AppSelect::Options settings;
    settings.value = QStringLiteral("Items");
    settings.width = kindWidth;
    m_kind = new AppSelect(kinds, settings);
    m_kind->setObjectName(name + QStringLiteral("Kind"));
    connect(m_kind, &AppSelect::changed, this, [this](const QVariant& value) {
        // An empty value is reported as "Items", the starting kind, so listeners never receive an
        // empty one.
        const QString kind = value.toString();
        emit kindChosen(kind.isEmpty() ? QStringLiteral("Items") : kind);
    });

    AppTextFieldOptions options;
    options.hint = placeholder;
    m_query = new AppTextField(options);
    m_query->setObjectName(name + QStringLiteral("Query"));
    connect(m_query, &AppTextField::textChanged, this, &CatalogSearchRow::queryEdited);
    connect(m_query, &AppTextField::submitted, this, &CatalogSearchRow::searchRequested);

    auto* search = appButton(QStringLiteral("Search"), {.variant = ButtonVariant::Outlined});
    search->setObjectName(name + QStringLiteral("Search"));
    connect(search, &QPushButton::clicked, this, &CatalogSearchRow::searchRequested);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(space::md);
    row->addWidget(m_kind, 0, Qt::AlignBottom);
    row->addWidget(m_query, 1, Qt::AlignBottom);
    row->addWidget(search, 0, Qt::AlignBottom);
}

void CatalogSearchRow::setKind(const QString& kind)
{
    // Nothing is written when the select already shows this kind, so an owner can pass the shared
    // kind to both rows on every draw.
    if (m_kind->value().toString() != kind)
        m_kind->setValue(kind);
}

void CatalogSearchRow::setQuery(const QString& query)
{
    m_query->setText(query);
}

QString CatalogSearchRow::query() const
{
    return m_query->text();
}

} // namespace rurevuru

#include "moc_catalog_search_row.cpp"
