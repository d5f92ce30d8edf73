#pragma once

#include <QColor>
#include <QList>
#include <QPointer>
#include <QSize>
#include <QWidget>

#include "theme/app_theme.h"
#include "widgets/overlay_host.h"

#include <optional>

class QAbstractButton;
class QScrollArea;

namespace rurevuru {

class OverlayLayer;
class TextLabel;

// The elevation and shadow colour of dialogs (menus use elevation 6 with the same colour).
struct OverlayElevation
{
    qreal elevation = 12;
    QColor shadowColor;
};
OverlayElevation appOverlayElevation(const QWidget* context);

// The standard dialog frame: title, optional description and header actions, a close
// button, the body and optional footer actions. Shown with open() as an overlay inside the
// window; it closes itself only through its close button, the barrier and Escape. The page
// closes it with closeDialog() once an action is done.
class AppDialog : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kRadius = 14;
    static constexpr int kPadding = 24;
    static constexpr int kWindowMargin = 16;
    // The insets of a banded dialog's bands, across and down.
    static constexpr int kBandInsetX = 20;
    static constexpr int kBandInsetY = 16;

    struct Options
    {
        QString description;
        QList<QWidget*> actions;       // footer buttons, owned by the dialog
        QList<QWidget*> headerActions; // title-row buttons before the close button
        std::optional<qreal> height;   // fixed height; the map dialogs pass 0.92 of the window
        // Without it the dialog closes only through the barrier and Escape.
        bool closeButton = true;
        // The barrier's colour, when not the standard dimming.
        std::optional<QColor> barrier;
        // How far the dialog keeps from the window's edges.
        int windowMargin = kWindowMargin;
        // The height limit as a share of the window's height, instead of the standard 90 %
        // up to 640 (a dialog that is read at length may use the whole window).
        std::optional<qreal> heightShare;
        // Footer buttons at the footer's left, apart from the actions at its right.
        QList<QWidget*> leadingActions;
        // Header, body and footer as bands divided by hairlines: only the body scrolls, so
        // the title and the footer stay in view over a long text.
        bool banded = false;
        // The title's text role, when not the dialog's own title style, and the gap above
        // the description.
        std::optional<TextRole> titleRole;
        int descriptionGap = 6;
        // What the user does inside the dialog changes nothing beneath it until it closes (a
        // prompt whose answer is applied after): the window's picture is put back as it
        // closes, however much was typed (OverlayOptions::quietBeneath).
        bool quietBeneath = false;
    };

    // The dialog's width and its height limit in a window of the given size.
    struct Size
    {
        int width = 0;
        int maxHeight = 0;
    };
    static Size sizeFor(const QSize& window, qreal width, std::optional<qreal> height,
                        int windowMargin = kWindowMargin, std::optional<qreal> heightShare = std::nullopt);

    AppDialog(const QString& title, QWidget* child, qreal width, bool scrollable, QWidget* parent = nullptr);
    AppDialog(const QString& title, QWidget* child, qreal width, bool scrollable, const Options& options,
              QWidget* parent = nullptr);
    ~AppDialog() override;

    // Shows the dialog above the window of context; the dialog belongs to the overlay from
    // then on and is deleted when it closes. It closes, dismissed, when context is destroyed.
    OverlayLayer* open(QWidget* context, bool barrierDismissible = true);
    // Closes the dialog with a result (finished(false)); the page reads its own result.
    void closeDialog();
    OverlayLayer* layer() const { return m_layer; }

    QWidget* body() const { return m_child; }
    // Null for a dialog made without one.
    QAbstractButton* closeButton() const { return m_closeButton; }
    TextLabel* titleLabel() const { return m_title; }
    TextLabel* descriptionLabel() const { return m_description; }
    bool isScrollable() const { return m_scrollable; }
    // Where the dialog goes in a window of the given size.
    QRect placementIn(const QSize& window) const;

signals:
    // The dialog closed; dismissed is true without a result (close button, barrier, Escape).
    void finished(bool dismissed);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildContent(const QString& title, const Options& options);
    QLayout* buildTitleRow(const QString& title, const Options& options);
    void buildBanded(const QString& title, const Options& options);
    // The height the dialog would take at the width; a banded body beyond limit is measured
    // beside its scroll bar.
    int naturalHeight(int width, int limit) const;
    int barExtent() const;
    // Puts a banded body into its scroll area at the dialog's width, the scroll bar shown
    // from the start when the body overflows.
    void placeBandBody();

    QWidget* m_child;
    qreal m_width;
    bool m_scrollable;
    std::optional<qreal> m_height;
    std::optional<QColor> m_barrier;
    int m_windowMargin = kWindowMargin;
    std::optional<qreal> m_heightShare;
    bool m_quietBeneath = false;
    QWidget* m_header = nullptr; // banded dialogs only
    QWidget* m_footer = nullptr; // banded dialogs with footer buttons only
    TextLabel* m_title = nullptr;
    TextLabel* m_description = nullptr;
    QAbstractButton* m_closeButton = nullptr;
    QWidget* m_content = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_outline = nullptr;
    QPointer<OverlayLayer> m_layer;
};

} // namespace rurevuru
