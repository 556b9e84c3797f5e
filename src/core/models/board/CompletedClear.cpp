/*
 * Decides how completed tasks are cleared and what the outcome means, without sending anything
 * itself. plan picks one bulk request or a list of single deletions. For single deletions,
 * sendingOrder sorts them by expected answer, itemCommandID names each one, and verdict folds
 * their outcomes. A reread verdict carries the tasks and message that afterReread takes to settle
 * the matter.
 */
#include "core/models/board/CompletedClear.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/support/identity/Sha256.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {
namespace {

// Part of the hashed text: changing it changes every derived identifier, so a retry would no
// longer match deletions sent before.
constexpr std::string_view itemCommandIDPrefix = "dovede.clear-done.v2";

// A line feed, the text's UTF-8 byte count in decimal, a colon, then the bytes: the count
// keeps any pair of texts from running into another pair's bytes.
void appendFramed(std::string& buffer, std::string_view text) {
    // The text "abc" is appended as a line feed followed by "3:abc".
    buffer += '\n';
    buffer += std::to_string(text.size());
    buffer += ':';
    buffer += text;
}

}  // namespace

CompletedClear CompletedClear::plan(const std::vector<WorkItemID>& completed, const std::vector<WorkItemID>& eligible,
                                    const std::unordered_set<WorkItemID>& protectedIDs) {
    // Protection is looked for among the completed tasks, not the eligible ones. With completed a
    // and b, eligible a, b and c, and b protected, the result is each of a and c.
    const bool anyProtected = std::any_of(completed.begin(), completed.end(),
                                          [&](const WorkItemID& id) { return protectedIDs.contains(id); });
    if (!anyProtected) return clearAll();
    std::vector<WorkItemID> itemIDs;
    for (const auto& id : eligible) {
        if (!protectedIDs.contains(id)) itemIDs.push_back(id);
    }
    return each(std::move(itemIDs));
}

std::vector<std::pair<WorkItemID, CompletedClear::Prediction>> CompletedClear::sendingOrder(
    std::vector<std::pair<WorkItemID, Prediction>> pairs) {
    // Compares predictions alone, first by variant position and then by message, so the order of
    // Prediction's alternatives matters. Tasks with equal predictions keep their given order.
    std::stable_sort(pairs.begin(), pairs.end(),
                     [](const auto& lhs, const auto& rhs) { return lhs.second < rhs.second; });
    return pairs;
}

// One pass gathers the first message of each kind, and the order of the checks after the loop sets
// which kind wins.
CompletedClear::Verdict CompletedClear::verdict(const std::vector<std::pair<WorkItemID, Step>>& steps) {
    std::optional<std::string> firstFailure;
    bool anyLanded = false;
    std::vector<WorkItemID> refusedThere;
    std::optional<std::string> firstRefusedThere;
    std::optional<std::string> firstRefusedHere;
    for (const auto& [itemID, step] : steps) {
        if (const auto* failed = std::get_if<Step::Failed>(&step.value)) {
            if (!firstFailure) firstFailure = failed->message;
        } else if (std::holds_alternative<Step::Landed>(step.value)) {
            anyLanded = true;
        } else if (const auto* there = std::get_if<Step::RefusedThere>(&step.value)) {
            refusedThere.push_back(itemID);
            if (!firstRefusedThere) firstRefusedThere = there->message;
        } else if (const auto* here = std::get_if<Step::RefusedHere>(&step.value)) {
            if (!firstRefusedHere) firstRefusedHere = here->message;
        }
    }
    // A failure outranks even landed deletions: one landed and one failed step give `failed`.
    if (firstFailure) return Verdict::failed(*firstFailure);
    // Refusals of other tasks do not undo what landed.
    if (anyLanded) return Verdict::applied();
    // Server refusals outrank local ones, and only the tasks refused there are passed on for the
    // re-read.
    if (firstRefusedThere) return Verdict::reread(std::move(refusedThere), *firstRefusedThere);
    if (firstRefusedHere) return Verdict::refused(*firstRefusedHere);
    // Reached only when there were no steps.
    return Verdict::applied();
}

CompletedClear::Verdict CompletedClear::afterReread(const std::vector<WorkItemID>& refused, const std::string& message,
                                                    const std::function<bool(const WorkItemID&)>& isGone) {
    // An empty list falls through to `refused`.
    for (const auto& id : refused) {
        if (isGone(id)) return Verdict::applied();
    }
    return Verdict::refused(message);
}

WorkspaceCommandID CompletedClear::itemCommandID(const WorkspaceCommandID& clearing, const WorkItemID& itemID) {
    std::string buffer(itemCommandIDPrefix);
    appendFramed(buffer, clearing.rawValue);
    appendFramed(buffer, itemID.rawValue);
    const auto digest = sha256::digest(buffer);
    UUID uuid;
    // Keeps the first 16 of the digest's 32 bytes.
    std::copy_n(digest.begin(), uuid.bytes.size(), uuid.bytes.begin());
    // Sets the UUID version to 8, for custom content, and keeps the low four bits: 0x3F becomes
    // 0x8F.
    uuid.bytes[6] = static_cast<std::uint8_t>(0x80 | (uuid.bytes[6] & 0x0F));
    // Sets the top two bits to binary 10, the standard UUID variant: 0xFF becomes 0xBF.
    uuid.bytes[8] = static_cast<std::uint8_t>(0x80 | (uuid.bytes[8] & 0x3F));
    return WorkspaceCommandID(uuid.uuidString());
}

}  // namespace dovede
