/*
 * Pins the two board modes to their order, their event contract numbers, their producer contract
 * names and their JSON text, which is the bare mode name as a string.
 */
#include <gtest/gtest.h>

#include "core/models/projects/ProjectBoardModeJson.hpp"
#include "support/TestSupport.hpp"

namespace dovede {
namespace project_board_mode_tests {

TEST(ProjectBoardMode, RawValuesContractsAndJSON) {
    EXPECT_EQ(allCases<ProjectBoardMode>(), (std::vector{ProjectBoardMode::personal, ProjectBoardMode::collective}));
    EXPECT_EQ(eventContractVersion(ProjectBoardMode::personal), 2);
    EXPECT_EQ(eventContractVersion(ProjectBoardMode::collective), 3);
    EXPECT_EQ(producerContract(ProjectBoardMode::personal), "dovede.lifecycle.v2");
    EXPECT_EQ(producerContract(ProjectBoardMode::collective), "dovede.lifecycle.v3");

    EXPECT_EQ(testing::canonicalJSON(ProjectBoardMode::collective), R"("collective")");
    EXPECT_EQ(testing::roundTrip(ProjectBoardMode::personal), ProjectBoardMode::personal);
    // Matching is exact: a different case, an empty text or a leading space gives no mode, both
    // from the raw text and through the JSON decoder.
    for (const char* raw : {"Collective", "", "PERSONAL", " personal"}) {
        SCOPED_TRACE(raw);
        EXPECT_EQ(fromRawValue<ProjectBoardMode>(raw), std::nullopt);
        EXPECT_FALSE(json::decode<ProjectBoardMode>(nlohmann::json(raw)));
    }
}

}  // namespace project_board_mode_tests
}  // namespace dovede
