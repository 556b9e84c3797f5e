// The state kept for the server's momentum answer, its roll-up and the label tables.
#include <gtest/gtest.h>

#include "core/projections/momentum/MomentumWorldModelLabels.hpp"
#include "core/projections/momentum/MomentumWorldModelStateFactory.hpp"

namespace dovede {
namespace momentum_world_model_state_tests {

namespace Factory = MomentumWorldModelStateFactory;
using A = MomentumWorldModelAvailability;
using S = MomentumWorldModelModeState;
using M = MomentumWorldModelMode;

// The two ids differ in their first digit alone, so a comparison that mixes up workspace and
// project still fails.
const UUID workspace = *UUID::parse("6F9619FF-8B86-D011-B42D-00C04FC964FF");
const UUID project = *UUID::parse("7F9619FF-8B86-D011-B42D-00C04FC964FF");
const MomentumWorldModelRequestKey key{std::nullopt, workspace, project};

// The arguments are not in the order of the struct's fields, so that the common cases can leave
// off the counts. For example, status(200, true, {}, 5, 2) means 5 requested and 2 suppressed.
DovedeMomentumPrivacyStatus status(std::int64_t code, bool suppressed = false, std::vector<std::string> reasons = {},
                                   std::int64_t requested = 0, std::int64_t suppressedCount = 0) {
    return {code, requested, suppressedCount, suppressed, std::move(reasons)};
}

// The workspace id is written in lowercase and the project id in its standard form. Both must
// still match the key, so any error in a roll-up test comes from the views and not from the ids.
DovedeMomentumFacadeResponse answer(std::map<std::string, DovedeMomentumPrivacyStatus> privacy) {
    DovedeMomentumFacadeResponse response;
    response.workspaceID = workspace.lowercaseString();
    response.projectID = project.uuidString();
    response.privacy = std::move(privacy);
    return response;
}

// The cases overlap so that they fix which rule goes first. A 502 is an error whatever its
// reasons, 404 outranks a small cohort, and a pending invalidation turns a 403 into stale instead
// of denied. With status 200, 2 of 5 suppressed is limited while 5 of 5 is suppressed.
TEST(MomentumWorldModelStateTest, ViewStatesFollowTheFirstRuleThatHolds) {
    struct Case {
        DovedeMomentumPrivacyStatus status;
        S state;
    };
    for (const auto& [privacy, state] : std::vector<Case>{
             {status(502, false, {"cohort_below_k"}), S::error},
             {status(200), S::available},
             {status(200, true, {}, 5, 2), S::privacyLimited},
             {status(200, true, {"cohort_below_k"}, 5, 5), S::suppressed},
             {status(404, true, {"cohort_below_k"}), S::missing},
             {status(403, true, {"pending_privacy_invalidation"}), S::stale},
             {status(403, true), S::denied},
             {status(200, true, {"subject_read_denied"}), S::denied},
             {status(418, true), S::error},
         }) {
        // Several cases share a status code, so the code printed on failure narrows down the case
        // but may not single it out.
        EXPECT_EQ(Factory::modeState(privacy), state) << privacy.statusCode;
    }
}

TEST(MomentumWorldModelStateTest, AnswersRollUpIntoOneAvailability) {
    const auto ready = Factory::state(answer({{"self_or_task_view", status(200)},
                                              {"team_pressure_view", status(200)},
                                              {"team_summary_view", status(200)}}),
                                      key);
    EXPECT_EQ(ready.availability, A::ready);
    EXPECT_TRUE(ready.response.has_value());
    EXPECT_TRUE(ready.exposesRows(M::teamPressureView));

    // One refused view lowers the whole to partial, but the refusal stays with that view: its own
    // rows are withheld.
    const auto partial = Factory::state(answer({{"self_or_task_view", status(200)},
                                                {"team_pressure_view", status(200)},
                                                {"team_summary_view", status(403)}}),
                                        key);
    EXPECT_EQ(partial.availability, A::partial);
    EXPECT_FALSE(partial.exposesRows(M::teamSummaryView));

    // With no views reported there is nothing to vouch for the rows, so response is withheld. The
    // answer is still kept as legacyResponse, and the older load state counts it as loaded.
    const auto empty = Factory::state(answer({}), key);
    EXPECT_EQ(empty.availability, A::missing);
    EXPECT_FALSE(empty.response.has_value());
    EXPECT_TRUE(empty.legacyResponse.has_value());
    EXPECT_EQ(empty.legacyLoadState(), MomentumWorldModelLoadState{MomentumWorldModelLoadState::Loaded{}});

    // A view name that is not recognised makes the whole answer an error, even with status 200. It
    // gets no entry in modes, yet its reason codes are merged in: a, b and b, c become a, b, c
    // with no repeat.
    const auto unknown = Factory::state(
        answer({{"self_or_task_view", status(200, false, {"a", "b"})}, {"zz_view", status(200, false, {"b", "c"})}}), key);
    EXPECT_EQ(unknown.availability, A::error);
    EXPECT_EQ(unknown.modes.size(), 1u);
    EXPECT_FALSE(unknown.response.has_value());
    EXPECT_TRUE(unknown.legacyResponse.has_value());
    EXPECT_EQ(unknown.reasonCodes, (std::vector<std::string>{"a", "b", "c"}));

    // A view refused outright is never shown as rows, whatever its counts say.
    const auto refused = Factory::state(answer({{"self_or_task_view", status(403, true, {}, 5, 1)},
                                                {"team_pressure_view", status(404, true, {}, 5, 1)}}),
                                        key);
    // With status 200, counts such as 5 requested and 1 suppressed would suggest a limited view.
    // The 403 and the 404 decide first.
    EXPECT_EQ(refused.mode(M::selfOrTaskView), S::denied);
    EXPECT_EQ(refused.mode(M::teamPressureView), S::missing);
    EXPECT_FALSE(exposesRows(refused.availability));

    auto other = answer({{"self_or_task_view", status(200)}});
    // The workspace's id stands in for the project's, so the ids are well formed but do not match.
    // Unlike the unknown view above, this answer is not kept even as legacyResponse.
    other.projectID = workspace.uuidString();
    const auto mismatch = Factory::state(other, key);
    EXPECT_EQ(mismatch.availability, A::error);
    EXPECT_EQ(mismatch.errorMessage, "Zaved Urezu momentum answered for a different project.");
    EXPECT_FALSE(mismatch.legacyResponse.has_value());
}

TEST(MomentumWorldModelStateTest, FailuresAndGivenAvailabilities) {
    // A stale sequence and a 409 both mean that the data has moved on, so they share one
    // availability. Statuses without a rule of their own, such as 405, and transport failures end
    // as errors.
    EXPECT_EQ(Factory::availability(SharedWorkspaceAPIError::staleSequence(3)), A::stale);
    EXPECT_EQ(Factory::availability(SharedWorkspaceAPIError::server(403, "x")), A::denied);
    EXPECT_EQ(Factory::availability(SharedWorkspaceAPIError::server(404, "x")), A::missing);
    EXPECT_EQ(Factory::availability(SharedWorkspaceAPIError::server(409, "x")), A::stale);
    EXPECT_EQ(Factory::availability(SharedWorkspaceAPIError::server(405, "x")), A::error);
    EXPECT_EQ(Factory::availability(SharedWorkspaceAPIError::transport("down")), A::error);
    const auto failed = Factory::state(SharedWorkspaceAPIError::server(500, "Server trouble."), key);
    EXPECT_EQ(failed.key, key);
    ASSERT_TRUE(failed.errorMessage.has_value());
    // The message is taken from the state itself, so the check is that the older load state passes
    // it on unchanged, whatever its wording.
    EXPECT_EQ(failed.legacyLoadState(), MomentumWorldModelLoadState{MomentumWorldModelLoadState::Failed{*failed.errorMessage}});

    // Computing needs a key to say what is being loaded. With one, the message is dropped; without
    // one, the state becomes an error.
    EXPECT_EQ(Factory::state(A::computing, key, "x"), MomentumWorldModelState::computing(key));
    EXPECT_EQ(Factory::state(A::computing, std::nullopt, "x").availability, A::error);
    EXPECT_EQ(Factory::state(A::denied, key, "no").errorMessage, "no");
    EXPECT_EQ(Factory::state(A::notApplicable, key, "x"),
              MomentumWorldModelState::notApplicable(MomentumWorldModelNotApplicableReason::requiresSignedInSession));
    // Ready cannot be claimed without an answer to show, so asking for it by availability alone
    // gives an error.
    EXPECT_EQ(Factory::state(A::ready, key, "x").availability, A::error);

    using L = MomentumWorldModelLoadState;
    EXPECT_EQ(MomentumWorldModelState::notRequested().legacyLoadState(), L{L::Idle{}});
    EXPECT_EQ(MomentumWorldModelState::notApplicable(MomentumWorldModelNotApplicableReason::requiresSharedProject)
                  .legacyLoadState(),
              L{L::Unavailable{"Workspace momentum signals require a shared project."}});
    // A state without a message still needs text for the older failed state, so a general sentence
    // is filled in.
    EXPECT_EQ(Factory::state(A::denied, key, std::nullopt).legacyLoadState(),
              L{L::Failed{"Zaved Urezu momentum could not be loaded."}});
    EXPECT_TRUE(MomentumWorldModelState::computing(key).legacyLoadState().isLoading());
}

TEST(MomentumWorldModelStateTest, LabelTablesAndFallbacks) {
    namespace Labels = MomentumWorldModelLabels;
    EXPECT_EQ(Labels::reason("aging_blockers"), "Long wait");
    EXPECT_EQ(Labels::reason("many_people_affected"), "Multiple people affected");
    // A code missing from the table is split at its underscores and each word is capitalised, so a
    // new server code still reads as words.
    EXPECT_EQ(Labels::reason("new_kind_of_wait"), "New Kind Of Wait");
    EXPECT_EQ(Labels::trend("falling"), "Pressure easing");
    EXPECT_EQ(Labels::trend("slowly_rising"), "Slowly Rising");
    EXPECT_EQ(Labels::bucket("0"), "0");
    EXPECT_EQ(Labels::bucket("10_plus"), "10+");
    // The fallback for buckets only swaps the underscore for a space. The capitals here were
    // already in the input.
    EXPECT_EQ(Labels::bucket("Odd_Bucket"), "Odd Bucket");
    EXPECT_EQ(Labels::privacyReason("world_model_tenant_missing"), "Workspace momentum signals not available");
    EXPECT_EQ(Labels::privacyReason("some_other"), "Some Other");
}

}  // namespace momentum_world_model_state_tests
}  // namespace dovede
