#include "core/stores/SharedWorkspaceCacheStore.hpp"

#include "core/json/JsonCoding.hpp"
#include "core/json/JsonWriter.hpp"
#include "core/models/SharedWorkspaceCacheEnvelopeJson.hpp"
#include "core/support/PlatformAtomicReplace.hpp"
#include "core/support/PlatformFiles.hpp"

namespace dovede {

std::expected<SharedWorkspaceCacheEnvelope, SharedWorkspaceCacheError> SharedWorkspaceCacheStore::load() const {
    if (!PlatformFiles::exists(url_)) return SharedWorkspaceCacheEnvelope::empty();
    auto bytes = PlatformFiles::readAll(url_);
    if (!bytes) return std::unexpected(SharedWorkspaceCacheError::corruptFile(bytes.error().description));
    auto envelope = json::decodeText<SharedWorkspaceCacheEnvelope>(*bytes, json::DateDecoding::lenient);
    if (!envelope) return std::unexpected(SharedWorkspaceCacheError::corruptFile(envelope.error().message()));
    switch (envelope->schemaVersion) {
        case 1: return SharedWorkspaceCacheEnvelope{2, std::move(envelope->bindings), std::nullopt};
        case 2: return std::move(*envelope);
        default: return std::unexpected(SharedWorkspaceCacheError::unsupportedSchemaVersion(envelope->schemaVersion));
    }
}

std::expected<void, SharedWorkspaceCacheError> SharedWorkspaceCacheStore::save(
    const SharedWorkspaceCacheEnvelope& envelope) const {
    if (auto made = PlatformFiles::createFolder(url_.parent_path()); !made) {
        return std::unexpected(SharedWorkspaceCacheError::writeFailed(made.error().description));
    }
    const auto bytes = json::serialize(json::encode(envelope), {.pretty = true, .escapeSlashes = true});
    if (auto written = PlatformAtomicReplace::write(bytes, url_); !written) {
        return std::unexpected(SharedWorkspaceCacheError::writeFailed(written.error().description));
    }
    return {};
}

}  // namespace dovede
