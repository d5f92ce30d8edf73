#include "data/sheet/sheet_data.h"
#include "support/test_helpers.h"
#include "support/ui/screen_fixture.h"
#include "theme/focus_ring.h"
#include "ui/route_page.h"

#include "gallery_pages.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace rurevuru {
namespace {

// Every control that takes Tab, shown focus after keys only: a click (or Qt handing the
// focus on "by Tab" after a click) draws nothing on the control, Tab draws its own mark
// or the ring around it. Walked over the component gallery and the pages whose controls
// paint themselves, so a new control that reads hasFocus() fails here.
class FocusWalk : public test::ScreenFixture
{
protected:
    struct Walked
    {
        QStringList names; // Class:objectName
        QStringList drawnAfterMouse;
        QStringList unmarkedAfterTab;
    };

    // Text fields and lists keep their own marks: a caret, a border in the ring colour, the
    // current row.
    static bool walks(const QWidget* widget)
    {
        return widget->isVisible() && widget->isEnabled() && !widget->isWindow() &&
               (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus &&
               !(qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QTextEdit*>(widget) ||
                 qobject_cast<const QPlainTextEdit*>(widget) ||
                 qobject_cast<const QAbstractSpinBox*>(widget) || qobject_cast<const QComboBox*>(widget) ||
                 qobject_cast<const QAbstractScrollArea*>(widget));
    }

    QImage picture(QWidget* control)
    {
        settle();
        test::finishAnimations(control->window());
        return control->grab().toImage();
    }

    void walk(QWidget* root, Walked& walked)
    {
        // A press somewhere that takes no focus and does nothing: the pointer's last input.
        QWidget neutral(root->window());
        neutral.setGeometry(0, 0, 2, 2);
        neutral.show();
        const QList<QWidget*> controls = root->findChildren<QWidget*>();
        for (QWidget* control : controls) {
            if (!walks(control))
                continue;
            const QString name = QString::fromLatin1(control->metaObject()->className()) + QLatin1Char(':') +
                                 control->objectName();
            walked.names << name;
            control->clearFocus();
            const QImage resting = picture(control);

            QTest::mouseClick(&neutral, Qt::LeftButton, {}, QPoint(1, 1));
            control->setFocus(Qt::TabFocusReason);
            const QImage afterMouse = picture(control);
            if (control->hasFocus() && afterMouse != resting)
                walked.drawnAfterMouse << name;
            control->clearFocus();

            // The ring shows where the control is in view.
            for (QWidget* up = control->parentWidget(); up != nullptr; up = up->parentWidget()) {
                if (auto* area = qobject_cast<QScrollArea*>(up))
                    area->ensureWidgetVisible(control);
            }
            QTest::keyClick(&neutral, Qt::Key_Shift);
            control->setFocus(Qt::TabFocusReason);
            const QImage afterTab = picture(control);
            if (control->hasFocus() && afterTab == resting && FocusRing::instance()->target() != control)
                walked.unmarkedAfterTab << name;
            control->clearFocus();
        }
    }

    // Whether a control whose class or name holds this part was walked.
    static bool walkedOne(const Walked& walked, const char* part)
    {
        return std::any_of(walked.names.begin(), walked.names.end(),
                           [part](const QString& name) { return name.contains(QLatin1String(part)); });
    }

    void expectWalked(const Walked& walked)
    {
        EXPECT_EQ(walked.drawnAfterMouse.join(QLatin1Char(' ')).toStdString(), "")
            << "focus drawn after the mouse";
        EXPECT_EQ(walked.unmarkedAfterTab.join(QLatin1Char(' ')).toStdString(), "")
            << "no focus shown after Tab";
    }
};

TEST_F(FocusWalk, EveryGallerySampleShowsFocusAfterKeysOnly)
{
    startSignedIn();
    Walked walked;
    for (const gallery::GalleryPage& page : gallery::galleryPages()) {
        SCOPED_TRACE(page.name.toStdString());
        auto* host = new QWidget(currentPage());
        auto* layout = new QVBoxLayout(host);
        QWidget* sample = page.make();
        if (page.width > 0)
            sample->setFixedWidth(page.width);
        layout->addWidget(sample, 0, Qt::AlignLeft | Qt::AlignTop);
        host->adjustSize();
        host->show();
        host->raise();
        settle();
        walk(host, walked);
        delete host;
    }
    expectWalked(walked);
    for (const char* drawsItsOwn :
         {"ChoiceChip:", "AppCheckItem:", "AppFileRow:", "PickerBox:", ":datePickerGrid",
          "AppIconButton:", "AppMenuButton:", "PinToggleButton:"})
        EXPECT_TRUE(walkedOne(walked, drawsItsOwn)) << drawsItsOwn;
}

TEST_F(FocusWalk, EveryControlOfThePaintedPagesShowsFocusAfterKeysOnly)
{
    clock.setMicros(test::kNoon);
    startSignedIn();
    const Campaign campaign = db().createCampaign(QStringLiteral("Rime"), QString());
    db().createSession(campaign.uuid, std::nullopt, QString(),
                       *Timestamp::parse(QStringLiteral("2025-12-16T19:00:00")), QStringLiteral("Ash night"));
    SheetData sheet;
    const Character aria = db().createCharacter(false, QStringLiteral("Aria"), sheet);
    Walked walked;
    const QStringList locations{QStringLiteral("/"),
                                QStringLiteral("/games"),
                                QStringLiteral("/games/bingo"),
                                QStringLiteral("/games/jeopardy"),
                                QStringLiteral("/calendar"),
                                QStringLiteral("/campaigns"),
                                QStringLiteral("/characters/") + aria.uuid,
                                QStringLiteral("/settings/export"),
                                QStringLiteral("/settings/appearance"),
                                QStringLiteral("/one-shot")};
    for (const QString& location : locations) {
        SCOPED_TRACE(location.toStdString());
        go(location);
        // Pages made out of sight show a few turns after the visit; pages that open in parts
        // are walked whole.
        ASSERT_TRUE(waitUntil([this] {
            RoutePage* page = currentPage();
            return page->isVisible() && page->location().path == currentPath() && !page->opening();
        }));
        settle();
        walk(currentPage(), walked);
    }
    expectWalked(walked);
    for (const char* drawsItsOwn :
         {"GameHubCard:", "GameTile:", "StatCard:", "DashListRow:", "MonthGrid:", "UpcomingItem:",
          "ExportSelectAll:", "SettingsChoiceCard:", ":jeopardy-cell-", ":sheetImageChooser"})
        EXPECT_TRUE(walkedOne(walked, drawsItsOwn)) << drawsItsOwn;
}

} // namespace
} // namespace rurevuru
