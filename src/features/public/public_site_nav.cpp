/*
 * Lays out a fixed set of chips in a wrapping row, each opening its page through goTo(). chips()
 * holds the list, and the constructor makes one button per entry and highlights the one whose id
 * equals the given one. The highlight is settled there, so showing another chip as active takes a
 * new nav.
 */
#include "features/public/public_site_nav.h"

#include "theme/app_theme.h"
#include "theme/box_shadow_painter.h"
#include "theme/focus_ring.h"
#include "theme/spacing.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"
#include "ui/app_navigation.h"
#include "widgets/wrap_layout.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace rurevuru {

namespace {

constexpr int kPadX = 12;
constexpr int kHeight = 32;

// One chip: accent fill and accentForeground text when highlighted, else card fill,
// foreground text and a border.
class NavChip final : public QAbstractButton
{
public:
    NavChip(const QString& label, bool highlighted, QWidget* parent = nullptr)
        : QAbstractButton(parent), m_highlighted(highlighted)
    {
        setText(label);
        setAccessibleName(label);
        setCursor(Qt::PointingHandCursor);
        // A chip takes focus from the Tab key, not from a click.
        setFocusPolicy(Qt::TabFocus);
        setCheckable(false);
        // NavChip is local to this file; the dynamic property lets code elsewhere read the
        // highlight without knowing the class.
        setProperty("highlighted", highlighted);
    }

    QSize sizeHint() const override
    {
        const QFontMetricsF metrics(roleFont(TypeRole::Label));
        // The text width is rounded up so that the label is not cut: 40.3 becomes 41, and with 12
        // on each side the chip is 65 wide.
        return {int(std::ceil(metrics.horizontalAdvance(text()))) + 2 * kPadX, kHeight};
    }
    // With the minimum equal to the hint, a layout has no leave to squeeze a chip below its label.
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const AppTokens& t = tokensFor(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // A highlighted chip has no visible border of its own, but keyboard focus puts the ring
        // colour on either sort of chip.
        QColor border = m_highlighted ? QColor(Qt::transparent) : t.border;
        if (showsKeyboardFocus(this))
            border = t.ring;
        paintRoundedBox(painter, QRectF(rect()), 8, m_highlighted ? t.accent : t.card, border);
        painter.setFont(roleFont(TypeRole::Label));
        painter.setPen(m_highlighted ? t.accentForeground : t.foreground);
        painter.drawText(rect(), Qt::AlignCenter, text());
    }

private:
    bool m_highlighted;
};

} // namespace

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid. Each id serves both as the value to pass as active and as the end of the button's
// object name, such as "public-chip-docs".
const QList<PublicSiteNav::Chip>& PublicSiteNav::chips()
{
    // The labels read the same in every language.
    static const QList<Chip> list = {
        {QStringLiteral("apps"), QStringLiteral("Apps"), QStringLiteral("/apps")},
        {QStringLiteral("docs"), QStringLiteral("Docs"), QStringLiteral("/docs")},
        {QStringLiteral("pledge"), QStringLiteral("Pledge"), QStringLiteral("/pledge")},
        {QStringLiteral("terms"), QStringLiteral("Terms of Service"), QStringLiteral("/terms")},
        {QStringLiteral("privacy"), QStringLiteral("Privacy Policy"), QStringLiteral("/privacy")},
    };
    return list;
}

PublicSiteNav::PublicSiteNav(const QString& active, QWidget* parent) : QWidget(parent), m_active(active)
{
    setObjectName(QStringLiteral("public-site-nav"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Makes the surrounding layout ask heightForWidth(), since the chips need more rows as the
    // width shrinks.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    auto* layout = new WrapLayout(this, space::md, space::md);
    layout->setContentsMargins(0, 0, 0, 0);
    for (const Chip& chip : chips()) {
        // An id that matches no chip leaves them all plain.
        auto* button = new NavChip(chip.label, chip.id == active, this);
        button->setObjectName(QStringLiteral("public-chip-") + chip.id);
        const QString location = chip.location;
        connect(button, &QAbstractButton::clicked, this, [this, location] { goTo(this, location); });
        layout->addWidget(button);
    }
}

int PublicSiteNav::heightForWidth(int width) const
{
    return layout()->heightForWidth(width);
}

} // namespace rurevuru

#include "moc_public_site_nav.cpp"
