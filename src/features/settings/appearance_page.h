#pragma once

#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "features/settings/settings_panel_parts.h"

#include <functional>
#include <optional>

namespace rurevuru {

class AppTextField;
class SettingsCardBody;
class SettingsChoiceCard;
class StateContainer;
class ThemeSwatch;

// One accent preset: its stored hex ("" for the theme's own accent) and its name.
struct AccentPreset
{
    QString hex;
    QString label;
};

// The seven presets, "Default" first.
const QList<AccentPreset>& accentPresets();

// Theme, accent, desktop sidebar and sheet mode on one card. Every choice applies at once
// through its preference's controller, which stores it and sends it to the account. The card
// comes with its theme choices; the accent, sidebar and sheet groups join it below them as the
// panel's later parts, each styled and laid out in turns of its own.
class AppearancePage : public QWidget, public SettingsPanelParts
{
    Q_OBJECT

public:
    explicit AppearancePage(StateContainer& container, QWidget* parent = nullptr);

    // The colour an accent text stands for: its own, or opaque #252525 for the default
    // accent and for text that does not read.
    static QColor accentColour(const QString& accent);
    // What the hex field should read for an accent, given what it reads now; nothing when it
    // stays as it is (the same colour typed in capitals stays as typed).
    static std::optional<QString> syncedHexText(const QString& fieldText, const QString& accent);
    // What Enter in the hex field stores: "" to reset, the normalised hex, or nothing when
    // the text is not a colour.
    static std::optional<QString> hexToApply(const QString& fieldText);

    AppTextField* hexField() const { return m_hex; }
    const QList<ThemeSwatch*>& swatches() const { return m_swatches; }

    // The picker over the window, starting at the current accent.
    void pickCustomColor();

    QWidget* makeNextPart() override;
    bool placesPartsInside() const override { return true; }
    void placePart(QWidget* part) override;

private:
    QWidget* buildThemeGroup();
    QWidget* buildColourGroup();
    QWidget* buildSidebarGroup();
    QWidget* buildSheetGroup();
    SettingsChoiceCard* card(const QString& name, const char* icon, const QString& title,
                             const QString& subtitle, const std::function<void()>& write);
    void write(const std::function<void()>& change);
    void applyHex();
    void syncHex();
    void render();

    StateContainer& m_container;
    QList<SettingsChoiceCard*> m_themeCards;
    QList<SettingsChoiceCard*> m_sidebarCards;
    QList<SettingsChoiceCard*> m_sheetCards;
    QList<ThemeSwatch*> m_swatches;
    QWidget* m_customSwatch = nullptr;
    AppTextField* m_hex = nullptr;
    SettingsCardBody* m_body = nullptr;
    int m_partsMade = 0;
    // The last control Tab reaches in the groups made so far.
    QPointer<QWidget> m_lastStop;
};

} // namespace rurevuru
