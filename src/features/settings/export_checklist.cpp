#include "features/settings/export_checklist.h"

#include "theme/app_style.h"
#include "theme/app_theme.h"
#include "theme/button_style.h"
#include "theme/focus_ring.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"
#include "ui/list_row_view.h"
#include "widgets/app_button.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace rurevuru {

namespace {

constexpr qreal kChecklistRadius = 8;
constexpr int kMetaGap = 2;
constexpr int kSelectAllBox = 16;

LiveListModel<ExportItem>::Recipe itemRecipe()
{
    return {.key = [](const ExportItem& item) { return item.uuid; },
            .same = {},
            .data = [](const ExportItem& item, int role) -> QVariant {
                switch (role) {
                case Qt::DisplayRole:
                    return item.title;
                case ListRowDetailRole:
                    return item.meta;
                case Qt::CheckStateRole:
                    return item.checked ? Qt::Checked : Qt::Unchecked;
                default:
                    return {};
                }
            }};
}

} // namespace

ExportCheckDelegate::ExportCheckDelegate(const LiveListModel<ExportItem>& model, QObject* parent)
    : ListRowDelegate(parent), m_model(model)
{}

int ExportCheckDelegate::contentHeight(const QModelIndex& index, int) const
{
    // Every row's two lines take the same two fonts: their heights are measured once, not for
    // each of a thousand rows as the list first lays out.
    static const int titleHeight = QFontMetrics(roleFont(TypeRole::Strong)).height();
    static const int metaHeight = QFontMetrics(roleFont(TypeRole::Detail)).height();
    const ExportItem& item = m_model.item(index.row());
    int height = titleHeight;
    if (!item.meta.trimmed().isEmpty())
        height += kMetaGap + metaHeight;
    return std::max(kBox, height);
}

void ExportCheckDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const
{
    ListRowDelegate::paint(painter, option, index);
    if (index.row() == 0)
        return;
    // The hairline between two rows of the box, filled as the one-pixel row it is: stroked as
    // a line it went through the rasteriser, which wakes its worker threads for every row.
    painter->fillRect(QRect(option.rect.left(), option.rect.top(), option.rect.width(), 1),
                      tokensFor(option.widget).border);
}

void ExportCheckDelegate::paintContent(QPainter& painter, const QRect& rect, const QModelIndex& index,
                                       const RowColors& colors) const
{
    const ExportItem& item = m_model.item(index.row());
    const AppTokens& tokens = tokensFor(qobject_cast<const QWidget*>(parent()));
    // The box stands half a pixel down from the row's middle: drawn once into a picture at that
    // offset and placed on whole pixels, it looks the same as drawn in place.
    painter.drawPixmap(QPoint(rect.left(), rect.center().y() - kBox / 2),
                       checkBoxPicture(item.checked, tokens, painter.device()->devicePixelRatioF()));

    const int left = rect.left() + kBox + kGap;
    const int width = std::max(1, rect.right() + 1 - left);
    const QFont titleFont = roleFont(TypeRole::Strong);
    const QFont metaFont = roleFont(TypeRole::Detail);
    const QFontMetrics titleMetrics(titleFont);
    const QFontMetrics metaMetrics(metaFont);
    const bool hasMeta = !item.meta.trimmed().isEmpty();
    const int textHeight = titleMetrics.height() + (hasMeta ? kMetaGap + metaMetrics.height() : 0);
    int top = rect.top() + (rect.height() - textHeight) / 2;
    // Names are drawn as the text they hold, on one line, each line's box exactly its height.
    painter.setFont(titleFont);
    painter.setPen(colors.text);
    painter.drawStaticText(QPointF(left, top), shapedLine(item.title, false, width, titleFont));
    if (!hasMeta)
        return;
    top += titleMetrics.height() + kMetaGap;
    painter.setFont(metaFont);
    painter.setPen(colors.muted);
    painter.drawStaticText(QPointF(left, top), shapedLine(item.meta, true, width, metaFont));
}

const QPixmap& ExportCheckDelegate::checkBoxPicture(bool checked, const AppTokens& tokens, qreal ratio) const
{
    // Antialiased, with the check's glyph, the box was most of what a row cost to paint, and a
    // page shows dozens of them, all alike.
    const QRgb colors[] = {tokens.primary.rgba(), tokens.input.rgba(), tokens.primaryForeground.rgba()};
    CheckBoxPicture& kept = m_checkBoxes[checked];
    if (kept.picture.isNull() || kept.ratio != ratio ||
        !std::equal(std::begin(colors), std::end(colors), kept.colors)) {
        QPixmap picture(QSize(kBox + 1, kBox + 1) * ratio);
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        paintCheckBox(painter, QRectF(0, 0.5, kBox, kBox), checked, tokens, 1.5);
        painter.end();
        kept.picture = picture;
        kept.ratio = ratio;
        std::copy(std::begin(colors), std::end(colors), kept.colors);
    }
    return kept.picture;
}

const QStaticText& ExportCheckDelegate::shapedLine(const QString& text, bool meta, int width,
                                                   const QFont& font) const
{
    if (!(m_shapedFonts[meta] == font)) {
        m_shaped.clear();
        m_shapedFonts[meta] = font;
    }
    ShapedKey key{text, width, meta};
    const auto found = m_shaped.constFind(key);
    if (found != m_shaped.cend())
        return *found;
    QStaticText shaped(QFontMetrics(font).elidedText(text, Qt::ElideRight, width));
    shaped.setTextFormat(Qt::PlainText);
    shaped.setPerformanceHint(QStaticText::AggressiveCaching);
    shaped.prepare(QTransform(), font);
    // A few screens of rows; a list scrolled through its thousands starts over.
    if (m_shaped.size() >= 400)
        m_shaped.clear();
    return *m_shaped.insert(std::move(key), std::move(shaped));
}

ExportChecklist::ExportChecklist(QWidget* parent) : QWidget(parent), m_model(itemRecipe())
{
    m_view = new ListRowView;
    auto* delegate = new ExportCheckDelegate(m_model, m_view);
    // A click, Space or Enter on a row ticks it.
    delegate->setRowClick(RowAction::toggle);
    m_view->setRowDelegate(delegate);
    m_view->setModel(&m_model);
    m_view->setFrameShape(QFrame::NoFrame);
    // As tall as its rows, worked out from their count as they are set: a list that found its
    // height by laying its rows out took several turns to settle, and the page under it was
    // laid out and painted again in each.
    m_view->setFitsAllRows();
    m_view->setSelectionMode(QAbstractItemView::NoSelection);
    m_view->setProperty("inCard", true);
    connect(delegate, &ListRowDelegate::rowTriggered, this,
            [this](const QModelIndex& index) { toggleRow(index.row()); });
    auto* column = new QVBoxLayout(this);
    // Inside the hairline of the box.
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);
    column->addWidget(m_view);
}

void ExportChecklist::setItems(const std::vector<ExportItem>& items)
{
    const int before = m_model.rowCount();
    const bool uniformBefore = m_view->uniformItemSizes();
    // A row's height depends only on whether it has a second line: rows all alike are laid
    // out by the first one's, so a thousand cost one measure.
    const bool uniform = std::all_of(items.begin(), items.end(), [&items](const ExportItem& item) {
        return item.meta.trimmed().isEmpty() == items.front().meta.trimmed().isEmpty();
    });
    if (uniform != uniformBefore)
        m_view->setUniformItemSizes(uniform);
    m_model.apply(items);
    // Rows keep their height, so only a new number or kind of rows changes the box's height.
    if (m_model.rowCount() != before || uniform != uniformBefore || !uniform)
        m_view->refitHeight();
}

QRect ExportChecklist::rowRect(int row) const
{
    return m_view->visualRect(m_model.index(row));
}

void ExportChecklist::toggleRow(int row)
{
    if (row < 0 || row >= m_model.rowCount())
        return;
    const ExportItem& item = m_model.item(row);
    emit toggled(item.uuid, !item.checked);
}

void ExportChecklist::paintEvent(QPaintEvent*)
{
    const AppTokens& tokens = tokensFor(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kChecklistRadius, kChecklistRadius);
    painter.fillPath(box, tokens.background);
    painter.setPen(QPen(tokens.border, 1));
    painter.drawPath(box);
}

ExportSelectAll::ExportSelectAll(const QString& label, QWidget* parent) : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setText(label);
    m_label = new TextLabel(label, TextRole::BodyMedium);
    applyRole(m_label, TypeRole::Body);
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kSelectAllBox + space::md, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_label, 0, Qt::AlignVCenter);
    row->addStretch(1);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, [this] { emit changed(!m_value); });
}

void ExportSelectAll::setValue(bool value)
{
    if (value == m_value)
        return;
    m_value = value;
    update();
}

QSize ExportSelectAll::sizeHint() const
{
    const QSize label = m_label->sizeHint();
    return {kSelectAllBox + space::md + label.width(), std::max(kSelectAllBox + 4, label.height())};
}

QSize ExportSelectAll::minimumSizeHint() const
{
    return {kSelectAllBox + space::md, sizeHint().height()};
}

void ExportSelectAll::paintEvent(QPaintEvent*)
{
    const AppTokens& tokens = tokensFor(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(0.75, (height() - kSelectAllBox) / 2.0, kSelectAllBox, kSelectAllBox);
    paintCheckBox(painter, box, m_value, tokens, 1.5);
    if (showsKeyboardFocus(this)) {
        painter.setPen(QPen(tokens.ring, 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box.adjusted(-2, -2, 2, 2), 5, 5);
    }
}

QPushButton* exportKindTab(const QString& name)
{
    return appButton(QString(), {.size = ButtonSize::Small, .name = name});
}

void setExportKindTabSelected(QPushButton* tab, bool selected)
{
    // Polishing a button again costs a style sheet pass: only a tab that changes pays it.
    const char* const key = "exportTabSelected";
    if (tab->property(key).isValid() && tab->property(key).toBool() == selected)
        return;
    tab->setProperty(key, selected);
    setButtonVariant(tab, selected ? ButtonVariant::Filled : ButtonVariant::Outlined);
}

} // namespace rurevuru

#include "moc_export_checklist.cpp"
