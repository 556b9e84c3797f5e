#include "core/storage/inspector/KeptInspectorDraftsStore.hpp"

#include "core/json/JsonCoding.hpp"
#include "core/json/JsonWriter.hpp"
#include "core/storage/inspector/KeptInspectorDraftsJson.hpp"
#include "core/support/files/PlatformFileRead.hpp"
#include "core/support/files/PlatformFiles.hpp"
#include "core/support/files/UnreadableFileAside.hpp"

namespace dovede {

namespace {

enum class Readability { missing, complete, incomplete };

struct Reading {
    Readability readability = Readability::missing;
    KeptInspectorDrafts drafts;
};

std::size_t arraySize(const json::Json& document, const char* key) {
    auto found = document.find(key);
    return found != document.end() && found->is_array() ? found->size() : 0;
}

Reading read(const std::filesystem::path& url) {
    if (!PlatformFiles::exists(url)) return {};
    // Only a file is ever moved aside; a folder in its place just makes writes fail.
    std::error_code ignored;
    if (std::filesystem::is_directory(url, ignored)) return {};
    // The size the file claims is checked before any of it is read.
    auto bytes = PlatformFileRead::readAll(url, KeptInspectorDraftsStore::maximumFileBytes);
    if (!bytes) return {Readability::incomplete, {}};
    auto parsed = json::parse(*bytes, KeptInspectorDraftsStore::maximumElements);
    if (!parsed || !parsed->is_object()) return {Readability::incomplete, {}};
    auto drafts = json::decode<KeptInspectorDrafts>(*parsed);
    if (!drafts) return {Readability::incomplete, {}};
    // Every entry written is one of the maps' keys, so a file that reads whole gives back
    // as many as it lists.
    const bool whole = arraySize(*parsed, "assumptionRows") == drafts->assumptionRows.size() &&
                       arraySize(*parsed, "composers") == drafts->composers.size();
    return {whole ? Readability::complete : Readability::incomplete, std::move(*drafts)};
}

}  // namespace

KeptInspectorDraftsStore::Loaded KeptInspectorDraftsStore::load() const {
    Reading reading = read(url_);
    Loaded loaded{std::move(reading.drafts), std::nullopt};
    if (reading.readability != Readability::incomplete) return loaded;
    // Kept beside itself rather than written over by the next save.
    auto aside = UnreadableFileAside::moveAside(url_);
    if (!aside) {
        loaded.setAsideNotice = "Some unsaved typing could not be read, and its file could not be moved aside: " +
                                aside.error().description;
        loaded.writable = false;
        return loaded;
    }
    loaded.setAsideNotice = "Some unsaved typing could not be read. It was kept in \u201c" + aside->filename().string() +
                            "\u201d in the account folder.";
    return loaded;
}

std::optional<KeptInspectorDrafts> KeptInspectorDraftsStore::inspect() const {
    Reading reading = read(url_);
    if (reading.readability != Readability::complete) return std::nullopt;
    return std::move(reading.drafts);
}

std::expected<void, PlatformFileError> KeptInspectorDraftsStore::save(const KeptInspectorDrafts& drafts) const {
    if (drafts.assumptionRows.empty() && drafts.composers.empty()) {
        if (!PlatformFiles::exists(url_)) return {};
        return PlatformFiles::removeFile(url_);
    }
    if (auto made = PlatformFiles::createFolder(url_.parent_path()); !made) return std::unexpected(made.error());
    const auto bytes = json::serialize(json::encode(drafts), {.pretty = false, .escapeSlashes = true});
    return PlatformFiles::writeAtomically(bytes, url_);
}

}  // namespace dovede
