#pragma once

#include <QWidget>

class QPushButton;

namespace rurevuru {
class AppIconButton;
class TextLabel;
} // namespace rurevuru

namespace rurevuru::builder {

class BuilderMap;
class SourceGroup;

// The card around the map: the open hub's hint, the source filter, zoom out, zoom in and
// "Reset view" on a header line, and under a divider the map itself.
class MapCard : public QWidget
{
    Q_OBJECT

public:
    explicit MapCard(const QString& source, QWidget* parent = nullptr);

    void setHint(const QString& hint);
    void setSource(const QString& source);

    BuilderMap* map() const { return m_map; }
    SourceGroup* sourceGroup() const { return m_source; }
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
    SourceGroup* m_source;
    AppIconButton* m_zoomOut;
    AppIconButton* m_zoomIn;
    QPushButton* m_reset;
    BuilderMap* m_map;
};

} // namespace rurevuru::builder
