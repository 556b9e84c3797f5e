#include "core/stores/worldmodel/WorldModelExportStateStore.hpp"

#include "core/json/FileParsing.hpp"
#include "core/json/JsonCoding.hpp"
#include "core/json/JsonWriter.hpp"
#include "core/models/worldmodel/WorldModelExportStateJson.hpp"
#include "core/support/files/PlatformFiles.hpp"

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
    // Parsed as it is read, the text never held beside the parsed value, and stopped once
    // past the elements a retry list within its bound and the other fields can hold.
    auto parsed = json::FileParsing::parse(url, maximumFileBytes, maximumElements);
    if (!parsed) {
        switch (parsed.error().kind) {
            case json::FileParsing::Failure::Kind::unreadable: return resetWith(std::move(parsed.error().message));
            case json::FileParsing::Failure::Kind::tooManyElements:
                return resetWith("The data export state could not be read: it holds more than a retry list of " +
                                 std::to_string(maximumPendingRetries) + " events and the other fields can.");
            case json::FileParsing::Failure::Kind::notJSON: break;
        }
        return resetWith("The data export state could not be read: " + parsed.error().message);
    }
    auto decoded = json::decode<WorldModelExportState>(*parsed);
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
