/*
 * Gives each test a light theme and one top-level window whose contents stack vertically. A test
 * calls makeWindow, adds its widgets to layout and then calls showWindow; that order matters,
 * because showWindow and the layer queries dereference the window that makeWindow creates.
 */
#pragma once

#include "support/ui/widget_driver.h"
#include "theme/theme_controller.h"
#include "widgets/overlay_host.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace rurevuru::test {

// A shown, active window with the page background for overlay tests.
class OverlayWindowTest : public ::testing::Test
{
protected:
    void SetUp() override { controller.setTheme(AppTheme::light(), false); }

    QWidget* makeWindow(int width = 900, int height = 640)
    {
        window = std::make_unique<QWidget>();
        window->setAutoFillBackground(true);
        window->resize(width, height);
        // The window owns this layout, so the raw pointer is good only while window lives; a
        // second makeWindow call replaces both.
        layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(24, 24, 24, 24);
        layout->setSpacing(16);
        return window.get();
    }

    void showWindow()
    {
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    OverlayLayer* topLayer() const { return OverlayHost::of(window.get())->topLayer(); }
    int layerCount() const { return int(OverlayHost::of(window.get())->layers().size()); }

    // Lets deleteLater and queued deliveries run.
    static void settle() { settleEvents(); }

    ThemeController controller;
    std::unique_ptr<QWidget> window;
    QVBoxLayout* layout = nullptr;
};

} // namespace rurevuru::test
