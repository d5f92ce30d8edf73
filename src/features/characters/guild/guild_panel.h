#pragma once

#include "features/characters/guild/guild_hub.h"

#include <QSet>
#include <QWidget>

#include <memory>
#include <vector>

class QPushButton;
class QStackedLayout;

namespace rurevuru {
class AppSelect;
class AppTextField;
class ListRowView;
class TextLabel;
struct AppSelectOption;
template <typename Item> class LiveListModel;
} // namespace rurevuru

namespace rurevuru::guild {

class GuildOptionDelegate;

// The guild's side panel: the character select and the builder button, the open hub's
// title and hint, the option filter, the hub's options as a painted list (pinned ones
// highlighted) or "No matching options.", and a hint with a second builder button below.
class GuildPanel : public QWidget
{
    Q_OBJECT

public:
    explicit GuildPanel(QWidget* parent = nullptr);
    ~GuildPanel() override;

    // Its height comes from its parts' least heights, never from its wrapped texts: in a
    // column the map then gives way before the option list does.
    bool hasHeightForWidth() const override { return false; }

    // Updates in place: the select keeps its menu, the filter its text and caret, the list
    // its scroll position within a hub.
    void setCharacters(const QList<AppSelectOption>& options, const QString& value);
    void show(const GuildHub& hub, const std::vector<GuildItem>& items, const QSet<QString>& pinned);

    AppSelect* characterSelect() const { return m_select; }
    QPushButton* builderButton() const { return m_builder; }
    QPushButton* openBuilderButton() const { return m_openBuilder; }
    AppTextField* filterField() const { return m_filter; }
    ListRowView* list() const { return m_list; }
    TextLabel* emptyLabel() const { return m_empty; }
    TextLabel* titleLabel() const { return m_title; }
    TextLabel* hintLabel() const { return m_hint; }
    // The row showing the item, or -1.
    int rowOf(const QString& itemId) const;
    const GuildItem& itemAt(int row) const;

signals:
    void characterChosen(const QString& uuid);
    void builderClicked();
    void filterEdited(const QString& text);
    void optionTapped(const QString& itemId);

private:
    // The option rows over the empty-state text; returns their box.
    QWidget* buildList();

    AppSelect* m_select;
    QPushButton* m_builder;
    QPushButton* m_openBuilder;
    TextLabel* m_title;
    TextLabel* m_hint;
    AppTextField* m_filter;
    ListRowView* m_list;
    std::unique_ptr<LiveListModel<GuildItem>> m_model;
    GuildOptionDelegate* m_delegate;
    TextLabel* m_empty;
    QStackedLayout* m_body;
    QString m_hubId;
};

} // namespace rurevuru::guild
