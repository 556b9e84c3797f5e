#include "core/storage/sharededits/KeptSharedEditsJson.hpp"

#include "core/json/JsonCoding.hpp"
#include "core/models/sync/SharedEditDraftJson.hpp"
#include "core/models/commands/WorkspaceCommandJson.hpp"
#include "core/models/sync/DecisionBasisJson.hpp"
#include "core/models/sync/SharedEditHandBackJson.hpp"

// hand-written: drafts and hand-backs that do not read are dropped one by one rather than failing the file
namespace dovede::json {

namespace {

// Each element on its own; those that do not read are left out.
template <typename T>
std::vector<T> lossyElements(const Json& array) {
    std::vector<T> out;
    for (const auto& element : array) {
        try {
            out.push_back(Codec<T>::decode(element));
        } catch (const DecodingError&) {
        }
    }
    return out;
}

}  // namespace

// An owed typed write: the command as it is sent, its project, and what a decision was
// made on. Files of older builds have no basis: such a decision reads without one.
Json Codec<OwedSharedWrite>::encode(const OwedSharedWrite& value) {
    Json out = Json::object();
    write(out, "command", value.command);
    write(out, "projectID", value.projectID);
    if (value.basis) out["basis"] = Codec<DecisionBasis>::encode(*value.basis);
    return out;
}

OwedSharedWrite Codec<OwedSharedWrite>::decode(const Json& json) {
    expectObject(json);
    OwedSharedWrite owed{readRequired<WorkspaceCommand>(json, "command"), readRequired<ProjectID>(json, "projectID"),
                         std::nullopt};
    // A basis that does not read leaves a decision without one: handed back with its
    // text, never dropped with it.
    try {
        owed.basis = readOptional<DecisionBasis>(json, "basis");
    } catch (const DecodingError&) {
    }
    return owed;
}

Json Codec<KeptSharedEdits>::encode(const KeptSharedEdits& value) {
    Json out = Json::object();
    write(out, "schemaVersion", value.schemaVersion);
    write(out, "records", value.records);
    write(out, "handBacks", value.handBacks);
    // Written only when there are any, so a file without them reads as before.
    if (!value.owedWrites.empty()) write(out, "owedWrites", value.owedWrites);
    return out;
}

KeptSharedEdits Codec<KeptSharedEdits>::decode(const Json& json) {
    expectObject(json);
    KeptSharedEdits content;
    content.schemaVersion = readRequired<std::int64_t>(json, "schemaVersion");
    auto records = json.find("records");
    if (records == json.end()) throwKeyNotFound("records");
    if (!records->is_array()) {
        try {
            throwTypeMismatch("Array", *records);
        } catch (DecodingError& error) {
            throw nested(std::move(error), "records");
        }
    }
    content.records = lossyElements<SharedEditDraft>(*records);
    if (auto handBacks = json.find("handBacks"); handBacks != json.end() && handBacks->is_array()) {
        content.handBacks = lossyElements<SharedEditHandBack>(*handBacks);
    }
    // Older files have none.
    if (auto owed = json.find("owedWrites"); owed != json.end() && owed->is_array()) {
        content.owedWrites = lossyElements<OwedSharedWrite>(*owed);
    }
    return content;
}

}  // namespace dovede::json
