#include "core/storage/inspector/KeptInspectorDraftsStore.hpp"

#include <nlohmann/json.hpp>

#include "core/json/FileParsing.hpp"
#include "core/json/JsonCoding.hpp"
#include "core/json/JsonWriter.hpp"
#include "core/models/assumptions/DraftAssumption.hpp"
#include "core/models/workspace/TextFieldLimits.hpp"
#include "core/models/workspace/WorkItemTextLimits.hpp"
#include "core/projections/inspector/TaskTextBounds.hpp"
#include "core/storage/inspector/KeptInspectorDraftsJson.hpp"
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

// What the editors hold, in their own measures: a title's characters, a summary's bytes.
enum class Measure { scalars, bytes };
struct Bound {
    Measure measure;
    std::size_t maximum;
};
constexpr Bound titleBound{Measure::scalars, static_cast<std::size_t>(WorkItemTextLimits::maximumTitleScalars)};
constexpr Bound summaryBound{Measure::bytes, static_cast<std::size_t>(WorkItemTextLimits::maximumSummaryBytes)};
// The short texts (a blocker's who and what, an assumption's sentence and leader) are held
// to the short texts' bound of the field table.
constexpr Bound shortTextBound{Measure::scalars, static_cast<std::size_t>(TextFieldLimits::shortTextScalars)};
// A row's refusal is a sentence the store said, held to the bound it is kept with.
constexpr Bound refusalBound{Measure::scalars, DraftAssumption::maximumRefusalScalars};

// The text under `key` cut to `bound` where it lies, its room given back, so that the value
// decoded from it is never longer than an editor holds.
void cut(json::Json& holder, const char* key, Bound bound) {
    if (!holder.is_object()) return;
    const auto found = holder.find(key);
    if (found == holder.end() || !found->is_string()) return;
    auto& text = found->get_ref<std::string&>();
    const std::size_t kept = bound.measure == Measure::bytes ? TaskTextBounds::keptUTF8Bytes(text, bound.maximum)
                                                             : TaskTextBounds::keptUTF8Scalars(text, bound.maximum);
    if (kept == text.size()) return;
    text.resize(kept);
    text.shrink_to_fit();
}

template <typename Each>
void forEachElement(json::Json& holder, const char* key, Each each) {
    if (!holder.is_object()) return;
    const auto found = holder.find(key);
    if (found == holder.end() || !found->is_array()) return;
    for (auto& element : *found) each(element);
}

void cutRows(json::Json& holder, const char* key) {
    forEachElement(holder, key, [](json::Json& row) {
        cut(row, "title", shortTextBound);
        cut(row, "bossName", shortTextBound);
        cut(row, "refusal", refusalBound);
    });
}

// A file written by hand (or by anything else) may hold texts past what the editors take;
// they come back cut to it, whole characters kept.
void cutToEditorBounds(json::Json& document) {
    forEachElement(document, "composers", [](json::Json& composer) {
        cut(composer, "title", titleBound);
        cut(composer, "summary", summaryBound);
        cut(composer, "blockerWho", shortTextBound);
        cut(composer, "blockerWhat", shortTextBound);
        cutRows(composer, "draftAssumptions");
    });
    forEachElement(document, "assumptionRows", [](json::Json& task) { cutRows(task, "rows"); });
    forEachElement(document, "refusedBlockerWhos", [](json::Json& entry) { cut(entry, "who", shortTextBound); });
    forEachElement(document, "blockerWhosAwaitingWhat", [](json::Json& entry) { cut(entry, "who", shortTextBound); });
}

Reading read(const std::filesystem::path& url) {
    if (!PlatformFiles::exists(url)) return {};
    // Only a file is ever moved aside; a folder in its place just makes writes fail.
    std::error_code ignored;
    if (std::filesystem::is_directory(url, ignored)) return {};
    // Parsed as it is read, the size the file claims checked first: the text is never held
    // beside the value.
    auto parsed = json::FileParsing::parse(url, KeptInspectorDraftsStore::maximumFileBytes,
                                           KeptInspectorDraftsStore::maximumElements);
    if (!parsed || !parsed->is_object()) return {Readability::incomplete, {}};
    cutToEditorBounds(*parsed);
    auto drafts = json::decode<KeptInspectorDrafts>(*parsed);
    if (!drafts) return {Readability::incomplete, {}};
    // Every entry written is one of the maps' keys, so a file that reads whole gives back
    // as many as it lists.
    const bool whole = arraySize(*parsed, "assumptionRows") == drafts->assumptionRows.size() &&
                       arraySize(*parsed, "composers") == drafts->composers.size() &&
                       arraySize(*parsed, "refusedBlockerWhos") == drafts->refusedBlockerWhos.size() &&
                       arraySize(*parsed, "blockerWhosAwaitingWhat") == drafts->blockerWhosAwaitingWhat.size();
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
    if (drafts.assumptionRows.empty() && drafts.composers.empty() && drafts.refusedBlockerWhos.empty() &&
        drafts.blockerWhosAwaitingWhat.empty()) {
        if (!PlatformFiles::exists(url_)) return {};
        return PlatformFiles::removeFile(url_);
    }
    if (auto made = PlatformFiles::createFolder(url_.parent_path()); !made) return std::unexpected(made.error());
    const auto bytes = json::serialize(json::encode(drafts), {.pretty = false, .escapeSlashes = true});
    return PlatformFiles::writeAtomically(bytes, url_);
}

}  // namespace dovede
