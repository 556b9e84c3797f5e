#include "core/stores/worldmodel/WorldModelExportStateStore.hpp"

#include "core/json/JsonCoding.hpp"
#include "core/json/JsonWriter.hpp"
#include "core/models/worldmodel/WorldModelExportStateJson.hpp"
#include "core/support/files/PlatformFiles.hpp"

namespace dovede {

WorldModelExportState WorldModelExportStateStore::load() const {
    if (!PlatformFiles::exists(url)) return {};
    auto bytes = PlatformFiles::readAll(url);
    if (!bytes) {
        WorldModelExportState state;
        state.lastError = bytes.error().description;
        return state;
    }
    auto decoded = json::decodeText<WorldModelExportState>(*bytes);
    if (!decoded) {
        WorldModelExportState state;
        state.lastError = "The data export state could not be read: " + decoded.error().message();
        return state;
    }
    return std::move(*decoded);
}

std::expected<void, std::string> WorldModelExportStateStore::save(const WorldModelExportState& state) const {
    if (auto folder = PlatformFiles::createFolder(url.parent_path()); !folder) {
        return std::unexpected(folder.error().description);
    }
    const std::string bytes = json::serialize(json::encode(state), {.pretty = true});
    if (auto written = PlatformFiles::writeAtomically(bytes, url); !written) {
        return std::unexpected(written.error().description);
    }
    return {};
}

}  // namespace dovede
