/*
 * Lays out the hub's top row: back button, title over subtitle, pin button and menu. Clicks leave
 * as signals and the shown values come in through the setters, so the header itself neither
 * navigates nor stores anything.
 */
#include "features/campaigns/hub/hub_sheet_header.h"

#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/type_role.h"
#include "widgets/app_icon_button.h"
#include "widgets/app_menu_button.h"
#include "widgets/pin_toggle_button.h"

#include <QBoxLayout>

namespace rurevuru::campaignHub {

SheetHeader::SheetHeader(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("hubSheetHeader"));
    // Each part is made inside the header, in the order it stands: made apart and moved in,
    // it would be styled again as it moved.
    m_back = new AppIconButton(IconId("arrow-left"), QStringLiteral("Back"), 36, this);
    m_back->setObjectName(QStringLiteral("hubBack"));
    // Both labels start empty and stay so until setTitle and setSubtitle are called.
    m_title = new TextLabel(QString(), TextRole::TitleLarge, this);
    // The large title role, bold, as the hub names its campaign.
    QFont title = roleFont(TypeRole::Title);
    // The weight is set on a local copy of the font, so other users of the title role keep theirs.
    title.setWeight(QFont::Bold);
    m_title->setTextFont(title);
    m_title->setObjectName(QStringLiteral("hubTitle"));
    m_subtitle = new TextLabel(QString(), TextRole::BodyMedium, this);
    m_subtitle->setTextFont(roleFont(TypeRole::Detail));
    m_subtitle->setColorToken(&AppTokens::mutedForeground);
    m_subtitle->setObjectName(QStringLiteral("hubSubtitle"));
    m_pin = new PinToggleButton(false, this);
    m_pin->setObjectName(QStringLiteral("hubPin"));
    // Chevrons pointing apart open, chevrons pointing together close.
    m_menu = new AppMenuButton(
        QStringLiteral("Menu"), IconId(IconName::menu),
        {{QStringLiteral("expand"), QStringLiteral("Expand all sections"), IconId("chevrons-up-down")},
         {QStringLiteral("collapse"), QStringLiteral("Collapse all sections"), IconId("chevrons-down-up")}},
        this);
    m_menu->setObjectName(QStringLiteral("hubMenu"));

    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(space::xs);
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(space::md, space::lg, space::xl, space::md);
    // The gaps are added one by one instead, which lets the text column run right up to the pin
    // button.
    row->setSpacing(0);
    row->addWidget(m_back, 0, Qt::AlignVCenter);
    row->addSpacing(space::md);
    // Only the text column stretches: it takes the spare width and keeps the pin and menu at the
    // right edge.
    row->addLayout(texts, 1);
    row->addWidget(m_pin, 0, Qt::AlignVCenter);
    row->addSpacing(space::xs);
    row->addWidget(m_menu, 0, Qt::AlignVCenter);

    connect(m_back, &QAbstractButton::clicked, this, &SheetHeader::back);
    // The signal carries the state the button reports when its click arrives; the header keeps no
    // copy of its own.
    connect(m_pin, &QAbstractButton::clicked, this, [this] { emit togglePin(m_pin->isPinned()); });
    // The ids must match those given to the menu above, since an id that matches neither branch
    // emits nothing.
    connect(m_menu, &AppMenuButton::actionSelected, this, [this](const QString& id) {
        if (id == QLatin1String("expand"))
            emit expandAll();
        else if (id == QLatin1String("collapse"))
            emit collapseAll();
    });
}

void SheetHeader::setTitle(const QString& title)
{
    m_title->setText(title);
}

void SheetHeader::setSubtitle(const QString& subtitle)
{
    m_subtitle->setText(subtitle);
}

void SheetHeader::setPinned(bool pinned)
{
    m_pin->setPinned(pinned);
}

} // namespace rurevuru::campaignHub

#include "moc_hub_sheet_header.cpp"
