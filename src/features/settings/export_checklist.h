#pragma once

#include "ui/list_row_delegate.h"
#include "ui/live_list_model.h"

#include <QAbstractButton>
#include <QFont>
#include <QHash>
#include <QPixmap>
#include <QStaticText>
#include <QString>
#include <QWidget>

#include <vector>

class QPushButton;

namespace rurevuru {

struct AppTokens;
class ListRowView;
class TextLabel;

// One row of an export checklist as shown: its record, title, second line and tick.
struct ExportItem
{
    QString uuid;
    QString title;
    QString meta;
    bool checked = false;

    bool operator==(const ExportItem&) const = default;
};

// Draws a checklist row: the check box, then the title in semibold over the muted second
// line, each on one line cut with an ellipsis; a hairline parts it from the row above.
class ExportCheckDelegate : public ListRowDelegate
{
    Q_OBJECT

public:
    static constexpr int kBox = 16;
    static constexpr int kGap = 10;

    explicit ExportCheckDelegate(const LiveListModel<ExportItem>& model, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

protected:
    int contentHeight(const QModelIndex& index, int width) const override;
    void paintContent(QPainter& painter, const QRect& rect, const QModelIndex& index,
                      const RowColors& colors) const override;

private:
    // A row's line cut to a width and shaped: a page repaints its rows whenever anything above
    // or beside them moves, and shaping their texts again was most of each repaint.
    const QStaticText& shapedLine(const QString& text, bool meta, int width, const QFont& font) const;
    // The check box, ticked or not, drawn once for the colours and pixel ratio it is shown at.
    const QPixmap& checkBoxPicture(bool checked, const AppTokens& tokens, qreal ratio) const;
    struct ShapedKey
    {
        QString text;
        int width = 0;
        bool meta = false;
        bool operator==(const ShapedKey&) const = default;
    };
    friend size_t qHash(const ShapedKey& key, size_t seed = 0)
    {
        return qHashMulti(seed, key.text, key.width, key.meta);
    }

    struct CheckBoxPicture
    {
        QPixmap picture;
        qreal ratio = 0;
        QRgb colors[3] = {};
    };

    const LiveListModel<ExportItem>& m_model;
    mutable CheckBoxPicture m_checkBoxes[2];
    mutable QFont m_shapedFonts[2];
    mutable QHash<ShapedKey, QStaticText> m_shaped;
};

// The rows of an export list in one bordered box on the page background. The rows are
// painted, so a list of hundreds costs no widget per row; a click anywhere on a row, or
// Space or Enter on the current one, asks for the opposite of its tick through toggled(). The owner
// decides and shows the outcome with setItems().
class ExportChecklist : public QWidget
{
    Q_OBJECT

public:
    explicit ExportChecklist(QWidget* parent = nullptr);

    // Rows whose item is unchanged are left as they are.
    void setItems(const std::vector<ExportItem>& items);
    const LiveListModel<ExportItem>& model() const { return m_model; }
    ListRowView* view() const { return m_view; }
    // The row's place on screen, for tests that click it.
    QRect rowRect(int row) const;

signals:
    void toggled(const QString& uuid, bool ticked);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void toggleRow(int row);

    LiveListModel<ExportItem> m_model;
    ListRowView* m_view;
};

// A compact check box before its label; a click anywhere on it, or Space, emits changed()
// with the negation of value(). The owner passes the value back with setValue().
class ExportSelectAll : public QAbstractButton
{
    Q_OBJECT

public:
    explicit ExportSelectAll(const QString& label, QWidget* parent = nullptr);

    bool value() const { return m_value; }
    void setValue(bool value);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void changed(bool value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_value = false;
    TextLabel* m_label;
};

// A kind tab: a small button, filled while its kind is the one shown.
QPushButton* exportKindTab(const QString& name);
void setExportKindTabSelected(QPushButton* tab, bool selected);

} // namespace rurevuru
