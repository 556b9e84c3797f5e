/*
 * Tests a coordination request before it is accepted: first its ids and texts, then the order of
 * its times, then whether status, receipt and answer agree. The first broken rule decides the
 * label, so reordering the tests changes which label a caller sees.
 */
#include "core/models/agents/reports/AgentCoordinationRequest.hpp"

#include "core/models/agents/reports/AgentTextMeasure.hpp"
#include "core/support/text/Text.hpp"

namespace dovede {
namespace {

using agentTaskValidation::fail;

bool isUUID(std::string_view text) { return agentTextMeasure::isUUIDText(text); }

// An empty list passes. Ids are compared as exact text with those before them, so a repeated id
// fails; the limit of 10 keeps this pairwise search short.
bool hasValidOutputIDs(const std::vector<std::string>& outputIDs) {
    if (outputIDs.size() > 10) return false;
    for (std::size_t i = 0; i < outputIDs.size(); ++i) {
        if (!isUUID(outputIDs[i])) return false;
        for (std::size_t j = 0; j < i; ++j) {
            if (outputIDs[j] == outputIDs[i]) return false;
        }
    }
    return true;
}

}  // namespace

AgentTaskValidation AgentCoordinationRequest::validated() const {
    if (!isUUID(id) || !isUUID(sourceSessionID) || !isUUID(targetSessionID)) return fail("request");
    if (text::isBlank(targetTaskID) || !agentTextMeasure::fitsScalars(targetTaskID, 255)) return fail("request");
    if (text::isBlank(prompt) || !agentTextMeasure::fitsScalars(prompt, 2000)) return fail("request");
    // The revision is tested for being empty, not for being blank as the prompt is.
    if (revision.empty() || !agentTextMeasure::fits(revision, 512)) return fail("request");
    // Instants are always finite, so only the order of the times is tested.
    if (updatedAt < createdAt) return fail("request");
    if (!hasValidOutputIDs(outputIDs)) return fail("request");

    if (receivedAt && !(createdAt <= *receivedAt && *receivedAt <= updatedAt)) return fail("requestReceivedAt");
    // A reply time needs a receipt time before it, so the later tests can take repliedAt as proof
    // of receivedAt.
    if (repliedAt && !(receivedAt && *receivedAt <= *repliedAt && *repliedAt <= updatedAt)) {
        return fail("requestRepliedAt");
    }
    if ((status == AgentRequestStatus::received || status == AgentRequestStatus::replied) && !receivedAt) {
        return fail("requestReceipt");
    }
    // Without an answer only `replied` fails here; a pending request goes on to the last test, and
    // other statuses are done.
    if (!answer) {
        if (status == AgentRequestStatus::replied) return fail("requestAnswer");
        if (status != AgentRequestStatus::pending) return {};
    } else {
        if (text::isBlank(*answer) || !agentTextMeasure::fitsScalars(*answer, 2000) || !repliedAt) {
            return fail("requestAnswer");
        }
        if (status != AgentRequestStatus::pending) return {};
    }
    // Only a pending request gets this far. One created at 10, received at 12 and updated at 15
    // passes the time tests but fails here, because a receipt contradicts `pending`.
    if (receivedAt || answer) return fail("requestPending");
    return {};
}

}  // namespace dovede
