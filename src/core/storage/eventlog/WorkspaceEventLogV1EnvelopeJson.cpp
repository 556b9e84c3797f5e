/*
 * Turns the parsed JSON of a version-1 event log into the version-1 event types, keeping just the
 * fields needed to work out blockers. The envelope's decode reads the event list, each event's
 * decode picks a payload by its key, and the payloads read their work items through the two item
 * helpers. A failure travels back up the same path as an exception, and each level adds its key or
 * index, so the error that leaves names the full place in the document.
 */
#include "core/storage/eventlog/WorkspaceEventLogV1EnvelopeJson.hpp"

#include "core/json/JsonCoding.hpp"
#include "core/models/blockers/BlockerJson.hpp"

// hand-written: the old format's events: the first known key present selects the kind, the rest is ignored
namespace dovede::json {
namespace {

// The braced list is evaluated left to right, so an item with several bad fields reports the first
// of id, title, summary and blocker.
WorkspaceEventV1::LegacyWorkItem decodeLegacyWorkItem(const Json& json) {
    const Json& object = expectObject(json);
    return {readRequired<WorkItemID>(object, "id"), readRequired<std::string>(object, "title"),
            readRequired<std::string>(object, "summary"), readOptional<Blocker>(object, "blocker")};
}

// A missing key is thrown outside the try, so the key is not also added to the path as its own
// parent. A value that is not an array is thrown inside it and does carry the key. A bad title in
// the third of the loaded items gets index 2 here, then "workItems", then "workspaceLoaded" from
// decodePayload.
std::vector<WorkspaceEventV1::LegacyWorkItem> decodeLegacyWorkItems(const Json& object, std::string_view key) {
    auto it = object.find(key);
    if (it == object.end()) throwKeyNotFound(key);
    try {
        if (!it->is_array()) throwTypeMismatch("Array", *it);
        std::vector<WorkspaceEventV1::LegacyWorkItem> items;
        items.reserve(it->size());
        for (std::size_t i = 0; i < it->size(); ++i) {
            try {
                items.push_back(decodeLegacyWorkItem((*it)[i]));
            } catch (DecodingError& error) {
                throw nestedIndex(std::move(error), i);
            }
        }
        return items;
    } catch (DecodingError& error) {
        throw nested(std::move(error), key);
    }
}

WorkspaceEventV1::LegacyWorkItem decodeLegacyWorkItem(const Json& object, std::string_view key) {
    auto it = object.find(key);
    if (it == object.end()) throwKeyNotFound(key);
    try {
        return decodeLegacyWorkItem(*it);
    } catch (DecodingError& error) {
        throw nested(std::move(error), key);
    }
}

// The object check runs inside the try, so a payload that is null or a string fails under its
// event key just as a bad field within it does.
template <typename F>
auto decodePayload(const Json& payload, std::string_view key, F&& read) {
    try {
        return read(expectObject(payload));
    } catch (DecodingError& error) {
        throw nested(std::move(error), key);
    }
}

}  // namespace

// The first of the four known keys present selects the kind; an object without any of
// them is some other kind of event.
WorkspaceEventV1 Codec<WorkspaceEventV1>::decode(const Json& json) {
    const Json& object = expectObject(json);
    if (auto it = object.find("workspaceLoaded"); it != object.end()) {
        return {decodePayload(*it, "workspaceLoaded", [](const Json& payload) {
            return WorkspaceEventV1::WorkspaceLoadedPayload{
                readRequired<WorkspaceEventID>(payload, "id"), readRequired<WorkspaceCommandID>(payload, "commandID"),
                readRequired<Instant>(payload, "at"), decodeLegacyWorkItems(payload, "workItems")};
        })};
    }
    if (auto it = object.find("workItemCreated"); it != object.end()) {
        return {decodePayload(*it, "workItemCreated", [](const Json& payload) {
            return WorkspaceEventV1::WorkItemCreatedPayload{
                readRequired<WorkspaceEventID>(payload, "id"), readRequired<WorkspaceCommandID>(payload, "commandID"),
                readRequired<Instant>(payload, "at"), decodeLegacyWorkItem(payload, "item")};
        })};
    }
    if (auto it = object.find("workItemsRestored"); it != object.end()) {
        return {decodePayload(*it, "workItemsRestored", [](const Json& payload) {
            return WorkspaceEventV1::WorkItemsPayload{
                readRequired<WorkspaceEventID>(payload, "id"), readRequired<WorkspaceCommandID>(payload, "commandID"),
                readRequired<Instant>(payload, "at"), decodeLegacyWorkItems(payload, "items")};
        })};
    }
    if (auto it = object.find("workItemDetailsUpdated"); it != object.end()) {
        return {decodePayload(*it, "workItemDetailsUpdated", [](const Json& payload) {
            // contains is true for a null member as well, which keeps "blocker": null apart from
            // an absent key once both have become an empty optional.
            return WorkspaceEventV1::WorkItemDetailsPayload{
                readRequired<WorkspaceEventID>(payload, "id"), readRequired<WorkspaceCommandID>(payload, "commandID"),
                readRequired<Instant>(payload, "at"),         readRequired<WorkItemID>(payload, "itemID"),
                readRequired<std::string>(payload, "title"),  readRequired<std::string>(payload, "summary"),
                readOptional<Blocker>(payload, "blocker"),    payload.contains("blocker")};
        })};
    }
    // An unknown kind still yields an element instead of being skipped: blockers are later paired
    // with the current events by index, so each event must keep its place.
    return {WorkspaceEventV1::Other{}};
}

WorkspaceEventLogV1Envelope Codec<WorkspaceEventLogV1Envelope>::decode(const Json& json) {
    const Json& object = expectObject(json);
    // The number is carried over as found, and a missing one fails even though the struct has a
    // default of 1.
    return {readRequired<std::int64_t>(object, "schemaVersion"),
            readRequired<std::vector<WorkspaceEventV1>>(object, "events")};
}

}  // namespace dovede::json
