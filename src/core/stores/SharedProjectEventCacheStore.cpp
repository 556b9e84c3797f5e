#include "core/stores/SharedProjectEventCacheStore.hpp"

#include "core/json/JsonCoding.hpp"
#include "core/json/JsonWriter.hpp"
#include "core/models/WorkspaceSnapshot.hpp"
#include "core/reducers/AgentTaskReplay.hpp"
#include "core/stores/SharedProjectEventCacheEnvelopeJson.hpp"
#include "core/support/PlatformAtomicReplace.hpp"
#include "core/support/PlatformFiles.hpp"

namespace dovede {

bool SharedProjectEventCacheStore::passesChecks(const std::vector<SharedWorkspaceEventEnvelope>& events) {
    if (!AgentTaskReplay::validateGroups(events)) return false;
    std::vector<WorkspaceEvent> payloads;
    payloads.reserve(events.size());
    for (const auto& envelope : events) payloads.push_back(envelope.payload);
    return AgentTaskReplay::validate(payloads, WorkspaceSnapshot::empty()).has_value();
}

std::optional<SharedProjectEventCacheEnvelope> SharedProjectEventCacheStore::load() const {
    if (!PlatformFiles::exists(url_)) return std::nullopt;
    auto bytes = PlatformFiles::readAll(url_);
    if (!bytes) return std::nullopt;
    auto document = json::decodeText<SharedProjectEventCacheEnvelope>(*bytes, json::DateDecoding::internetDateTime);
    if (!document) return std::nullopt;
    if (document->schemaVersion < 1 || document->schemaVersion > SharedProjectEventCacheEnvelope::currentSchemaVersion) {
        return std::nullopt;
    }
    if (!passesChecks(document->events)) return std::nullopt;
    return std::move(*document);
}

std::expected<void, SharedProjectEventCacheStore::SaveFailure> SharedProjectEventCacheStore::save(
    const SharedProjectEventCacheEnvelope& document) const {
    if (!passesChecks(document.events)) {
        return std::unexpected(SaveFailure{SaveFailure::Kind::invalidEvents, "The cached events do not replay."});
    }
    if (auto made = PlatformFiles::createFolder(url_.parent_path()); !made) {
        return std::unexpected(SaveFailure{SaveFailure::Kind::fileSystem, made.error().description});
    }
    const auto bytes = json::serialize(json::encode(document), {.pretty = false, .escapeSlashes = true});
    if (auto written = PlatformAtomicReplace::write(bytes, url_); !written) {
        return std::unexpected(SaveFailure{SaveFailure::Kind::fileSystem, written.error().description});
    }
    return {};
}

void SharedProjectEventCacheStore::clear() const { (void)PlatformFiles::removeFile(url_); }

}  // namespace dovede
