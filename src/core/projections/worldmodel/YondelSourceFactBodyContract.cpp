/*
 * Judges one source fact input and answers with fact bodies, a rejection or an unavailable result.
 * JSON text is checked for canonical form and decoded, then joins the path of typed input, where
 * the variant's alternative picks one of four rule functions. The rules keep no state: the prior
 * task state and whether an episode is active arrive as fields of the input, so the caller must
 * have worked them out beforehand. A result of facts may be empty, which means the input was
 * accepted but there is nothing to record.
 */
#include "core/projections/worldmodel/YondelSourceFactBodyContract.hpp"

#include "core/models/worldmodel/YondelSourceFactJson.hpp"
#include "core/support/types/Overloaded.hpp"

namespace dovede::YondelSourceFactBodyContract {

namespace {

using Code = YondelSourceFactFailureCode;
using Basis = YondelTaskTransitionBasis;
using State = YondelSourceTaskState;
using Result = YondelSourceFactResult;

// Bases that can leave a task in the state it already had. For these an unchanged state gives an
// empty result, while under another basis that passes the checks a fact is produced even if both
// states are equal.
bool changesInPlace(Basis basis) {
    return basis == Basis::detailsUpdated || basis == Basis::itemMoved || basis == Basis::blockerCleared ||
           basis == Basis::decisionRequested;
}

// The order of the checks decides which code the caller sees. A deletion that carries a next state
// is an illegal transition even when the prior state is unavailable, because the next state is
// judged first.
Result taskState(const YondelTaskStateInput& input) {
    const Basis basis = input.eventKind;
    // The next state must fit the basis before the prior state is looked at.
    const bool nextFits = basis == Basis::deletion            ? !input.nextState.has_value()
                          : basis == Basis::decisionRequested ? input.nextState == State::needsDecision
                                                              : input.nextState && isLive(*input.nextState);
    if (!nextFits) return Result::rejected(Code::illegalTransition);
    if (!input.priorStateAvailable) return Result::unavailable(Code::priorStateUnavailable);
    // Marked available but not given is a contradiction in the input itself. A task that did not
    // exist before must say so with the explicit absent state, which create requires below.
    if (!input.priorState) return Result::rejected(Code::invalidContract);
    const State from = *input.priorState;
    // Deletion carries no next state, so the target is filled in here. For the other bases the
    // check above has already established that the optional holds a value.
    const State to = basis == Basis::deletion ? State::deleted : *input.nextState;
    const bool priorFits = basis == Basis::create    ? from == State::absent
                           : basis == Basis::restore ? from == State::deleted
                                                     : isLive(from);
    if (!priorFits) return Result::rejected(Code::illegalTransition);
    // Moving an item whose state stays the same, for example, is accepted with no fact, not
    // rejected.
    if (changesInPlace(basis) && from == to) return Result::facts();
    return Result::facts({YondelSourceFactBody{
        .factKind = YondelSourceFactKind::taskStateTransitioned,
        .subject = {input.taskID, YondelSourceSubjectType::task},
        .payload = {.codes = {{"from_state", std::string(rawValue(from))},
                              {"to_state", std::string(rawValue(to))},
                              {"transition_basis", std::string(rawValue(basis))}}}}});
}

// Builds both ends of an episode so that their fields stay alike. Any kind other than the asserted
// one is labelled ended, so callers must pass only the two blocker causality kinds. The subject is
// the relation; the episode and the task are attached as references.
YondelSourceFactBody blockerBody(const YondelBlockerLifecycleInput& input, YondelSourceFactKind kind) {
    const bool asserted = kind == YondelSourceFactKind::taskBlockerCausalityAsserted;
    return {.factKind = kind,
            .subject = {input.blockerRelationID, YondelSourceSubjectType::taskBlockerRelation},
            .payload = {.codes = {{"causal_role", "blocked_by"}, {"lifecycle_event", asserted ? "asserted" : "ended"}},
                        .entityRefs = std::map<std::string, std::vector<YondelCanonicalUUID>>{
                            {"blocker_episode", {input.blockerEpisodeID}}, {"task", {input.taskID}}}}};
}

// An open needs no matching active episode, while an update or a close needs one. A matching
// update yields no fact, since only the start and the end of an episode are recorded.
Result blockerLifecycle(const YondelBlockerLifecycleInput& input) {
    switch (input.eventKind) {
        case YondelBlockerLifecycleEvent::open:
            if (input.matchesActiveEpisode) return Result::rejected(Code::activeEpisodeConflict);
            return Result::facts({blockerBody(input, YondelSourceFactKind::taskBlockerCausalityAsserted)});
        case YondelBlockerLifecycleEvent::update:
            if (input.matchesActiveEpisode) return Result::facts();
            return Result::unavailable(Code::activeBlockerEpisodeUnavailable);
        case YondelBlockerLifecycleEvent::close:
            if (input.matchesActiveEpisode) {
                return Result::facts({blockerBody(input, YondelSourceFactKind::taskBlockerCausalityEnded)});
            }
            return Result::unavailable(Code::activeBlockerEpisodeUnavailable);
    }
    // Reached only if the event holds a value outside the three enumerators.
    return Result::rejected(Code::invalidContract);
}

// A release is its own input: closing a blocker yields only the ended fact and does not release
// the task's wait. Here the subject is the task, and the relation moves into the references.
Result taskRelease(const YondelTaskReleaseInput& input) {
    if (!input.sourceSemanticAvailable) return Result::unavailable(Code::taskReleaseUnavailable);
    return Result::facts({YondelSourceFactBody{
        .factKind = YondelSourceFactKind::taskWaitReleased,
        .subject = {input.taskID, YondelSourceSubjectType::task},
        .payload = {.codes = {{"release_basis", "blocker_episode_closed"}},
                    .entityRefs = std::map<std::string, std::vector<YondelCanonicalUUID>>{
                        {"blocker_episode", {input.blockerEpisodeID}}, {"blocker_relation", {input.blockerRelationID}}}}}});
}

// Authentication is checked before anything about the episode, so an unauthenticated actor gets
// the same answer whether or not one is active.
Result consequence(const YondelConsequenceClassificationInput& input) {
    if (!input.actorAuthenticated) return Result::rejected(Code::unauthenticatedActor);
    const std::map<std::string, std::vector<YondelCanonicalUUID>> episode{
        {"classification_episode", {input.classificationEpisodeID}}};
    const std::string& version = input.classificationPolicyVersion.rawValue();
    if (input.eventKind == YondelConsequenceClassificationEvent::end) {
        // The missing episode is reported before the missing reason, so an end lacking both is
        // unavailable, not rejected.
        if (!input.matchesActiveEpisode) return Result::unavailable(Code::activeClassificationEpisodeUnavailable);
        if (!input.endReason) return Result::rejected(Code::invalidContract);
        return Result::facts({YondelSourceFactBody{
            .factKind = YondelSourceFactKind::taskConsequenceClassificationEnded,
            .subject = {input.taskID, YondelSourceSubjectType::task},
            .payload = {.codes = {{"classification_policy_version", version},
                                  {"end_reason", std::string(rawValue(*input.endReason))},
                                  {"lifecycle_event", "ended"}},
                        .entityRefs = episode}}});
    }
    // Every event other than an end is handled as an assertion from here on. It must not match an
    // active episode, and an end reason on it breaks the contract.
    if (input.matchesActiveEpisode) return Result::rejected(Code::activeEpisodeConflict);
    if (input.endReason) return Result::rejected(Code::invalidContract);
    return Result::facts({YondelSourceFactBody{
        .factKind = YondelSourceFactKind::taskConsequenceClassificationAsserted,
        .subject = {input.taskID, YondelSourceSubjectType::task},
        .payload = {.codes = {{"authority_basis", "explicit_company_policy"},
                              {"classification", "consequential"},
                              {"classification_policy_version", version},
                              {"lifecycle_event", "asserted"}},
                    .entityRefs = episode}}});
}

}  // namespace

// The form is checked on the raw text, because decoding could hide differences in spelling. Text
// that is not canonical and text that does not decode give the same code, so the caller cannot
// tell them apart.
YondelSourceFactResult evaluate(std::string_view inputJSON) {
    if (!isCanonicalJSON(inputJSON)) return Result::rejected(Code::invalidContract);
    const auto input = YondelSourceFactJson::decodeInput(inputJSON);
    if (!input) return Result::rejected(Code::invalidContract);
    return evaluate(*input);
}

// There is no catch-all handler, so a new input alternative needs its own rule function and a line
// here.
YondelSourceFactResult evaluate(const YondelSourceFactInput& input) {
    return std::visit(Overloaded{
                          [](const YondelTaskStateInput& in) { return taskState(in); },
                          [](const YondelBlockerLifecycleInput& in) { return blockerLifecycle(in); },
                          [](const YondelTaskReleaseInput& in) { return taskRelease(in); },
                          [](const YondelConsequenceClassificationInput& in) { return consequence(in); },
                      },
                      input);
}

bool isCanonicalJSON(std::string_view bytes) { return YondelSourceFactJson::isCanonicalJSON(bytes); }

std::string canonicalJSONData(const YondelSourceFactBody& body) { return YondelSourceFactJson::canonicalBody(body); }

}  // namespace dovede::YondelSourceFactBodyContract
