#pragma once

#include <QWidget>

class QPushButton;

namespace rurevuru {
class AppIconButton;
class TextLabel;
} // namespace rurevuru

namespace rurevuru::builder {
class SourceGroup;
}

namespace rurevuru::guild {

class GuildMap;

// The card around the guild map: the open hub's label with a word on pins, the source
// filter, zoom out, zoom in and "Reset view" on a header line, and under a divider the map.
class GuildMapCard : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kHintWidth = 360;
    // Narrower than this the hint would stack word by word; the tools wrap instead.
    static constexpr int kHintMinWidth = 170;

    explicit GuildMapCard(const QString& source, QWidget* parent = nullptr);

    // Its height is the map's to give, never its wrapped header text's.
    bool hasHeightForWidth() const override { return false; }

    void setHubLabel(const QString& label);
    void setSource(const QString& source);

    GuildMap* map() const { return m_map; }
    builder::SourceGroup* sourceGroup() const { return m_source; }
    AppIconButton* zoomOutButton() const { return m_zoomOut; }
    AppIconButton* zoomInButton() const { return m_zoomIn; }
    QPushButton* resetButton() const { return m_reset; }
    TextLabel* hintLabel() const { return m_hint; }

signals:
    void sourceChosen(const QString& source);
    void zoomOutClicked();
    void zoomInClicked();
    void resetClicked();

private:
    TextLabel* m_hint;
    builder::SourceGroup* m_source;
    AppIconButton* m_zoomOut;
    AppIconButton* m_zoomIn;
    QPushButton* m_reset;
    GuildMap* m_map;
};

} // namespace rurevuru::guild
