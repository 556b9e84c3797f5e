#include "core/models/SharedEditDraftJson.hpp"

#include "core/json/JsonCoding.hpp"
#include "core/json/SetCoding.hpp"
#include "core/models/BlockerAutosaveDraftJson.hpp"

namespace dovede::json {

using Strings = std::unordered_set<std::string>;

Json Codec<SharedEditDraft::Text>::encode(const SharedEditDraft::Text& value) {
    Json out = Json::object();
    write(out, "title", value.title);
    write(out, "summary", value.summary);
    write(out, "boardTitle", value.boardTitle);
    write(out, "boardSummary", value.boardSummary);
    write(out, "titleTouched", value.titleTouched);
    write(out, "summaryTouched", value.summaryTouched);
    write(out, "sentTitles", value.sentTitles);
    write(out, "sentSummaries", value.sentSummaries);
    return out;
}

SharedEditDraft::Text Codec<SharedEditDraft::Text>::decode(const Json& json) {
    expectObject(json);
    return SharedEditDraft::Text{
        readRequired<std::string>(json, "title"),
        readRequired<std::string>(json, "summary"),
        readRequired<std::string>(json, "boardTitle"),
        readRequired<std::string>(json, "boardSummary"),
        readRequired<bool>(json, "titleTouched"),
        readRequired<bool>(json, "summaryTouched"),
        readRequired<Strings>(json, "sentTitles"),
        readRequired<Strings>(json, "sentSummaries"),
    };
}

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
