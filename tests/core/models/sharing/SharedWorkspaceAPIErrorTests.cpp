/*
 * Fixes the sentences shown for errors of the shared workspace service, and the mapping between
 * rule refusals, their wire codes and their HTTP statuses. The error tables follow the declaration
 * order of the types they cover and are checked against the number of cases, so a new case without
 * a row fails the test. Equality and hashing are tested apart from the sentences, because two
 * errors can show the same text and still differ.
 */
#include <gtest/gtest.h>

#include "core/json/JsonCoding.hpp"
#include "core/models/sharing/SharedWorkspaceAPIError.hpp"
#include "support/TestSupport.hpp"

namespace dovede {
namespace shared_workspace_api_error_tests {

// The server's own words are quoted (isolated and bounded), the app's are not.
TEST(SharedWorkspaceAPIError, EveryCaseShowsItsSentence) {
    struct Case {
        SharedWorkspaceAPIError error;
        std::string sentence;
    };
    // Row order matters, since the position of a row is compared with the index of the variant
    // alternative. Text in the server's words stands between U+2068 and U+2069, which isolate its
    // writing direction from the surrounding sentence. The status 502 and the first three values
    // of the overtaken decision do not appear in what is shown.
    const std::vector<Case> cases = {
        {SharedWorkspaceAPIError::staleSequence(42), "This shared project has newer changes. Latest sequence: 42."},
        {SharedWorkspaceAPIError::clientUpdateRequired(3),
         "This project requires a newer Dovede app (event contract 3)."},
        {SharedWorkspaceAPIError::commandInvalid("Title is required."), "\u2068Title is required.\u2069"},
        {SharedWorkspaceAPIError::refusedByRule(RuleRefusalCode::taskAlreadyClaimed, "Someone else claimed it."),
         "\u2068Someone else claimed it.\u2069"},
        {SharedWorkspaceAPIError::server(502, "Bad gateway"), "\u2068Bad gateway\u2069"},
        {SharedWorkspaceAPIError::transport("The network connection was lost."), "The network connection was lost."},
        {SharedWorkspaceAPIError::invalidBaseURL(), "The workspace API URL is not valid."},
        {SharedWorkspaceAPIError::invalidURL(), "The workspace server returned an invalid attachment URL."},
        {SharedWorkspaceAPIError::invalidResponse(), "The workspace server returned an unexpected response."},
        {SharedWorkspaceAPIError::baselineRestartRequired(),
         "Task access changed. Refreshing the project from the server is required."},
        {SharedWorkspaceAPIError::workspaceDeleted(), "This shared project has been deleted."},
        {SharedWorkspaceAPIError::teamGrantHolds(),
         "You have access to this project through the team that owns it. Leave the team to give it up."},
        {SharedWorkspaceAPIError::lastTeamOwner(),
         "Promote another owner first \xE2\x80\x94 a team without an owner cannot be managed."},
        {SharedWorkspaceAPIError::downgradeDeletesAttachments(),
         "Moving this project to the chosen owner deletes its remote attachments."},
        {SharedWorkspaceAPIError::decisionOvertaken("challenged", "person.ann", "command.9", "Not saved."),
         "\u2068Not saved.\u2069"},
    };
    // Stops the test when a variant alternative is added or removed without its row. With a plain
    // expectation the loop would go on and report a mismatch for each shifted row.
    ASSERT_EQ(cases.size(), std::variant_size_v<SharedWorkspaceAPIError::Value>);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].sentence);
        EXPECT_EQ(cases[i].error.value.index(), i);
        EXPECT_EQ(cases[i].error.errorDescription(), cases[i].sentence);
        // Only the first alternative may answer yes, so the other rows guard against an error
        // being mistaken for a stale sequence.
        EXPECT_EQ(cases[i].error.isStaleSequence(), i == 0);
    }
}

TEST(SharedWorkspaceAPIError, EqualityComparesCaseAndValues) {
    EXPECT_EQ(SharedWorkspaceAPIError::server(409, "x"), SharedWorkspaceAPIError::server(409, "x"));
    EXPECT_NE(SharedWorkspaceAPIError::server(409, "x"), SharedWorkspaceAPIError::server(403, "x"));
    // Both carry the same text, so the kind of error has to take part in the comparison.
    EXPECT_NE(SharedWorkspaceAPIError::commandInvalid("x"), SharedWorkspaceAPIError::server(422, "x"));
    EXPECT_NE(SharedWorkspaceAPIError::refusedByRule(RuleRefusalCode::ownerRequired, "x"),
              SharedWorkspaceAPIError::refusedByRule(RuleRefusalCode::taskOwnerRequired, "x"));
    // The hash has to take in the stored value here, and in the next check the kind of error,
    // because the last two errors hold no value to tell them apart.
    EXPECT_NE(std::hash<SharedWorkspaceAPIError>{}(SharedWorkspaceAPIError::staleSequence(1)),
              std::hash<SharedWorkspaceAPIError>{}(SharedWorkspaceAPIError::staleSequence(2)));
    EXPECT_NE(std::hash<SharedWorkspaceAPIError>{}(SharedWorkspaceAPIError::invalidURL()),
              std::hash<SharedWorkspaceAPIError>{}(SharedWorkspaceAPIError::invalidResponse()));
}

TEST(RuleRefusalCode, RawValuesAndStatuses) {
    struct Case {
        RuleRefusalCode code;
        const char* raw;
        std::int64_t status;
    };
    // Rows follow the order in which the enumeration lists its cases, which the loop checks by
    // position. The status is part of the contract: the codes split between 403 and 409, and a
    // code is recognized only together with its own status.
    const std::vector<Case> cases = {
        {RuleRefusalCode::taskOwnerRequired, "TASK_OWNER_REQUIRED", 403},
        {RuleRefusalCode::taskClaimRequired, "TASK_CLAIM_REQUIRED", 409},
        {RuleRefusalCode::useAgentLaneStatus, "USE_AGENT_LANE_STATUS", 409},
        {RuleRefusalCode::taskCompletionBlocked, "TASK_COMPLETION_BLOCKED", 409},
        {RuleRefusalCode::commandIDConflict, "COMMAND_ID_CONFLICT", 409},
        {RuleRefusalCode::taskMoveRequiresClaimant, "TASK_MOVE_REQUIRES_CLAIMANT", 409},
        {RuleRefusalCode::taskAlreadyClaimed, "TASK_ALREADY_CLAIMED", 409},
        {RuleRefusalCode::claimReleaseForbidden, "CLAIM_RELEASE_FORBIDDEN", 403},
        {RuleRefusalCode::completedDeleteForbidden, "COMPLETED_DELETE_FORBIDDEN", 403},
        {RuleRefusalCode::assumptionDecisionForbidden, "ASSUMPTION_DECISION_FORBIDDEN", 403},
        {RuleRefusalCode::ownerRequired, "OWNER_REQUIRED", 403},
    };
    // Guards the indexing below as well: with equal sizes, each position in the table also exists
    // in the list of cases.
    ASSERT_EQ(allCases<RuleRefusalCode>().size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(allCases<RuleRefusalCode>()[i], c.code);
        EXPECT_EQ(rawValue(c.code), c.raw);
        EXPECT_EQ(httpStatus(c.code), c.status);
        EXPECT_EQ(testing::canonicalJSON(c.code), std::string("\"") + c.raw + "\"");
        EXPECT_EQ(ruleRefusalCode(std::string_view(c.raw), c.status), c.code);
        // Swaps the status for the other one of the pair. TASK_OWNER_REQUIRED with 409 is
        // therefore not recognized, although the text is a known code.
        EXPECT_EQ(ruleRefusalCode(std::string_view(c.raw), c.status == 403 ? 409 : 403), std::nullopt);
    }
    // Neither status is enough on its own; without a code there is no refusal to name.
    EXPECT_EQ(ruleRefusalCode(std::nullopt, 403), std::nullopt);
    EXPECT_EQ(ruleRefusalCode(std::nullopt, 409), std::nullopt);
    // Matching is exact: lower case is not folded, and in the next check a trailing space is not
    // trimmed.
    EXPECT_EQ(ruleRefusalCode(std::string_view("task_owner_required"), 403), std::nullopt);
    EXPECT_EQ(fromRawValue<RuleRefusalCode>("OWNER_REQUIRED "), std::nullopt);
    EXPECT_EQ(json::decodeText<RuleRefusalCode>(R"("OWNER_REQUIRED")"), RuleRefusalCode::ownerRequired);
    // Decoding an unknown text must fail with a message that is not empty, rather than yield some
    // default code.
    EXPECT_FALSE(testing::decodingFailure<RuleRefusalCode>(R"("owner_required")").empty());
}

}  // namespace shared_workspace_api_error_tests
}  // namespace dovede
