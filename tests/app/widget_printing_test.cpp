/*
 * Runs one WidgetPrinting object through a cancelled and then an accepted print dialog, finding
 * each among the application's visible top-level widgets. The variables captured by the paint and
 * closed callbacks show which of them ran and on what paper.
 */
#include "app/widget_printing.h"

#include <QApplication>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>

#include <gtest/gtest.h>

namespace rurevuru {
namespace {

QPrintDialog* openDialog()
{
    // Hidden dialogs are skipped, so one that has closed but is not yet deleted is not taken for
    // an open one.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QPrintDialog*>(widget); dialog != nullptr && dialog->isVisible())
            return dialog;
    return nullptr;
}

TEST(WidgetPrintingTest, TheDialogDoesNotBlockAndAnAcceptedJobIsDrawnOnLetter)
{
    WidgetPrinting printing;
    int painted = 0;
    int closed = 0;
    QSizeF paper;
    const auto paint = [&](QPagedPaintDevice& device) {
        ++painted;
        paper = device.pageLayout().fullRect(QPageLayout::Point).size();
        QPainter painter(&device);
        painter.drawText(QPointF(100, 100), QStringLiteral("Page"));
    };

    printing.print(QStringLiteral("Document"), paint, [&] { ++closed; });
    QPointer<QPrintDialog> cancelled = openDialog();
    ASSERT_NE(cancelled, nullptr) << "print returns with the dialog open";
    EXPECT_EQ(cancelled->printer()->docName(), QStringLiteral("Document"));
    cancelled->reject();
    // The test body does not return to an event loop, so the deferred deletion is delivered by
    // hand.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(painted, 0);
    EXPECT_TRUE(cancelled.isNull()) << "the dialog goes when it closes";

    printing.print(QStringLiteral("Document"), paint, [&] { ++closed; });
    QPrintDialog* accepted = openDialog();
    ASSERT_NE(accepted, nullptr);
    // A4 is about 595 by 842 points, so a page following the dialog would fail the size check.
    accepted->printer()->setPageSize(QPageSize(QPageSize::A4));
    accepted->accept();
    EXPECT_EQ(painted, 1);
    EXPECT_EQ(closed, 2);
    EXPECT_EQ(paper.toSize(), QSize(612, 792)) << "Letter whatever the dialog chose";
}

} // namespace
} // namespace rurevuru
