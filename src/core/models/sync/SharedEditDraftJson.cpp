#include "core/models/sync/SharedEditDraftJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"
#include "core/json/SetCoding.hpp"
#include "core/models/blockers/BlockerAutosaveDraftJson.hpp"

namespace dovede::json {

using Strings = std::unordered_set<std::string>;

namespace {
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
    return out;
}

SharedEditDraft Codec<SharedEditDraft>::decode(const Json& json) {
    expectObject(json);
    return SharedEditDraft{
        readRequired<WorkItemID>(json, "itemID"),
        readRequired<ProjectID>(json, "projectID"),
        readOptional<SharedEditDraft::Text>(json, "text"),
        readOptional<BlockerAutosaveDraft>(json, "blocker"),
        readRequired<bool>(json, "isOwed"),
    };
}

}  // namespace dovede::json
