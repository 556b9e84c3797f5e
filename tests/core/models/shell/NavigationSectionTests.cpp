/*
 * Pins the fixed texts of two enums: the raw values used as ids and in JSON, the titles people
 * see, and for sections also the symbol and the sidebar membership. The section test walks one
 * table, checks each row in both directions between value and text, and gathers the rows into the
 * expected full and sidebar lists. Raw texts are matched exactly, so changing one breaks the
 * reading of JSON already written.
 */
#include <gtest/gtest.h>

#include "core/models/shell/NavigationSectionJson.hpp"
#include "core/models/shell/WorkspaceDisplayMode.hpp"
#include "support/TestSupport.hpp"

namespace dovede {
namespace navigation_section_tests {

using testing::quoted;

TEST(NavigationSection, TableOfTitlesSymbolsAndSidebarMembership) {
    struct Row {
        NavigationSection section;
        std::string_view raw;
        std::string_view title;
        std::string_view symbol;
        bool inSidebar;
    };
    const Row rows[] = {
        {NavigationSection::work, "work", "Tasks", "square.stack.3d.up", true},
        {NavigationSection::headsUp, "headsUp", "Varid Ez", "tray.full", true},
        {NavigationSection::meetings, "meetings", "Meetings", "calendar", false},
        {NavigationSection::momentum, "momentum", "Vizaduze", "waveform.path.ecg", true},
        {NavigationSection::settings, "settings", "Settings", "gearshape", true},
    };
    // Both lists are filled in row order, so the order of the table is part of the test: allCases
    // and sidebarSections must give the same sequence. With meetings left out, sidebar ends up
    // with four sections.
    std::vector<NavigationSection> all;
    std::vector<NavigationSection> sidebar;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.raw);
        all.push_back(row.section);
        if (row.inSidebar) sidebar.push_back(row.section);
        EXPECT_EQ(rawValue(row.section), row.raw);
        EXPECT_EQ(id(row.section), row.raw);
        EXPECT_EQ(fromRawValue<NavigationSection>(row.raw), row.section);
        EXPECT_EQ(title(row.section), row.title);
        EXPECT_EQ(symbolName(row.section), row.symbol);
        EXPECT_EQ(testing::canonicalJSON(row.section), quoted(row.raw));
        EXPECT_EQ(testing::roundTrip(row.section), row.section);
    }
    EXPECT_EQ(allCases<NavigationSection>(), all);
    EXPECT_EQ(sidebarSections(), sidebar);

    // Near misses in case, word separator, title instead of raw value, and leading space; none is
    // normalised into a match.
    for (const char* text : {"Work", "heads_up", "tasks", " settings"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(fromRawValue<NavigationSection>(text));
        EXPECT_FALSE(json::decodeText<NavigationSection>(quoted(text)));
    }
}

TEST(WorkspaceDisplayMode, TitlesAndRawTexts) {
    EXPECT_EQ(allCases<WorkspaceDisplayMode>(),
              (std::vector{WorkspaceDisplayMode::board, WorkspaceDisplayMode::focusLists}));
    EXPECT_EQ(id(WorkspaceDisplayMode::board), "board");
    EXPECT_EQ(title(WorkspaceDisplayMode::board), "Board");
    EXPECT_EQ(id(WorkspaceDisplayMode::focusLists), "focusLists");
    EXPECT_EQ(title(WorkspaceDisplayMode::focusLists), "Focus List");
    EXPECT_EQ(fromRawValue<WorkspaceDisplayMode>("focusLists"), WorkspaceDisplayMode::focusLists);
    // The title is singular but the raw value is plural, so a text derived from the title does not
    // read back.
    EXPECT_FALSE(fromRawValue<WorkspaceDisplayMode>("focusList"));
    EXPECT_FALSE(fromRawValue<WorkspaceDisplayMode>("Board"));
}

}  // namespace navigation_section_tests
}  // namespace dovede
