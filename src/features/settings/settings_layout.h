#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class QHBoxLayout;
class QScrollArea;
class QVBoxLayout;

namespace rurevuru {

class PageHeader;
class SettingsToc;
class StateContainer;

// The frame of the settings page: the open section's description as the page header, then
// the body. From 640 pixels of body width the table of contents stands in a 192-wide column
// that scrolls on its own, 16 before the panels' own scrolling list; narrower, one list
// scrolls the contents and, 16 below them, the panels. Panels are 16 apart.
//
// The frame is made, styled and painted without a panel. The section's panel comes after the
// frame first paints (at once on a later change of section), in steps a turn each: made
// hidden, styled and its texts measured, then shown in place of the panel before it; a panel
// with parts (SettingsPanelParts) makes, styles and shows each later part the same way, below
// it in the column or inside it where the panel places it.
class SettingsLayout : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kSideBySideMinWidth = 640;
    static constexpr int kTocWidth = 192;

    SettingsLayout(StateContainer& container, const QString& section, QWidget* parent = nullptr);
    ~SettingsLayout() override;

    // Shows the section: its header and highlight at once, and a freshly made panel in place
    // of the one shown (dropped with whatever was typed in it) in the turns after.
    void showSection(const QString& section);
    QString section() const { return m_section; }
    // Drops the panels, shown or still being made; the frame stays for a later visit, which
    // makes its panel again once the frame paints.
    void dropPanels();
    // Whether the section's panel is still to come, or some of its parts.
    bool makingPanel() const { return m_step != Step::idle; }

    bool isSideBySide() const { return m_sideBySide; }
    PageHeader* header() const { return m_header; }
    SettingsToc* toc() const { return m_toc; }
    QWidget* body() const { return m_body; }
    QScrollArea* tocScrollArea() const { return m_tocScroll; }
    QScrollArea* panelScrollArea() const { return m_panelScroll; }
    QList<QWidget*> panels() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // What the next turn of the panel's making does.
    enum class Step {
        idle,
        waitForPaint, // the panel is made once the frame has painted
        make,
        style,
        show,
    };

    void arrange(int bodyWidth);
    // Runs the next step that many turns later.
    void nextStep(int turns = 1);
    bool hasParts() const;
    void runStep();
    void layOutHidden(QWidget* made);
    void makePanel();
    void makePart();
    void showMade();
    void dropShown();
    void dropMade();
    // Deletes the panels and parts dropShown took out of the column in the turn after `shown`
    // first paints (at once without it).
    void deleteDroppedOncePainted(QWidget* shown);
    void deleteDropped();
    // Watches that panel's paints (none when null) instead of the one watched before.
    void awaitPaintOf(QWidget* shown);

    StateContainer& m_container;
    QString m_section;
    PageHeader* m_header;
    QWidget* m_body;
    QHBoxLayout* m_bodyRow;
    QScrollArea* m_tocScroll;
    QVBoxLayout* m_tocColumn;
    SettingsToc* m_toc;
    QScrollArea* m_panelScroll;
    QVBoxLayout* m_panelColumn;
    QList<QPointer<QWidget>> m_panels;
    // The later parts of the last panel shown, below it in the column.
    QList<QPointer<QWidget>> m_parts;
    // Made, hidden, and not shown yet: a panel (replacing m_panels once shown) or a part of
    // the last of them.
    QList<QPointer<QWidget>> m_made;
    // Hidden and out of the column, to be deleted in a turn of their own.
    QList<QPointer<QWidget>> m_dropped;
    // The panel whose first paint has them deleted in the turn after.
    QPointer<QWidget> m_paintAwaited;
    bool m_madeIsPart = false;
    // Whether the section's panel was made (it may still be hidden, or have parts to come).
    bool m_panelMade = false;
    // The last control Tab reaches in what was made before; a new part joins after it.
    QPointer<QWidget> m_lastStop;
    Step m_step = Step::idle;
    bool m_stepQueued = false;
    bool m_sideBySide = true;
};

} // namespace rurevuru
