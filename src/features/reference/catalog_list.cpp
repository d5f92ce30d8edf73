/*
 * Shows catalog entries as a list of bordered cards, each with a star, a title, a detail line and
 * a pill for homebrew, or a short text when there are none. update() pairs every entry with its
 * favourite state and applies the rows to the model, which the delegate reads to measure and
 * paint. A click on the star leads through editorEvent() and trigger() to starClicked, and from
 * there to the toggle given to the list. The star on screen follows the next update(), not the
 * click.
 */
#include "features/reference/catalog_list.h"

#include "features/reference/catalog_star_button.h"
#include "theme/muted_text.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"
#include "ui/list_row_view.h"
#include "widgets/page_helpers.h"

#include <QAbstractItemView>
#include <QCursor>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStackedLayout>
#include <QToolTip>
#include <QVBoxLayout>

namespace rurevuru {

namespace {

constexpr int kStarIcon = 16;
constexpr int kPillPaddingX = 8;
constexpr int kPillHeight = 20;

QString pillText()
{
    return QStringLiteral("HB");
}

// The text's width with 8 pixels on either side: a text 16 wide gives a pill of 32.
int pillWidth()
{
    return QFontMetrics(roleFont(TypeRole::CaptionStrong)).horizontalAdvance(pillText()) + 2 * kPillPaddingX;
}

} // namespace

CatalogListDelegate::CatalogListDelegate(const LiveListModel<CatalogListRow>& model, QObject* parent)
    : ListRowDelegate(parent), m_model(model)
{}

QRect CatalogListDelegate::contentRect(const QRect& rowRect)
{
    // The card's inset and the padding inside it, taken off every side. The star, the pill and the
    // hit tests build on this rectangle, so they move together.
    return rowRect.adjusted(kInsetX + kPaddingX, kInsetY + kPaddingY, -(kInsetX + kPaddingX),
                            -(kInsetY + kPaddingY));
}

QRect CatalogListDelegate::starRect(const QRect& rowRect)
{
    const QRect content = contentRect(rowRect);
    // The 1 makes up for QRect::center() rounding down. In content from 0 to 31 the centre is 15,
    // so a box of 28 starts at 15 - 14 + 1 = 2, with 2 pixels free above and below.
    return {content.left(), content.center().y() - kStarBox / 2 + 1, kStarBox, kStarBox};
}

QString CatalogListDelegate::detailText(const CatalogEntry& entry)
{
    // Kind "Spell" and source "Mine" give "Spell · Mine", with " · homebrew" added for a homebrew
    // entry.
    QString text = entry.kind + QStringLiteral(" \u00b7 ") + entry.source;
    if (entry.isHomebrew)
        text += QStringLiteral(" \u00b7 homebrew");
    return text;
}

int CatalogListDelegate::contentHeight(const QModelIndex&, int) const
{
    const int lines = QFontMetrics(roleFont(TypeRole::Strong)).height() + space::xxs +
                      QFontMetrics(roleFont(TypeRole::Detail)).height();
    // The star box sets the least height; the two text lines count once larger fonts make them
    // taller.
    return std::max(kStarBox, lines);
}

// Works in layers: the card's background first, the base delegate over it, then the star and the
// pill on top. Painting the card later would cover the text.
void CatalogListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const
{
    m_favoriteTone = favoriteTone(option.widget);
    const AppTokens& tokens = tokensFor(option.widget);
    // Each entry is a bordered card, with a gap between cards.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Half a pixel in on every side puts the 1 pixel border on pixel centres; on the edges,
    // antialiasing would smear it over two.
    const QRectF card =
        QRectF(option.rect).adjusted(kInsetX + 0.5, kInsetY + 0.5, -kInsetX - 0.5, -kInsetY - 0.5);
    painter->setPen(QPen(tokens.border, 1));
    painter->setBrush(tokens.card);
    painter->drawRoundedRect(card, kRadius, kRadius);
    painter->restore();
    ListRowDelegate::paint(painter, option, index);
    const CatalogListRow& row = rowAt(index);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRect star = starRect(option.rect);
    CatalogStarButton::paintStar(*painter, QRectF(star), kStarIcon, row.favored,
                                 row.favored ? m_favoriteTone : tokens.mutedForeground);
    if (row.entry.isHomebrew) {
        const QRect content = contentRect(option.rect);
        // QRect::right() is the last pixel inside, hence the 1: with right at 99 and a pill of 40,
        // the pill runs from 60 up to 100 and ends flush with the content.
        const QRectF pill(content.right() - pillWidth() + 1, content.center().y() - kPillHeight / 2.0 + 1,
                          pillWidth(), kPillHeight);
        painter->setPen(QPen(tokens.border, 1));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(pill.adjusted(0.5, 0.5, -0.5, -0.5), kPillHeight / 2.0, kPillHeight / 2.0);
        painter->setFont(roleFont(TypeRole::CaptionStrong));
        painter->setPen(tokens.mutedForeground);
        painter->drawText(pill, Qt::AlignCenter, pillText());
    }
    painter->restore();
}

void CatalogListDelegate::paintContent(QPainter& painter, const QRect& rect, const QModelIndex& index,
                                       const RowColors& colors) const
{
    const CatalogListRow& row = rowAt(index);
    const int left = rect.left() + kStarBox + kGap;
    // Leaves out the pill that paint() draws at the right. With a rect from 0 to 299, a star box
    // of 28, a gap of 8 and a pill of 32, left is 36, right is 299 - 40 = 259 and the text has
    // 223.
    const int right = rect.right() - (row.entry.isHomebrew ? pillWidth() + kGap : 0);
    // A row narrower than its star and pill would otherwise give a negative width.
    const int room = std::max(0, right - left);
    const QFont title = roleFont(TypeRole::Strong);
    const QFont detail = roleFont(TypeRole::Detail);
    const QFontMetrics titleMetrics(title);
    const QFontMetrics detailMetrics(detail);
    const int block = titleMetrics.height() + space::xxs + detailMetrics.height();
    // Centres the two lines as one block, with the same correction for the rounded centre as the
    // star.
    const int top = rect.center().y() - block / 2 + 1;
    painter.setFont(title);
    painter.setPen(colors.text);
    painter.drawText(QRect(left, top, room, titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     titleMetrics.elidedText(row.entry.name, Qt::ElideRight, room));
    painter.setFont(detail);
    painter.setPen(colors.muted);
    painter.drawText(QRect(left, top + titleMetrics.height() + space::xxs, room, detailMetrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     detailMetrics.elidedText(detailText(row.entry), Qt::ElideRight, room));
}

bool CatalogListDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                      const QStyleOptionViewItem& option, const QModelIndex& index)
{
    // The base sees every event first, so its own handling of the row stays whole even when the
    // release turns out to be on the star.
    const bool handled = ListRowDelegate::editorEvent(event, model, option, index);
    if (event->type() != QEvent::MouseButtonRelease || !index.isValid())
        return handled;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // The left button alone toggles, and where it is released decides, by the same rectangle the
    // star is painted in.
    if (mouse->button() == Qt::LeftButton && starRect(option.rect).contains(mouse->position().toPoint())) {
        trigger(index, RowAction::toggle, starRect(option.rect));
        return true;
    }
    return handled;
}

// Offers the star as a button of the row, with a label that names what a press would do now.
QList<RowButton> CatalogListDelegate::rowButtons(const QModelIndex& index, const QRect& rowRect) const
{
    return {{RowAction::toggle, starRect(rowRect),
             rowAt(index).favored ? QStringLiteral("Remove favorite") : QStringLiteral("Favorite")}};
}

void CatalogListDelegate::trigger(const QModelIndex& index, RowAction action, const QRect&)
{
    // Other actions are ignored. The signal carries the identifier rather than the row, which may
    // have moved by the time it is handled.
    if (action == RowAction::toggle)
        emit starClicked(rowAt(index).entry.uuid);
}

bool CatalogListDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                    const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event->type() == QEvent::ToolTip && index.isValid() && starRect(option.rect).contains(event->pos())) {
        // Passing the star's rectangle makes the tip go away once the pointer leaves the star,
        // though it is still on the row.
        QToolTip::showText(event->globalPos(),
                           rowAt(index).favored ? QStringLiteral("Remove favorite")
                                                : QStringLiteral("Favorite"),
                           view->viewport(), starRect(option.rect));
        return true;
    }
    return ListRowDelegate::helpEvent(event, view, option, index);
}

CatalogList::CatalogList(FavoriteToggle toggle, QWidget* parent)
    : QWidget(parent), m_toggle(std::move(toggle)),
      m_model({.key = [](const CatalogListRow& row) { return row.entry.uuid; },
               .same = {},
               .data = [](const CatalogListRow& row, int role) -> QVariant {
                   if (role == Qt::DisplayRole)
                       return row.entry.name;
                   if (role == ListRowDetailRole)
                       return CatalogListDelegate::detailText(row.entry);
                   return {};
               }})
{
    setObjectName(QStringLiteral("catalogList"));
    m_faces = new QStackedLayout(this);
    m_list = new ListRowView;
    m_list->setObjectName(QStringLiteral("catalogListRows"));
    auto* delegate = new CatalogListDelegate(m_model);
    m_list->setRowDelegate(delegate);
    m_list->setModel(&m_model);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With both scroll bars off, the view has to grow with its rows, or those past its edge could
    // not be reached.
    m_list->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setProperty("inCard", true);
    connect(delegate, &CatalogListDelegate::starClicked, this, [this](const QString& uuid) {
        // Negative when the entry has left the list. The toggle gets the state before the click,
        // as the model holds it, and the model is not changed here.
        const int row = m_model.rowOf(uuid);
        if (row >= 0 && m_toggle)
            m_toggle(uuid, m_model.item(row).favored);
    });
    m_empty =
        mutedText(QStringLiteral("No catalog entries"), TypeRole::Body, QStringLiteral("catalogListEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    auto* emptyBox = new QWidget;
    auto* emptyLayout = new QVBoxLayout(emptyBox);
    emptyLayout->setContentsMargins(space::huge, space::huge, space::huge, space::huge);
    emptyLayout->addWidget(m_empty);
    // The rows are as tall as they need; the page scrolls as one.
    auto* listBox = new QWidget;
    auto* listColumn = new QVBoxLayout(listBox);
    listColumn->setContentsMargins(0, 0, 0, 0);
    listColumn->addWidget(m_list);
    // Takes up the spare height under a short list, so the rows stay at the top.
    listColumn->addStretch(1);
    // The order matters: update() picks the rows as index 0 and the empty text as index 1.
    m_faces->addWidget(listBox);
    m_faces->addWidget(emptyBox);
}

// Replaces the whole content: entries missing from rows are gone from the list, and a change in
// favourites alone also has to come through here.
void CatalogList::update(const std::vector<CatalogEntry>& rows, const QSet<QString>& favorites)
{
    std::vector<CatalogListRow> shown;
    shown.reserve(rows.size());
    for (const CatalogEntry& entry : rows)
        shown.push_back({entry, favorites.contains(entry.uuid)});
    m_model.apply(shown);
    m_faces->setCurrentIndex(rows.empty() ? 1 : 0);
}

QRect CatalogList::rowRect(const QString& uuid) const
{
    const int row = m_model.rowOf(uuid);
    // In the coordinates of the list's viewport, not of this widget; a null rectangle when the
    // identifier is not listed.
    return row < 0 ? QRect() : m_list->visualRect(m_model.index(row));
}

} // namespace rurevuru

#include "moc_catalog_list.cpp"
