/*
 * Turns kept drafts into one JSON object and back. Encoding writes each map as an array whose
 * entries carry their own key fields, one entry per map key. Decoding first checks the version,
 * which fails the whole read, then passes each of the arrays to readEach, where a DecodingError
 * costs just the entry that raised it. The store compares array lengths with map sizes to learn
 * whether anything was dropped, so a new map needs an array in both directions and a count there.
 */
#include "core/storage/inspector/KeptInspectorDraftsJson.hpp"

#include "core/json/JsonCoding.hpp"

// hand-written: map entries written as arrays, each element read on its own and dropped when it does not read
namespace dovede::json {

namespace {

// Written by encode and the sole value decode accepts. The mismatch text in decode spells the
// number out, so the two change together.
constexpr std::int64_t keptInspectorDraftsVersion = 1;

Json encodeRow(const DraftAssumption& row) {
    Json out = Json::object();
    write(out, "id", row.id);
    write(out, "title", row.title);
    write(out, "bossName", row.bossName);
    writeIfPresent(out, "refusal", row.refusal);
    return out;
}

// Throws a DecodingError on the first field that does not read. Nothing here catches it, so it
// ends the list the row belongs to.
DraftAssumption decodeRow(const Json& json) {
    expectObject(json);
    return DraftAssumption{readRequired<UUID>(json, "id"), readRequired<std::string>(json, "title"),
                           readRequired<std::string>(json, "bossName"), readOptional<std::string>(json, "refusal")};
}

Json encodeRows(const std::vector<DraftAssumption>& rows) {
    Json out = Json::array();
    for (const auto& row : rows) out.push_back(encodeRow(row));
    return out;
}

// Strict, unlike readEach: a missing key, a non-array or a single bad row throws. Called inside a
// readEach callback, that drops the whole entry: of three rows where the second lacks its title,
// none is kept, and a composer goes with its rows.
std::vector<DraftAssumption> decodeRows(const Json& json, std::string_view key) {
    auto found = json.find(std::string(key));
    if (found == json.end()) throwKeyNotFound(key);
    if (!found->is_array()) {
        // throwTypeMismatch is not given the key, so its error is caught at once and rethrown
        // through nested, which is.
        try {
            throwTypeMismatch("Array", *found);
        } catch (DecodingError& error) {
            throw nested(std::move(error), key);
        }
    }
    std::vector<DraftAssumption> rows;
    for (const auto& element : *found) rows.push_back(decodeRow(element));
    return rows;
}

// The elements of the array under `key` that `read` reads; a missing or non-array key
// reads as none.
template <typename Read>
void readEach(const Json& json, std::string_view key, Read read) {
    auto found = json.find(std::string(key));
    if (found == json.end() || !found->is_array()) return;
    for (const auto& element : *found) {
        try {
            // A callback must finish its reads before it changes the drafts, since a throw halfway
            // is swallowed here and would leave a partial entry behind. Exceptions of other types
            // still pass through.
            read(expectObject(element));
        } catch (const DecodingError&) {
        }
    }
}

}  // namespace

Json Codec<KeptInspectorDrafts>::encode(const KeptInspectorDrafts& value) {
    Json out = Json::object();
    write(out, "schemaVersion", keptInspectorDraftsVersion);
    Json rows = Json::array();
    // The key is a project and item pair, which a JSON object key, being a single string, cannot
    // hold directly; both halves become fields of the entry.
    for (const auto& [key, taskRows] : value.assumptionRows) {
        Json entry = Json::object();
        write(entry, "projectID", key.first);
        write(entry, "itemID", key.second);
        entry["rows"] = encodeRows(taskRows);
        rows.push_back(std::move(entry));
    }
    out["assumptionRows"] = std::move(rows);
    Json composers = Json::array();
    for (const auto& [projectID, composer] : value.composers) {
        Json entry = Json::object();
        write(entry, "projectID", projectID);
        write(entry, "title", composer.title);
        write(entry, "summary", composer.summary);
        write(entry, "createLane", composer.createLane);
        writeIfPresent(entry, "blockerKind", composer.blockerKind);
        write(entry, "blockerWho", composer.blockerWho);
        write(entry, "blockerWhat", composer.blockerWhat);
        // Left out when false, so that a file without it reads as before.
        if (composer.blockerWhoRefused) entry["blockerWhoRefused"] = true;
        entry["draftAssumptions"] = encodeRows(composer.draftAssumptions);
        composers.push_back(std::move(entry));
    }
    out["composers"] = std::move(composers);
    // Left out when there is none, so that a file without one reads as before.
    if (!value.refusedBlockerWhos.empty()) {
        Json whos = Json::array();
        for (const auto& [key, who] : value.refusedBlockerWhos) {
            Json entry = Json::object();
            write(entry, "projectID", key.first);
            write(entry, "itemID", key.second);
            write(entry, "who", who);
            whos.push_back(std::move(entry));
        }
        out["refusedBlockerWhos"] = std::move(whos);
    }
    // An absent array counts as zero in the store's comparison, which matches the empty map that
    // decoding leaves.
    if (!value.blockerWhosAwaitingWhat.empty()) {
        Json whos = Json::array();
        for (const auto& [key, who] : value.blockerWhosAwaitingWhat) {
            Json entry = Json::object();
            write(entry, "projectID", key.first);
            write(entry, "itemID", key.second);
            write(entry, "who", who);
            whos.push_back(std::move(entry));
        }
        out["blockerWhosAwaitingWhat"] = std::move(whos);
    }
    return out;
}

KeptInspectorDrafts Codec<KeptInspectorDrafts>::decode(const Json& json) {
    expectObject(json);
    // A missing or unreadable version throws from readRequired itself; a readable one other than
    // 1, such as 2, reaches the mismatch below. Both happen before any array is read, so no drafts
    // come back.
    if (readRequired<std::int64_t>(json, "schemaVersion") != keptInspectorDraftsVersion) {
        try {
            throwTypeMismatch("schema version 1", json.at("schemaVersion"));
        } catch (DecodingError& error) {
            throw nested(std::move(error), "schemaVersion");
        }
    }
    KeptInspectorDrafts drafts;
    readEach(json, "assumptionRows", [&](const Json& entry) {
        auto projectID = readRequired<ProjectID>(entry, "projectID");
        auto itemID = readRequired<WorkItemID>(entry, "itemID");
        auto rows = decodeRows(entry, "rows");
        // Entries with no rows are skipped, so a map holding an empty list would be written as one
        // entry and read as none, and the store would count the file as incomplete. For a repeated
        // key the later entry wins: two entries become one, which the same count notices.
        if (!rows.empty()) drafts.assumptionRows.insert_or_assign({std::move(projectID), std::move(itemID)}, std::move(rows));
    });
    readEach(json, "composers", [&](const Json& entry) {
        auto projectID = readRequired<ProjectID>(entry, "projectID");
        // Filled as a local and inserted last, so a composer with an unreadable field never
        // reaches the map.
        KeptInspectorDrafts::Composer composer;
        composer.title = readRequired<std::string>(entry, "title");
        composer.summary = readRequired<std::string>(entry, "summary");
        composer.createLane = readRequired<WorkLane>(entry, "createLane");
        composer.blockerKind = readOptional<BlockerKind>(entry, "blockerKind");
        composer.blockerWho = readRequired<std::string>(entry, "blockerWho");
        composer.blockerWhat = readRequired<std::string>(entry, "blockerWhat");
        // The default stands in for the key that encode omits when the flag is false.
        composer.blockerWhoRefused = readOr<bool>(entry, "blockerWhoRefused", false);
        composer.draftAssumptions = decodeRows(entry, "draftAssumptions");
        drafts.composers.insert_or_assign(std::move(projectID), std::move(composer));
    });
    readEach(json, "refusedBlockerWhos", [&](const Json& entry) {
        auto projectID = readRequired<ProjectID>(entry, "projectID");
        auto itemID = readRequired<WorkItemID>(entry, "itemID");
        // The text is read while the arguments are evaluated, before insert_or_assign runs, so an
        // unreadable one leaves the map unchanged.
        drafts.refusedBlockerWhos.insert_or_assign({std::move(projectID), std::move(itemID)},
                                                   readRequired<std::string>(entry, "who"));
    });
    readEach(json, "blockerWhosAwaitingWhat", [&](const Json& entry) {
        auto projectID = readRequired<ProjectID>(entry, "projectID");
        auto itemID = readRequired<WorkItemID>(entry, "itemID");
        drafts.blockerWhosAwaitingWhat.insert_or_assign({std::move(projectID), std::move(itemID)},
                                                        readRequired<std::string>(entry, "who"));
    });
    return drafts;
}

}  // namespace dovede::json
