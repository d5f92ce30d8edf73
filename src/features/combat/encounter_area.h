#pragma once

#include <QWidget>

class QBoxLayout;

namespace rurevuru {

class CombatSidebar;
class EncounterMain;

// The roster and the sidebar: side by side from 960 of width on (the sidebar 320 wide on
// the right), the roster above the sidebar when narrower.
class EncounterArea : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kSideBySideMinWidth = 960;

    // Without a sidebar, side by side, its column beside the roster is kept free until one is
    // given, and a sidebar given keeps its place while hidden: the roster is laid out (and
    // painted) once, at the width it keeps, not again narrower as the sidebar shows.
    EncounterArea(EncounterMain* main, CombatSidebar* sidebar, QWidget* parent = nullptr);
    void setSidebar(CombatSidebar* sidebar);

    bool isSideBySide() const { return m_sideBySide; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange(int width, bool always = false);

    EncounterMain* m_main;
    CombatSidebar* m_sidebar;
    QBoxLayout* m_box;
    bool m_sideBySide = true;
};

} // namespace rurevuru
