#pragma once

#include "widgets/app_popup_menu.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <optional>

class QAbstractButton;

namespace rurevuru {

class TextLabel;

// One choice of an AppSelect.
struct AppSelectOption
{
    QVariant value; // handed to AppSelect::changed
    QString label;
    bool enabled = true;
};

// The drop-down choice: a 36-pixel trigger showing the current option and, when clicked,
// a menu of the options under it. The control shows the value its owner passes; a choice
// is reported through changed after the menu has closed, and the owner passes the new
// value back with setValue. Closing the menu without a choice reports nothing.
class AppSelect : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kTriggerHeight = 36;
    static constexpr int kEntryHeight = 32;
    static constexpr int kMenuMaxHeight = 280;

    struct Options
    {
        QVariant value;      // the current value; invalid when there is none
        QString label;       // caption above the trigger and its tooltip
        QString placeholder; // trigger text without a current option
        QString description; // small text below the trigger
        bool required = false; // a red " *" after the label, as a required AppField has
        bool enabled = true;
        std::optional<int> width; // width of the trigger and the menu
    };

    explicit AppSelect(const QList<AppSelectOption>& options, QWidget* parent = nullptr);
    AppSelect(const QList<AppSelectOption>& options, const Options& settings, QWidget* parent = nullptr);

    const QList<AppSelectOption>& options() const { return m_options; }
    void setOptions(const QList<AppSelectOption>& options);
    QVariant value() const { return m_value; }
    void setValue(const QVariant& value);
    void setSelectEnabled(bool enabled);

    // The first option whose value equals the current value, or -1.
    int currentIndex() const;
    QString triggerText() const;
    bool isOpen() const { return m_open; }
    QAbstractButton* trigger() const;
    // The red " *" after the label; null unless the select is required and has a label.
    TextLabel* requiredMark() const { return m_requiredMark; }
    AppPopupMenu* menu() const { return m_menu; }
    void openMenu();

signals:
    void changed(const QVariant& value);
    void openChanged(bool open);

private:
    void setOpen(bool open);

    QList<AppSelectOption> m_options;
    QVariant m_value;
    Options m_settings;
    bool m_open = false;
    QAbstractButton* m_trigger;
    TextLabel* m_label = nullptr;
    TextLabel* m_requiredMark = nullptr;
    TextLabel* m_description = nullptr;
    QPointer<AppPopupMenu> m_menu;
};

} // namespace rurevuru
