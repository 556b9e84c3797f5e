/*
 * Converts commit tasks, destinations and intents to and from JSON, and holds the rules an intent
 * must meet when read. Writing goes straight through the field tables. Reading an intent first
 * decodes the fields, then compares the contract version, then runs the bounds check, which tests
 * the order of records, the destination and each task in turn.
 */
#include "core/importing/plan/ImportCommitIntentV1Json.hpp"

#include <tuple>

#include "core/importing/ImportDecimal.hpp"
#include "core/importing/ImportLimits.hpp"
#include "core/importing/ImportNormalization.hpp"
#include "core/importing/plan/ImportDestinationAuthority.hpp"
#include "core/importing/plan/ImportSourceJson.hpp"
#include "core/json/FieldTable.hpp"

namespace dovede::ImportCommitIntentRules {
namespace {

// Splits at each colon and keeps empty pieces: "a::b" gives "a", "" and "b", and an empty text
// gives one empty piece. The views point into the given text, which must outlive them.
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

// Empty pieces are skipped, so "sha256:ab:record:7:" still gives 7. The exact shape of the key is
// tested in isValidTask, not here.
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
    // The first digit must be 1 to 9, which refuses "0" and "07" and leaves one spelling for each
    // record number.
    if (record.empty() || record.front() < '1' || record.front() > '9') return false;
    for (char c : record) {
        if (c < '0' || c > '9') return false;
    }
    // Digits alone can still overflow: 9223372036854775808 passes the loop above, but
    // logicalRecord gives -1 for it, so it is refused here.
    if (logicalRecord(task.sourceRowKey) <= 0) return false;
    if (ImportNormalization::isBlank(task.title) || !isTrimmedForm(task.title)) return false;
    return WorkItemTextLimits::titleFits(task.title) && WorkItemTextLimits::summaryFits(task.composedSummary);
}

bool isWithinBounds(const ImportCommitIntentV1& intent) {
    bool ordered = true;
    std::int64_t previous = 0;
    for (std::size_t i = 0; i < intent.tasks.size(); ++i) {
        const std::int64_t record = logicalRecord(intent.tasks[i].sourceRowKey);
        // The first record has nothing before it to compare with. Equal numbers fail as well as
        // falling ones: 3, 5, 5 stops at the third task, so no two tasks can share a record.
        if (i > 0 && record <= previous) {
            ordered = false;
            break;
        }
        previous = record;
    }
    const ImportDestinationAuthority authority{intent.destination.boardMode, intent.destination.ownerTeamID};
    if (!authority.isValid()) return false;
    // The normalized name serves the blank and length tests, while the trim test looks at the name
    // as it was sent.
    const std::string name = ImportNormalization::genericIdentity(intent.destination.projectName);
    if (name.empty() || !isTrimmedForm(intent.destination.projectName)) return false;
    if (static_cast<std::int64_t>(ImportNormalization::scalarCount(name)) > ImportLimits::maximumProjectNameScalars) {
        return false;
    }
    const auto count = static_cast<std::int64_t>(intent.tasks.size());
    // An empty task list would pass both loops, so it has to be refused by count.
    if (count < 1 || count > ImportLimits::maximumTasksPerProject) return false;
    for (const auto& task : intent.tasks) {
        if (!isValidTask(task, intent.source.sourceFingerprint)) return false;
    }
    return ordered;
}

}  // namespace dovede::ImportCommitIntentRules

namespace dovede::json {

namespace {
// Keys pair with the struct's members tuple by position; swapping two strings here would write one
// member under the other's key.
constexpr auto importCommitTaskV1Fields =
    fieldsOf<ImportCommitTaskV1>("source_row_key", "title", "composed_summary", "initial_status");
// "owner_team_id" is always there: null for a personal destination.
constexpr auto importCommitDestinationV1Fields =
    fieldsOf<ImportCommitDestinationV1>("project_name", nullableKey("owner_team_id"), "board_mode");
constexpr auto importCommitIntentV1Fields =
    fieldsOf<ImportCommitIntentV1>("contract_version", "source", "destination", "tasks");
}  // namespace

Json Codec<ImportCommitTaskV1>::encode(const ImportCommitTaskV1& value) {
    return encodeFields(value, importCommitTaskV1Fields);
}

ImportCommitTaskV1 Codec<ImportCommitTaskV1>::decode(const Json& json) {
    return decodeFields<ImportCommitTaskV1>(json, importCommitTaskV1Fields);
}

Json Codec<ImportCommitDestinationV1>::encode(const ImportCommitDestinationV1& value) {
    return encodeFields(value, importCommitDestinationV1Fields);
}

ImportCommitDestinationV1 Codec<ImportCommitDestinationV1>::decode(const Json& json) {
    // Tested before the general decoding so that an absent key gets its own error, while an
    // explicit null goes on as no team. A value that is not an object is left to decodeFields.
    if (json.is_object() && !json.contains("owner_team_id")) {
        throw DecodingError(DecodingError::Kind::keyNotFound,
                            "Import destination requires owner_team_id, including null", "owner_team_id");
    }
    return decodeFields<ImportCommitDestinationV1>(json, importCommitDestinationV1Fields);
}

Json Codec<ImportCommitIntentV1>::encode(const ImportCommitIntentV1& value) {
    return encodeFields(value, importCommitIntentV1Fields);
}

ImportCommitIntentV1 Codec<ImportCommitIntentV1>::decode(const Json& json) {
    ImportCommitIntentV1 intent = decodeFields<ImportCommitIntentV1>(json, importCommitIntentV1Fields);
    // The version comes before the bounds, so an intent of another contract is reported as such
    // and not as out of bounds.
    if (intent.contractVersion != ImportCommitIntentV1::contractVersionText) {
        throw DecodingError(DecodingError::Kind::dataCorrupted, "Unsupported import intent contract", "contract_version");
    }
    // Whichever bound fails, even the project name, the error is placed at "tasks".
    if (!ImportCommitIntentRules::isWithinBounds(intent)) {
        throw DecodingError(DecodingError::Kind::dataCorrupted, "Import intent is outside v1 refinement bounds", "tasks");
    }
    return intent;
}

}  // namespace dovede::json
