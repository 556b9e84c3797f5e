#include "core/stores/worldmodel/WorldModelExportStateStore.hpp"

#include "core/json/JsonCoding.hpp"
#include "core/json/JsonWriter.hpp"
#include "core/models/worldmodel/WorldModelExportStateJson.hpp"
#include "core/support/files/PlatformFileRead.hpp"
#include "core/support/files/PlatformFiles.hpp"
#include "core/support/types/JsonNesting.hpp"

namespace dovede {

namespace {

WorldModelExportState resetWith(std::string error) {
    WorldModelExportState state;
    state.lastError = std::move(error);
    return state;
}

}  // namespace

WorldModelExportState WorldModelExportStateStore::load() const {
    if (!PlatformFiles::exists(url)) return {};
    auto bytes = PlatformFileRead::readAll(url, maximumFileBytes);
    if (!bytes) return resetWith(bytes.error().description);
    // Counted before anything is parsed: a state past it holds more than a retry list within
    // its bound and the other fields can, whatever it holds.
    if (JsonNesting::extent(*bytes).elements > maximumElements) {
        return resetWith("The data export state could not be read: it holds more than a retry list of " +
                         std::to_string(maximumPendingRetries) + " events and the other fields can.");
    }
    auto decoded = json::decodeText<WorldModelExportState>(*bytes);
    if (!decoded) return resetWith("The data export state could not be read: " + decoded.error().message());
    if (decoded->pendingRetrySourceEventIDs.size() > maximumPendingRetries) {
        return resetWith("The data export state could not be read: its retry list holds more than " +
                         std::to_string(maximumPendingRetries) + " events.");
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
