/*
 * Loads and saves the account's shared workspace bindings as one JSON document. Saving depends on
 * loading: it creates the folder, reads whatever file is already there to judge whether it is
 * usable, moves an unusable one aside, and only then writes the new text. A failure at any step
 * ends the save with an error before the later steps run.
 */
#include "core/storage/caches/SharedWorkspaceCacheStore.hpp"

#include "core/json/FileParsing.hpp"
#include "core/json/JsonCoding.hpp"
#include "core/json/JsonWriter.hpp"
#include "core/models/sync/SharedWorkspaceCacheEnvelopeJson.hpp"
#include "core/support/files/PlatformAtomicReplace.hpp"
#include "core/support/files/PlatformFileError.hpp"
#include "core/support/files/PlatformFiles.hpp"
#include "core/support/files/UnreadableFileAside.hpp"

namespace dovede {

std::expected<SharedWorkspaceCacheEnvelope, SharedWorkspaceCacheError> SharedWorkspaceCacheStore::load() const {
    if (!PlatformFiles::exists(url_)) return SharedWorkspaceCacheEnvelope::empty();
    // Parsed as it is read: the text is never held beside the parsed value.
    auto parsed = json::FileParsing::parse(url_, maximumFileBytes, maximumElements);
    if (!parsed) return std::unexpected(SharedWorkspaceCacheError::corruptFile(parsed.error().message));
    auto envelope = json::decode<SharedWorkspaceCacheEnvelope>(*parsed, json::DateDecoding::lenient);
    if (!envelope) return std::unexpected(SharedWorkspaceCacheError::corruptFile(envelope.error().message()));
    switch (envelope->schemaVersion) {
        // The upgrade happens in memory only: the result already says version 2, so the file on
        // disk stays at version 1 until an envelope is next saved.
        case 1: return SharedWorkspaceCacheEnvelope{2, std::move(envelope->bindings), std::nullopt};
        case 2: return std::move(*envelope);
        default: return std::unexpected(SharedWorkspaceCacheError::unsupportedSchemaVersion(envelope->schemaVersion));
    }
}

std::expected<std::optional<std::filesystem::path>, SharedWorkspaceCacheError>
SharedWorkspaceCacheStore::setAsideIfUnreadable() const {
    std::error_code ignored;
    // A folder at this path is left in place and answered like a missing file. With the error code
    // overload a failed query does not throw but counts as no folder, so the check goes on to
    // load.
    if (!PlatformFiles::exists(url_) || std::filesystem::is_directory(url_, ignored)) return std::nullopt;
    // Any load error counts, not just damage: a file of version 3 parses and decodes but is still
    // moved aside.
    if (load()) return std::nullopt;
    auto aside = UnreadableFileAside::moveAside(url_);
    if (!aside) return std::unexpected(SharedWorkspaceCacheError::writeFailed(aside.error().description));
    return *aside;
}

std::expected<void, SharedWorkspaceCacheError> SharedWorkspaceCacheStore::save(
    const SharedWorkspaceCacheEnvelope& envelope) const {
    if (auto made = PlatformFiles::createFolder(url_.parent_path()); !made) {
        return std::unexpected(SharedWorkspaceCacheError::writeFailed(made.error().description));
    }
    // Bindings that could not be read are still the only record of which local project is
    // which shared project: keep them beside the new file rather than write over them.
    if (auto aside = setAsideIfUnreadable(); !aside) return std::unexpected(aside.error());
    const auto bytes = json::serialize(json::encode(envelope), {.pretty = true, .escapeSlashes = true});
    if (auto written = PlatformAtomicReplace::write(bytes, url_); !written) {
        return std::unexpected(SharedWorkspaceCacheError::writeFailed(written.error().description));
    }
    return {};
}

}  // namespace dovede
