/*
 * Checks that scaled replicas still behave like the source they were copied from. Each envelope is
 * decoded as the production type and replayed through the reducer, and the resulting snapshots are
 * compared. `shape` gives the counts, `identifiers` the names that must not overlap, and
 * `danglingKeys` the unresolved references with the replica marker taken off. `verifyReplicas`
 * runs these checks replica by replica and returns the first divergence it meets.
 */
#include <nlohmann/json.hpp>

#include <algorithm>

#include "core/json/JsonCoding.hpp"
#include "core/models/projects/WorkspaceReferenceIntegrity.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "core/reducers/WorkspaceReducer.hpp"
#include "core/scaler/WorkspaceEventLogScaler.hpp"
#include "core/storage/eventlog/WorkspaceEventLogEnvelope.hpp"
#include "core/storage/eventlog/WorkspaceEventLogEnvelopeJson.hpp"

namespace dovede::WorkspaceEventLogScaler {
namespace {

using Json = nlohmann::json;

Error diverged(std::int64_t replica, std::string detail) {
    return Error{Failure{Failure::ReplicaDiverged{replica, std::move(detail)}}};
}

// A decoding error is returned before the reducer sees anything.
Result<WorkspaceSnapshot> replayed(const Envelope& envelope) {
    auto events = decodeEvents(envelope);
    if (!events) return std::unexpected(events.error());
    return WorkspaceReducer::replay(*events);
}

}  // namespace

Result<std::vector<WorkspaceEvent>> decodeEvents(const Envelope& envelope) {
    // The same document the log would hold, read as the production envelope.
    Json document = Json::object();
    document["schemaVersion"] = envelope.schemaVersion;
    document["events"] = Json(envelope.events);
    auto decoded = json::decode<WorkspaceEventLogEnvelope>(document);
    // The decoder's error type is reduced to its message, since the scaler's Error carries foreign
    // errors as text.
    if (!decoded) return std::unexpected(Error{PassedOnError{decoded.error().message()}});
    return std::move(decoded->events);
}

// The rows come in a fixed order, and `verifyReplicas` pairs them by index, so source and replica
// must both be measured here.
std::vector<std::pair<std::string, std::int64_t>> shape(const WorkspaceSnapshot& snapshot) {
    std::int64_t attachments = 0;
    // Adds up the lists, not the work items that have them: lists of 2 and 3 attachments count as
    // 5.
    for (const auto& [itemID, list] : snapshot.attachmentsByWorkItem) attachments += static_cast<std::int64_t>(list.size());
    auto count = [](const auto& collection) { return static_cast<std::int64_t>(collection.size()); };
    return {{"events", count(snapshot.eventHistory)},   {"people", count(snapshot.people)},
            {"work items", count(snapshot.workItems)},   {"blockers", count(snapshot.blockers)},
            {"meetings", count(snapshot.meetings)},      {"assumptions", count(snapshot.assumptions)},
            {"unblocking links", count(snapshot.unblockingLinks)}, {"attachments", attachments}};
}

// Gives keys that can be compared across replicas. A target with `work.r2.a` in replica 2 yields
// the same key as `work.a` in the source, and an identifier without the marker is kept as it
// stands.
std::vector<std::string> danglingKeys(const WorkspaceSnapshot& snapshot, std::int64_t replica) {
    std::vector<std::string> keys;
    for (const auto& reference : danglingReferences(snapshot)) {
        const std::string id = sourceIdentifier(reference.id, replica).value_or(reference.id);
        keys.push_back(std::string(rawValue(reference.target)) + "=" + id);
    }
    // Sorting makes the comparison independent of the order in which references were found.
    // Duplicates stay, so their number counts as well.
    std::sort(keys.begin(), keys.end());
    return keys;
}

// Gathers people, work items, meetings, assumptions and events. Other places where an identifier
// is used are covered by the reference check in `verifyReplicas`.
std::set<std::string> identifiers(const WorkspaceSnapshot& snapshot) {
    std::set<std::string> out;
    for (const auto& [id, person] : snapshot.people) out.insert(id.rawValue);
    for (const auto& [id, item] : snapshot.workItems) out.insert(id.rawValue);
    for (const auto& [id, meeting] : snapshot.meetings) out.insert(id.rawValue);
    for (const auto& [id, assumption] : snapshot.assumptions) out.insert(id.rawValue);
    for (const auto& event : snapshot.eventHistory) out.insert(event.id().rawValue);
    return out;
}

// `of` is the source and `against` the scaled result. The separate replicas are read, not the
// merged envelope, so respread timestamps play no part here.
Result<void> verifyReplicas(const Envelope& of, const Scaled& against) {
    auto source = replayed(of);
    if (!source) return std::unexpected(source.error());
    const auto sourceShape = shape(*source);
    const auto sourceDangling = danglingKeys(*source, 0);
    const auto sourceIdentifiers = identifiers(*source);

    // Starts at 1 because `scale` stores the source as replica 0, which would fail the overlap
    // check against itself.
    for (std::size_t index = 1; index < against.replicas.size(); ++index) {
        const auto replica = static_cast<std::int64_t>(index);
        auto snapshot = replayed(against.replicas[index]);
        if (!snapshot) return std::unexpected(snapshot.error());

        const auto replicaShape = shape(*snapshot);
        for (std::size_t row = 0; row < replicaShape.size(); ++row) {
            if (replicaShape[row].second != sourceShape[row].second) {
                return std::unexpected(diverged(replica, replicaShape[row].first + " " +
                                                             std::to_string(replicaShape[row].second) +
                                                             ", source has " +
                                                             std::to_string(sourceShape[row].second) + "."));
            }
        }

        std::int64_t shared = 0;
        // A source that holds both `work.a` and `work.r1.a` is caught here too: replica 1 renames
        // the first into the second, which the source already uses.
        for (const auto& id : identifiers(*snapshot)) shared += sourceIdentifiers.contains(id) ? 1 : 0;
        if (shared > 0) {
            return std::unexpected(diverged(replica, std::to_string(shared) + " identifier(s) still name the source."));
        }

        // Looks at the places that point to an identifier, which the overlap check above does not
        // cover. No source form means that the marker is missing.
        for (const auto& reference : workspaceReferences(*snapshot)) {
            if (!sourceIdentifier(reference.id, replica)) {
                return std::unexpected(diverged(replica, "reference at " + reference.site + " was not renamed."));
            }
        }

        const auto replicaDangling = danglingKeys(*snapshot, replica);
        // Unresolved references are allowed if the source has the same ones. The lists are
        // compared in full but the message gives their lengths, so two equal numbers mean that the
        // contents differ.
        if (replicaDangling != sourceDangling) {
            return std::unexpected(diverged(replica, std::to_string(replicaDangling.size()) +
                                                         " dangling reference(s), source has " +
                                                         std::to_string(sourceDangling.size()) + "."));
        }
    }
    return {};
}

}  // namespace dovede::WorkspaceEventLogScaler
