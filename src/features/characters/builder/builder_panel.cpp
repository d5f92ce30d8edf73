/*
 * Builds the side panel once and afterwards only updates it in place. show receives the open hub,
 * its already filtered options and the pick, and hands them to the labels, the list model and the
 * row delegate. Input goes the other way as signals: the panel neither filters nor stores a pick
 * itself, but reports filterEdited and optionTapped and waits for the next show.
 */
#include "features/characters/builder/builder_panel.h"

#include "features/characters/builder/builder_card.h"
#include "features/characters/builder/builder_option_delegate.h"
#include "theme/muted_text.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/type_role.h"
#include "ui/list_row_view.h"
#include "ui/live_list_model.h"
#include "widgets/app_text_field.h"

#include <QStackedLayout>
#include <QVBoxLayout>

namespace rurevuru::builder {

namespace {

// Half the 6 between rows: QListView spaces every side of a row; the rows' own insets add 2.
constexpr int kRowSpacing = 2;

} // namespace

BuilderPanel::BuilderPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("builderPanel"));
    // Created without a parent; adding it to the outer layout makes this panel its owner.
    auto* card = new BuilderCard;
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(card);

    m_title = new TextLabel(QString(), TextRole::BodyMedium);
    m_title->setObjectName(QStringLiteral("builderPanelTitle"));
    applyRole(m_title, TypeRole::Title);
    QFont bold = m_title->textFont();
    bold.setWeight(QFont::Bold);
    m_title->setTextFont(bold);
    m_hint = mutedText(QString(), TypeRole::Detail, QStringLiteral("builderPanelHint"));
    AppTextFieldOptions filter;
    filter.hint = QStringLiteral("Filter options…");
    m_filter = new AppTextField(filter);
    m_filter->setObjectName(QStringLiteral("builderFilter"));

    // Rows are identified by key, so two options with the same name remain separate rows. The data
    // function answers just the two roles the delegate reads, name and subtitle, and gives an
    // invalid QVariant for others.
    m_model = std::make_unique<LiveListModel<BuilderOption>>(
        LiveListModel<BuilderOption>::Recipe{.key = [](const BuilderOption& option) { return option.key; },
                                             .same = {},
                                             .data = [](const BuilderOption& option, int role) -> QVariant {
                                                 if (role == Qt::DisplayRole)
                                                     return option.name;
                                                 if (role == ListRowDetailRole)
                                                     return option.subtitle;
                                                 return {};
                                             }});
    m_list = new ListRowView;
    m_list->setObjectName(QStringLiteral("builderOptions"));
    m_delegate = new BuilderOptionDelegate;
    m_list->setRowDelegate(m_delegate);
    // setModel does not take ownership; m_model keeps the model alive for the view.
    m_list->setModel(m_model.get());
    // The highlighted row is the delegate's pick, not a selection of the view, so the two cannot
    // disagree.
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setSpacing(kRowSpacing);
    // QListView may then reuse one row's size for all rows. That holds because the delegate's
    // contentHeight ignores which row it is asked about; a row of varying height would need this
    // switched off.
    m_list->setUniformItemSizes(true);
    m_list->setFrameShape(QFrame::NoFrame);
    m_empty = mutedText(QStringLiteral("No options for this filter."), TypeRole::Body,
                        QStringLiteral("builderOptionsEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    auto* emptyBox = new QWidget;
    auto* emptyLayout = new QVBoxLayout(emptyBox);
    emptyLayout->addWidget(m_empty, 0, Qt::AlignCenter);
    auto* bodyBox = new QWidget;
    // Page 0 is the list and page 1 the empty message. show selects them by these numbers, so the
    // order of the two addWidget calls matters.
    m_body = new QStackedLayout(bodyBox);
    m_body->addWidget(m_list);
    m_body->addWidget(emptyBox);

    TextLabel* footer =
        mutedText(QStringLiteral("Open Race, Class, or Background on the map. Or pick a skill, "
                                 "weapon, or spell to see who can use it. Pick a character or a "
                                 "class to preview later levels."),
                  TypeRole::Caption, QStringLiteral("builderPanelFooter"));

    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(space::lgXl, space::lgXl, space::lgXl, space::lgXl);
    column->setSpacing(space::md);
    column->addWidget(m_title);
    column->addWidget(m_hint);
    column->addSpacing(space::xs);
    column->addWidget(m_filter);
    // The only stretching item: the list takes the spare height while the title, filter and footer
    // keep theirs.
    column->addWidget(bodyBox, 1);
    column->addWidget(footer);

    connect(m_filter, &AppTextField::textChanged, this, &BuilderPanel::filterEdited);
    // A click or Enter on an option picks it.
    m_delegate->setRowClick(RowAction::open);
    // The view's row is turned back into an option through the model, and the name is sent, not
    // the key, because picks are kept by name.
    connect(m_delegate, &ListRowDelegate::rowTriggered, this, [this](const QModelIndex& index) {
        if (index.isValid())
            emit optionTapped(m_model->item(index.row()).name);
    });
}

// Defined here because the header only forward-declares LiveListModel, and unique_ptr needs the
// complete type to delete it.
BuilderPanel::~BuilderPanel() = default;

void BuilderPanel::show(const BuilderHubRow& hub, const std::vector<BuilderOption>& options,
                        const std::optional<QString>& pick)
{
    // Another hub's options start from their top.
    const bool otherHub = hub.hub.id != m_hubId;
    // Must follow the comparison above, which needs the id of the hub shown before.
    m_hubId = hub.hub.id;
    m_title->setText(hub.hub.label);
    m_hint->setText(hub.hub.hint);
    // Compared before setPick overwrites the old value. The pick is not part of the options, so
    // when only the pick changes the model has no changed row to announce and the viewport is
    // repainted explicitly below.
    const bool pickChanged = m_delegate->pick() != pick;
    m_delegate->setPick(pick);
    m_model->apply(options);
    if (pickChanged)
        m_list->viewport()->update();
    m_body->setCurrentIndex(options.empty() ? 1 : 0);
    if (otherHub)
        m_list->scrollToTop();
}

int BuilderPanel::rowOf(const QString& name) const
{
    // A linear search that returns the first match when several options share the name.
    for (int row = 0; row < m_model->rowCount(); ++row) {
        if (m_model->item(row).name == name)
            return row;
    }
    return -1;
}

} // namespace rurevuru::builder

#include "moc_builder_panel.cpp"
