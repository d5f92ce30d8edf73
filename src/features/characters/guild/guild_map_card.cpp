#include "features/characters/guild/guild_map_card.h"

#include "features/characters/builder/builder_card.h"
#include "features/characters/builder/source_group.h"
#include "features/characters/guild/guild_map.h"
#include "theme/app_tokens.h"
#include "theme/muted_text.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"
#include "widgets/app_button.h"
#include "widgets/app_icon_button.h"
#include "widgets/wrap_layout.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace rurevuru::guild {

namespace {

constexpr int kIconButton = 32;

// The one-pixel line under the card's header.
class Divider final : public QWidget
{
public:
    Divider() { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), tokensFor(this).border); }
};

} // namespace

GuildMapCard::GuildMapCard(const QString& source, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("guildMapCard"));
    auto* card = new builder::BuilderCard;
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(card);

    m_hint = mutedText(QString(), TypeRole::Detail, QStringLiteral("guildMapHint"));
    m_hint->setMaximumWidth(kHintWidth);
    m_source = new builder::SourceGroup(source);
    m_source->setObjectName(QStringLiteral("guildSourceGroup"));
    m_zoomOut = new AppIconButton(IconId("zoom-out"), QStringLiteral("Zoom out"), kIconButton);
    m_zoomOut->setObjectName(QStringLiteral("guildZoomOut"));
    m_zoomIn = new AppIconButton(IconId("zoom-in"), QStringLiteral("Zoom in"), kIconButton);
    m_zoomIn->setObjectName(QStringLiteral("guildZoomIn"));
    m_reset = appButton(QStringLiteral("Reset view"),
                        {.variant = ButtonVariant::Outlined, .size = ButtonSize::Small});
    m_reset->setObjectName(QStringLiteral("guildResetView"));

    auto* tools = new QWidget;
    auto* wrap = new WrapLayout(tools, space::md, space::md);
    wrap->setLineAlignment(Qt::AlignRight | Qt::AlignVCenter);
    wrap->addWidget(m_source);
    wrap->addWidget(m_zoomOut);
    wrap->addWidget(m_zoomIn);
    wrap->addWidget(m_reset);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(space::lgXl, space::mdLg, space::lgXl, space::mdLg);
    header->setSpacing(space::lg);
    header->addWidget(m_hint, 1, Qt::AlignVCenter);
    header->addWidget(tools, 0, Qt::AlignVCenter);

    m_map = new GuildMap;
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(1, 0, 1, 1);
    column->setSpacing(0);
    column->addLayout(header);
    column->addWidget(new Divider);
    column->addWidget(m_map, 1);

    connect(m_source, &builder::SourceGroup::changed, this, &GuildMapCard::sourceChosen);
    connect(m_zoomOut, &AppIconButton::clicked, this, &GuildMapCard::zoomOutClicked);
    connect(m_zoomIn, &AppIconButton::clicked, this, &GuildMapCard::zoomInClicked);
    connect(m_reset, &QPushButton::clicked, this, &GuildMapCard::resetClicked);
}

void GuildMapCard::setHubLabel(const QString& label)
{
    m_hint->setText(label + QStringLiteral(" — pinned tags stay. Tap more options to add paths."));
}

void GuildMapCard::setSource(const QString& source)
{
    m_source->setValue(source);
}

} // namespace rurevuru::guild

#include "moc_guild_map_card.cpp"
