/*
 * Runs one table of connection states and pending counts through the pill's label and tooltip
 * functions and compares the exact text.
 */
#include "features/shell/online_pill.h"

#include <gtest/gtest.h>

namespace rurevuru {
namespace {

TEST(OnlinePill, LabelsAndTooltips)
{
    // A count of 0 leaves the number out of the label, while 1 and above differ in the tooltip's
    // wording: "1 change" against "3 changes".
    const struct
    {
        bool online;
        int pending;
        const char* label;
        const char* tooltip;
    } cases[] = {
        {true, 0, "Online", "Connected to the server"},
        {true, 1, "Online \u00B7 1", "1 change waiting to sync"},
        {true, 3, "Online \u00B7 3", "3 changes waiting to sync"},
        {false, 0, "Offline", "No connection to the server"},
        {false, 1, "Offline \u00B7 1", "Offline \u2014 1 change will sync when you reconnect"},
        {false, 2, "Offline \u00B7 2", "Offline \u2014 2 changes will sync when you reconnect"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OnlinePill::labelFor(c.online, c.pending), QString::fromUtf8(c.label));
        EXPECT_EQ(OnlinePill::tooltipFor(c.online, c.pending), QString::fromUtf8(c.tooltip));
    }
}

} // namespace
} // namespace rurevuru
