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
class SettingsLayout : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kSideBySideMinWidth = 640;
    static constexpr int kTocWidth = 192;

    SettingsLayout(StateContainer& container, const QString& section, QWidget* parent = nullptr);
    ~SettingsLayout() override;

    // Shows the section: its header and highlight, and freshly made panels in place of the
    // ones shown (dropped with whatever was typed in them).
    void showSection(const QString& section);
    QString section() const { return m_section; }

    bool isSideBySide() const { return m_sideBySide; }
    PageHeader* header() const { return m_header; }
    SettingsToc* toc() const { return m_toc; }
    QWidget* body() const { return m_body; }
    QScrollArea* tocScrollArea() const { return m_tocScroll; }
    QScrollArea* panelScrollArea() const { return m_panelScroll; }
    QList<QWidget*> panels() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void arrange(int bodyWidth);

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
    bool m_sideBySide = true;
};

} // namespace rurevuru
