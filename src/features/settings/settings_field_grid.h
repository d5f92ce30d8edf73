#pragma once

#include "theme/spacing.h"

#include <QList>
#include <QWidget>

namespace rurevuru {

// Form fields side by side, top-aligned, in equal shares of the width 12 apart, once the
// grid is 640 wide and holds two fields or more; otherwise one above the other, 12 apart.
class SettingsFieldGrid : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kRowMinWidth = 640;
    static constexpr int kGap = space::lg;

    explicit SettingsFieldGrid(const QList<QWidget*>& fields, QWidget* parent = nullptr);

    const QList<QWidget*>& fields() const { return m_fields; }
    // Whether the fields stand side by side at this width.
    bool isRowAt(int width) const { return width >= kRowMinWidth && m_fields.size() > 1; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    // Places the fields when `apply`; the height they take at this width.
    int arrange(int width, bool apply) const;

    QList<QWidget*> m_fields;
};

class AppTextField;

// How a settings panel's one-line text field reads.
struct SettingsFieldOptions
{
    QString label = {};
    bool obscure = false;
    bool required = false;
    QString description = {};
    QString hint = {};
};

// A one-line text field of a settings card, named for tests and assistive tools.
AppTextField* settingsTextField(const QString& name, const SettingsFieldOptions& entry);

// The height a widget wants at a width, for grids that place their children by hand.
int heightAtWidth(const QWidget* widget, int width);

} // namespace rurevuru
