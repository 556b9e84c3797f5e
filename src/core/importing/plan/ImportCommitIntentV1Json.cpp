#include "core/importing/plan/ImportCommitIntentV1Json.hpp"

#include "core/importing/ImportDecimal.hpp"
#include "core/importing/ImportLimits.hpp"
#include "core/importing/ImportNormalization.hpp"
#include "core/importing/plan/ImportDestinationAuthority.hpp"
#include "core/importing/plan/ImportSourceJson.hpp"
#include "core/json/JsonCoding.hpp"

namespace dovede::ImportCommitIntentRules {
namespace {

std::vector<std::string_view> pieces(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t from = 0;
    while (true) {
        const std::size_t colon = text.find(':', from);
        out.push_back(text.substr(from, colon == std::string_view::npos ? std::string_view::npos : colon - from));
        if (colon == std::string_view::npos) return out;
        from = colon + 1;
    }
}

// Equal to its own trimmed form under canonical equivalence, which comes to having no
// trim-set character at either end (composition never removes or adds one).
bool isTrimmedForm(std::string_view text) { return ImportNormalization::trimmedView(text).size() == text.size(); }

}  // namespace

std::int64_t logicalRecord(std::string_view sourceRowKey) {
    std::string_view last;
    for (std::string_view piece : pieces(sourceRowKey)) {
        if (!piece.empty()) last = piece;
    }
    if (last.empty()) return -1;
    return importDecimal(last).value_or(-1);
}

bool isValidTask(const ImportCommitTaskV1& task, std::string_view sourceFingerprint) {
    const auto parts = pieces(task.sourceRowKey);
    if (parts.size() != 4 || parts[0] != "sha256") return false;
    if (parts[1] != sourceFingerprint || !ImportSource::isLowercaseSHA256(parts[1])) return false;
    if (parts[2] != "record") return false;
    const std::string_view record = parts[3];
    if (record.empty() || record.front() < '1' || record.front() > '9') return false;
    for (char c : record) {
        if (c < '0' || c > '9') return false;
    }
    if (logicalRecord(task.sourceRowKey) <= 0) return false;
    if (ImportNormalization::isBlank(task.title) || !isTrimmedForm(task.title)) return false;
    if (static_cast<std::int64_t>(ImportNormalization::scalarCount(task.title)) > ImportLimits::maximumTitleScalars) {
        return false;
    }
    return static_cast<std::int64_t>(task.composedSummary.size()) <= ImportLimits::maximumSummaryBytes;
}

bool isWithinBounds(const ImportCommitIntentV1& intent) {
    bool ordered = true;
    std::int64_t previous = 0;
    for (std::size_t i = 0; i < intent.tasks.size(); ++i) {
        const std::int64_t record = logicalRecord(intent.tasks[i].sourceRowKey);
        if (i > 0 && record <= previous) {
            ordered = false;
            break;
        }
        previous = record;
    }
    const ImportDestinationAuthority authority{intent.destination.boardMode, intent.destination.ownerTeamID};
    if (!authority.isValid()) return false;
    const std::string name = ImportNormalization::genericIdentity(intent.destination.projectName);
    if (name.empty() || !isTrimmedForm(intent.destination.projectName)) return false;
    if (static_cast<std::int64_t>(ImportNormalization::scalarCount(name)) > ImportLimits::maximumProjectNameScalars) {
        return false;
    }
    const auto count = static_cast<std::int64_t>(intent.tasks.size());
    if (count < 1 || count > ImportLimits::maximumTasksPerProject) return false;
    for (const auto& task : intent.tasks) {
        if (!isValidTask(task, intent.source.sourceFingerprint)) return false;
    }
    return ordered;
}

}  // namespace dovede::ImportCommitIntentRules

namespace dovede::json {

Json Codec<ImportCommitTaskV1>::encode(const ImportCommitTaskV1& value) {
    Json out = Json::object();
    write(out, "source_row_key", value.sourceRowKey);
    write(out, "title", value.title);
    write(out, "composed_summary", value.composedSummary);
    write(out, "initial_status", value.initialStatus);
    return out;
}

ImportCommitTaskV1 Codec<ImportCommitTaskV1>::decode(const Json& json) {
    expectObject(json);
    return ImportCommitTaskV1{readRequired<std::string>(json, "source_row_key"), readRequired<std::string>(json, "title"),
                              readRequired<std::string>(json, "composed_summary"),
                              readRequired<ImportInitialStatus>(json, "initial_status")};
}

Json Codec<ImportCommitDestinationV1>::encode(const ImportCommitDestinationV1& value) {
    Json out = Json::object();
    write(out, "project_name", value.projectName);
    out["owner_team_id"] = value.ownerTeamID ? Codec<UUID>::encode(*value.ownerTeamID) : Json(nullptr);
    write(out, "board_mode", value.boardMode);
    return out;
}

ImportCommitDestinationV1 Codec<ImportCommitDestinationV1>::decode(const Json& json) {
    expectObject(json);
    if (!json.contains("owner_team_id")) {
        throw DecodingError(DecodingError::Kind::keyNotFound, "Import destination requires owner_team_id, including null",
                            "owner_team_id");
    }
    ImportCommitDestinationV1 destination;
    destination.projectName = readRequired<std::string>(json, "project_name");
    destination.ownerTeamID = readOptional<UUID>(json, "owner_team_id");
    destination.boardMode = readRequired<ProjectBoardMode>(json, "board_mode");
    return destination;
}

Json Codec<ImportCommitIntentV1>::encode(const ImportCommitIntentV1& value) {
    Json out = Json::object();
    write(out, "contract_version", value.contractVersion);
    write(out, "source", value.source);
    write(out, "destination", value.destination);
    write(out, "tasks", value.tasks);
    return out;
}

ImportCommitIntentV1 Codec<ImportCommitIntentV1>::decode(const Json& json) {
    expectObject(json);
    ImportCommitIntentV1 intent;
    intent.contractVersion = readRequired<std::string>(json, "contract_version");
    intent.source = readRequired<ImportSource>(json, "source");
    intent.destination = readRequired<ImportCommitDestinationV1>(json, "destination");
    intent.tasks = readRequired<std::vector<ImportCommitTaskV1>>(json, "tasks");
    if (intent.contractVersion != ImportCommitIntentV1::contractVersionText) {
        throw DecodingError(DecodingError::Kind::dataCorrupted, "Unsupported import intent contract", "contract_version");
    }
    if (!ImportCommitIntentRules::isWithinBounds(intent)) {
        throw DecodingError(DecodingError::Kind::dataCorrupted, "Import intent is outside v1 refinement bounds", "tasks");
    }
    return intent;
}

}  // namespace dovede::json
