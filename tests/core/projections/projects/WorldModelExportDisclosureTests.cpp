/*
 * Checks the texts and the availability rule around exporting local projects. A shared project
 * overrides whatever export status is recorded, and the same shared flag blocks an immediate
 * export. The remaining checks fix the wording of the toggle and the summary and the set of event
 * types described to the user.
 */
#include <gtest/gtest.h>

#include "core/projections/projects/WorldModelExportDisclosure.hpp"

namespace dovede {
namespace world_model_export_disclosure_tests {

namespace disclosure = WorldModelExportDisclosure;

TEST(WorldModelExportDisclosure, StatusLineAndExportNow) {
    struct Case {
        const char* name;
        std::optional<std::string> status;
        bool shared;
        const char* line;
    };
    // What decides is whether a status is present, not whether it has text: an empty string is
    // shown as it is, while a missing one becomes "Not exported yet".
    const Case cases[] = {
        {"shared wins over a status", "Exported 3 events", true, "The open project is shared, so it's already on the server."},
        {"shared without a status", std::nullopt, true, "The open project is shared, so it's already on the server."},
        {"local without a status", std::nullopt, false, "Not exported yet"},
        {"local with a status", "Exported 3 events", false, "Exported 3 events"},
        {"local with an empty status", "", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(disclosure::statusLine(c.status, c.shared), c.line);
    }
    // Counts through all eight combinations of the three flags. Just bits = 3, enabled and signed
    // in but not shared, allows an export.
    for (int bits = 0; bits < 8; ++bits) {
        const bool enabled = bits & 1, signedIn = bits & 2, shared = bits & 4;
        SCOPED_TRACE(bits);
        EXPECT_EQ(disclosure::canExportNow(enabled, signedIn, shared), enabled && signedIn && !shared);
    }
}

TEST(WorldModelExportDisclosure, TextsNameThisComputerAndTheEightEventTypes) {
    EXPECT_EQ(disclosure::toggleTitle, "Include this computer's projects in Vizaduze");
    // Looks for a fragment, so the rest of the summary can be reworded without touching this test.
    EXPECT_NE(disclosure::summary.find("your projects on this computer, so Vizaduze"), std::string_view::npos);
    // Compared as a set: order is free, but a missing or an additional type fails.
    EXPECT_EQ(disclosure::describedEventTypes(),
              (std::set<std::string>{"task.created", "task.completed", "task.delayed", "blocker.created",
                                     "approval.requested", "blocker.resolved", "decision.deferred",
                                     "assumption.challenged"}));
}

}  // namespace world_model_export_disclosure_tests
}  // namespace dovede
