#pragma once

#include "data/store/models.h"
#include "features/characters/builder/character_builder_screen_state.h"

#include <QWidget>

#include <memory>
#include <optional>

class QModelIndex;
class QStackedLayout;

namespace rurevuru {
class AppTextField;
class ListRowView;
class TextLabel;
template <typename Item> class LiveListModel;
} // namespace rurevuru

namespace rurevuru::builder {

class BuilderOptionDelegate;

// One row of the panel's option list.
struct BuilderOption
{
    QString key;
    QString name;
    QString subtitle;

    bool operator==(const BuilderOption&) const = default;
};

// The side panel: the open hub's title and hint, the option filter, the hub's options as a
// painted list (the pick highlighted) or "No options for this filter.", and a hint below.
class BuilderPanel : public QWidget
{
    Q_OBJECT

public:
    explicit BuilderPanel(QWidget* parent = nullptr);
    ~BuilderPanel() override;

    // Updates in place: the filter keeps its text and caret, the list its scroll position.
    void show(const BuilderHubRow& hub, const std::vector<BuilderOption>& options,
              const std::optional<QString>& pick);

    AppTextField* filterField() const { return m_filter; }
    ListRowView* list() const { return m_list; }
    TextLabel* emptyLabel() const { return m_empty; }
    TextLabel* titleLabel() const { return m_title; }
    // The row showing the option, or -1.
    int rowOf(const QString& name) const;

signals:
    void filterEdited(const QString& text);
    void optionTapped(const QString& name);

private:
    TextLabel* m_title;
    TextLabel* m_hint;
    AppTextField* m_filter;
    ListRowView* m_list;
    std::unique_ptr<LiveListModel<BuilderOption>> m_model;
    BuilderOptionDelegate* m_delegate;
    TextLabel* m_empty;
    QStackedLayout* m_body;
    QString m_hubId;
};

} // namespace rurevuru::builder
