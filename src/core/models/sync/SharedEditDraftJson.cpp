/*
 * Turns a shared edit draft into JSON and back. The typing goes through one field table used in
 * both directions, while the draft around it is written and read key by key, because its last part
 * is read more leniently than the rest.
 */
#include "core/models/sync/SharedEditDraftJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"
#include "core/json/SetCoding.hpp"
#include "core/models/blockers/BlockerAutosaveDraftJson.hpp"
#include "core/models/sync/DecisionBasisJson.hpp"

namespace dovede::json {

using Strings = std::unordered_set<std::string>;

namespace {
// A member added to the text needs an entry here, or it is lost on a round trip although equality
// and the hash may still count it.
constexpr auto textFields = std::tuple{
    field("title", &SharedEditDraft::Text::title),
    field("summary", &SharedEditDraft::Text::summary),
    field("boardTitle", &SharedEditDraft::Text::boardTitle),
    field("boardSummary", &SharedEditDraft::Text::boardSummary),
    field("titleTouched", &SharedEditDraft::Text::titleTouched),
    field("summaryTouched", &SharedEditDraft::Text::summaryTouched),
    field("sentTitles", &SharedEditDraft::Text::sentTitles),
    field("sentSummaries", &SharedEditDraft::Text::sentSummaries),
};
}  // namespace

Json Codec<SharedEditDraft::Text>::encode(const SharedEditDraft::Text& value) { return encodeFields(value, textFields); }

SharedEditDraft::Text Codec<SharedEditDraft::Text>::decode(const Json& json) { return decodeFields<SharedEditDraft::Text>(json, textFields); }

Json Codec<SharedEditDraft>::encode(const SharedEditDraft& value) {
    Json out = Json::object();
    write(out, "itemID", value.itemID);
    write(out, "projectID", value.projectID);
    writeIfPresent(out, "text", value.text);
    writeIfPresent(out, "blocker", value.blocker);
    write(out, "isOwed", value.isOwed);
    if (value.blockerAsRead) out["blockerAsRead"] = Codec<DecisionBasis>::encode(*value.blockerAsRead);
    return out;
}

SharedEditDraft Codec<SharedEditDraft>::decode(const Json& json) {
    expectObject(json);
    // Positional initialisation: the reads must stay in the order the members are declared.
    // `blockerAsRead` is declared last and left out, so it starts absent.
    SharedEditDraft draft{
        readRequired<WorkItemID>(json, "itemID"),
        readRequired<ProjectID>(json, "projectID"),
        readOptional<SharedEditDraft::Text>(json, "text"),
        readOptional<BlockerAutosaveDraft>(json, "blocker"),
        readRequired<bool>(json, "isOwed"),
    };
    // Older files have none, and one that does not read leaves the typing as it is: the
    // blocker is then judged on the board it is sent on.
    try {
        // The assignment happens after a successful read, so a failed one leaves the field absent.
        // Errors of other types still reach the caller.
        draft.blockerAsRead = readOptional<DecisionBasis>(json, "blockerAsRead");
    } catch (const DecodingError&) {
    }
    return draft;
}

}  // namespace dovede::json
