/*
 * Reads the project name, the attempt and the commit intent out of whichever state a destination
 * is in. The name lookup builds on the intent lookup and falls back to the receipt when a pending
 * import has no request. None of the methods changes the state.
 */
#include "core/importing/session/ImportDestinationState.hpp"

#include "core/support/types/Overloaded.hpp"

namespace dovede {

std::optional<std::string> ImportDestinationState::projectName() const {
    // The request's name wins over the receipt's. Pending, Authenticating, Persisting and
    // NeedsUserAction always end here, as do Submitting and Reconciling when they hold a request.
    if (const auto* carried = intent()) return carried->destination.projectName;
    // Reached only when the request is absent: a pending import whose receipt names "Home" then
    // still shows "Home".
    if (const auto* submitting = std::get_if<Submitting>(&value)) return submitting->pending.receipt.destinationName;
    if (const auto* reconciling = std::get_if<Reconciling>(&value)) return reconciling->pending.receipt.destinationName;
    return std::nullopt;
}

std::optional<ImportAttemptID> ImportDestinationState::attemptID() const {
    // Each lambda spells out its return type because std::visit needs the same type from all of
    // them. The last one takes the states without their own overload, Imported and Cancelled; a
    // new state would also land there without a compile error, so add an overload if it carries an
    // attempt.
    return std::visit(Overloaded{
                          [](const Pending& s) -> std::optional<ImportAttemptID> { return s.attemptID; },
                          [](const Authenticating& s) -> std::optional<ImportAttemptID> { return s.attemptID; },
                          [](const Persisting& s) -> std::optional<ImportAttemptID> { return s.submission.attemptID; },
                          [](const Submitting& s) -> std::optional<ImportAttemptID> { return s.pending.attemptID(); },
                          [](const Reconciling& s) -> std::optional<ImportAttemptID> { return s.pending.attemptID(); },
                          [](const NeedsUserAction& s) -> std::optional<ImportAttemptID> { return s.attemptID; },
                          [](const auto&) -> std::optional<ImportAttemptID> { return std::nullopt; },
                      },
                      value);
}

const ImportCommitIntentV1* ImportDestinationState::intent() const {
    // The pointer is borrowed from the state: do not keep it after the state is destroyed or its
    // value replaced.
    return std::visit(Overloaded{
                          [](const Pending& s) -> const ImportCommitIntentV1* { return &s.request.intent(); },
                          [](const Authenticating& s) -> const ImportCommitIntentV1* { return &s.request.intent(); },
                          [](const Persisting& s) -> const ImportCommitIntentV1* {
                              return &s.submission.request.intent();
                          },
                          [](const Submitting& s) -> const ImportCommitIntentV1* {
                              // A null result does not prove that the destination is finished,
                              // since a pending import resumed from its receipt alone has no
                              // intent either.
                              return s.pending.request ? &s.pending.request->intent() : nullptr;
                          },
                          [](const Reconciling& s) -> const ImportCommitIntentV1* {
                              return s.pending.request ? &s.pending.request->intent() : nullptr;
                          },
                          [](const NeedsUserAction& s) -> const ImportCommitIntentV1* { return &s.request.intent(); },
                          [](const auto&) -> const ImportCommitIntentV1* { return nullptr; },
                      },
                      value);
}

}  // namespace dovede
