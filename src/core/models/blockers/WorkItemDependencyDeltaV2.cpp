/*
 * Builds dependency deltas in two ways. The public constructor sorts both lists by target, so the
 * order in which distinct targets were given does not matter, while stored() keeps a recorded
 * version and order untouched.
 */
#include "core/models/blockers/WorkItemDependencyDeltaV2.hpp"

#include <algorithm>
#include <string>

#include "core/support/text/Text.hpp"

namespace dovede {
namespace {

bool isASCII(const std::string& text) {
    // The cast matters where char is signed: the byte 0xC3 would be negative there and pass as
    // ASCII.
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Sorted by the target's raw text compared by Unicode scalar values in canonical
// composition: UTF-8 byte order of the NFC form (plain byte order for ASCII).
std::vector<DependencyRelationshipV2> sortedByTarget(std::vector<DependencyRelationshipV2> relationships) {
    // Each key is worked out once here, not again in every comparison of the sort.
    std::vector<std::pair<std::string, DependencyRelationshipV2>> keyed;
    keyed.reserve(relationships.size());
    for (auto& relationship : relationships) {
        const std::string& raw = relationship.targetWorkItemID().rawValue;
        // The key is a string of its own, made before the relationship is moved from; raw refers
        // into that relationship and must not be used afterwards.
        keyed.emplace_back(isASCII(raw) ? raw : text::nfc(raw), std::move(relationship));
    }
    // Strings compare by unsigned bytes, so "z" (7A) comes before "é" (C3 A9). Equal keys keep
    // their given order.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<DependencyRelationshipV2> out;
    out.reserve(keyed.size());
    for (auto& entry : keyed) out.push_back(std::move(entry.second));
    return out;
}

}  // namespace

WorkItemDependencyDeltaV2::WorkItemDependencyDeltaV2(WorkItemID sourceWorkItemID,
                                                     std::vector<DependencyRelationshipV2> added,
                                                     std::vector<DependencyRelationshipV2> removed)
    : schemaVersion_(2),
      sourceWorkItemID_(std::move(sourceWorkItemID)),
      added_(sortedByTarget(std::move(added))),
      removed_(sortedByTarget(std::move(removed))) {}

WorkItemDependencyDeltaV2 WorkItemDependencyDeltaV2::stored(std::int64_t schemaVersion, WorkItemID sourceWorkItemID,
                                                            std::vector<DependencyRelationshipV2> added,
                                                            std::vector<DependencyRelationshipV2> removed) {
    // Starts from the private default constructor, because the public one would sort the lists and
    // set version 2.
    WorkItemDependencyDeltaV2 delta;
    delta.schemaVersion_ = schemaVersion;
    delta.sourceWorkItemID_ = std::move(sourceWorkItemID);
    delta.added_ = std::move(added);
    delta.removed_ = std::move(removed);
    return delta;
}

}  // namespace dovede
