/*
 * Loads and saves the project catalog as one JSON file, wrapped in an envelope that carries the
 * schema version. Loading parses, decodes and then compares the version; saving makes the folder,
 * serializes in memory and replaces the file. Nothing is cached between calls, and lower-level
 * errors are turned into persistence errors that keep their text.
 */
#include "core/storage/projects/JSONWorkspaceProjectCatalogStore.hpp"

#include "core/json/FileParsing.hpp"
#include "core/json/JsonCoding.hpp"
#include "core/json/JsonWriter.hpp"
#include "core/storage/projects/WorkspaceProjectCatalogEnvelopeJson.hpp"
#include "core/support/files/PlatformAtomicReplace.hpp"
#include "core/support/files/PlatformFiles.hpp"

namespace dovede {

std::expected<std::optional<WorkspaceProjectCatalog>, WorkspaceProjectPersistenceError>
JSONWorkspaceProjectCatalogStore::loadCatalog() const {
    // No file is a success holding an empty optional, so a caller can tell a catalog never saved
    // from a damaged one.
    if (!PlatformFiles::exists(url_)) return std::optional<WorkspaceProjectCatalog>{};
    // Parsed as it is read: the text is never held beside the parsed value.
    auto parsed = json::FileParsing::parse(url_, maximumFileBytes, maximumElements);
    if (!parsed) return std::unexpected(WorkspaceProjectPersistenceError::corruptCatalog(parsed.error().message));
    auto envelope = json::decode<WorkspaceProjectCatalogEnvelope>(*parsed, json::DateDecoding::internetDateTime);
    if (!envelope) return std::unexpected(WorkspaceProjectPersistenceError::corruptCatalog(envelope.error().message()));
    // Compared after decoding, so a file whose envelope does not decode is reported as corrupt,
    // whatever version it names.
    if (envelope->schemaVersion != WorkspaceProjectCatalogEnvelope::currentSchemaVersion) {
        return std::unexpected(WorkspaceProjectPersistenceError::unsupportedSchemaVersion(envelope->schemaVersion));
    }
    return std::optional<WorkspaceProjectCatalog>(std::move(envelope->catalog));
}

std::expected<void, WorkspaceProjectPersistenceError> JSONWorkspaceProjectCatalogStore::save(
    const WorkspaceProjectCatalog& catalog) const {
    // A folder that cannot be made ends the save before the existing catalog is touched.
    if (auto made = PlatformFiles::createFolder(url_.parent_path()); !made) {
        return std::unexpected(WorkspaceProjectPersistenceError::writeFailed(made.error().description));
    }
    const auto bytes = json::serialize(json::encode(WorkspaceProjectCatalogEnvelope{
                                           WorkspaceProjectCatalogEnvelope::currentSchemaVersion, catalog}),
                                       {.pretty = true, .escapeSlashes = true});
    if (auto written = PlatformAtomicReplace::write(bytes, url_); !written) {
        return std::unexpected(WorkspaceProjectPersistenceError::writeFailed(written.error().description));
    }
    return {};
}

}  // namespace dovede
