#include "core/storage/sharededits/KeptSharedEditsStore.hpp"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <unordered_set>

#include "core/json/ArrayDecoding.hpp"
#include "core/json/Iso8601.hpp"
#include "core/json/JsonCoding.hpp"
#include "core/json/JsonWriter.hpp"
#include "core/models/sync/SharedEditDraftJson.hpp"
#include "core/models/sync/SharedEditHandBackJson.hpp"
#include "core/storage/sharededits/KeptSharedEditsJson.hpp"
#include "core/support/files/PlatformFileRead.hpp"
#include "core/support/files/PlatformFiles.hpp"
#include "core/support/types/JsonNesting.hpp"
#include "core/support/types/JsonNumberLength.hpp"

namespace dovede {

namespace {

// How a file on disk reads.
enum class Readability { missing, complete, incomplete };

struct Inspection {
    Readability readability = Readability::missing;
    std::optional<KeptSharedEdits> content;
};

// Whether the content is wanted, or only whether the file reads whole (before a rewrite):
// then each element is decoded and let go.
enum class Keeping { content, readabilityOnly };

const Inspection notJSON{Readability::incomplete, std::nullopt};

// The checks every element of a document that reads whole passes: two owed writes of one
// command cannot both be sent, so a file holding them is not what this program wrote, and
// is kept as it is rather than rewritten with one of them.
struct Tally {
    bool whole = true;
    std::unordered_set<std::string> commands;
    void owed(const OwedSharedWrite& write) { whole = commands.insert(write.command.id().rawValue).second && whole; }
};

// The document read whole by the parser: a file of a shape the element road leaves to it
// (a key twice, a byte order mark), read as it always was.
Inspection inspectWhole(std::string_view text, Keeping keeping) {
    auto parsed = json::parse(text, KeptSharedEditsStore::maximumElements(text.size()));
    if (!parsed || !parsed->is_object()) return notJSON;
    // The version is tested before the rest of the document is looked at.
    auto version = parsed->find("schemaVersion");
    if (version == parsed->end() || !version->is_number_integer() ||
        version->get<std::int64_t>() != KeptSharedEdits::currentSchemaVersion) {
        return notJSON;
    }
    auto content = json::decode<KeptSharedEdits>(*parsed);
    if (!content) return notJSON;
    const auto& records = parsed->at("records");
    const auto readWhole = [&](const char* key, std::size_t read) {
        auto found = parsed->find(key);
        return found == parsed->end() || (found->is_array() && found->size() == read);
    };
    Tally tally;
    for (const auto& owed : content->owedWrites) tally.owed(owed);
    const bool whole = records.size() == content->records.size() && readWhole("handBacks", content->handBacks.size()) &&
                       readWhole("owedWrites", content->owedWrites.size()) && tally.whole;
    const Readability readability = whole ? Readability::complete : Readability::incomplete;
    if (keeping == Keeping::readabilityOnly) return {readability, std::nullopt};
    return {readability, std::move(*content)};
}

// Each element of one kept list parsed alone and decoded; one that does not decode is left
// out (the whole road leaves it out too) and the file is then not whole. False when an
// element is not JSON.
template <typename T, typename Take>
bool readElements(const std::vector<std::string_view>& elements, bool& whole, Take take) {
    for (const auto element : elements) {
        auto parsed = json::parse(element);
        if (!parsed) return false;
        auto decoded = json::decode<T>(*parsed);
        if (!decoded) {
            whole = false;
            continue;
        }
        take(std::move(*decoded));
    }
    return true;
}

// The document's lists read an element at a time: the text is held once, and beside it only
// the decoded content and one element's parsed tree, never a tree of the whole file (which
// takes several times the file's bytes). Reads what the whole road reads, member by member;
// nothing when the document is of a shape left to that road.
std::optional<Inspection> inspectByElement(std::string_view text, Keeping keeping) {
    const auto members = json::topLevelObjectMembers(text);
    if (!members) return std::nullopt;
    std::unordered_map<std::string, std::string_view> values;
    for (const auto& member : *members) {
        auto key = json::parse(member.key);
        if (!key || !key->is_string()) return notJSON;
        // A key twice is read as the parser reads it.
        if (!values.emplace(key->get<std::string>(), member.value).second) return std::nullopt;
    }
    // The version is tested before the rest of the document is looked at.
    const auto version = values.find("schemaVersion");
    if (version == values.end()) return notJSON;
    {
        auto parsed = json::parse(version->second);
        if (!parsed || !parsed->is_number_integer() ||
            parsed->get<std::int64_t>() != KeptSharedEdits::currentSchemaVersion) {
            return notJSON;
        }
    }
    if (!values.contains("records")) return notJSON;
    KeptSharedEdits content;
    Tally tally;
    bool whole = true;
    for (const auto& [key, value] : values) {
        if (key == "schemaVersion") continue;
        const bool list = key == "records" || key == "handBacks" || key == "owedWrites";
        const auto elements = list ? json::topLevelArrayElements(value) : std::nullopt;
        if (!elements) {
            // Any other member is read for being JSON alone, as the parser reads it; a list
            // that is not an array reads as none (records: the content does not read).
            auto parsed = json::parse(value);
            if (!parsed) return notJSON;
            // An array the splitter did not take apart is left to the whole road.
            if (list && parsed->is_array()) return std::nullopt;
            if (key == "records") return notJSON;
            if (list) whole = false;
            continue;
        }
        bool read = true;
        // Each list takes its final size at once: grown by doubling, its old and new blocks
        // would both be held while it is copied.
        if (keeping == Keeping::content) {
            if (key == "records") content.records.reserve(elements->size());
            if (key == "handBacks") content.handBacks.reserve(elements->size());
            if (key == "owedWrites") content.owedWrites.reserve(elements->size());
        }
        if (key == "records") {
            read = readElements<SharedEditDraft>(*elements, whole, [&](SharedEditDraft draft) {
                if (keeping == Keeping::content) content.records.push_back(std::move(draft));
            });
        } else if (key == "handBacks") {
            read = readElements<SharedEditHandBack>(*elements, whole, [&](SharedEditHandBack handBack) {
                if (keeping == Keeping::content) content.handBacks.push_back(std::move(handBack));
            });
        } else {
            read = readElements<OwedSharedWrite>(*elements, whole, [&](OwedSharedWrite owed) {
                tally.owed(owed);
                if (keeping == Keeping::content) content.owedWrites.push_back(std::move(owed));
            });
        }
        if (!read) return notJSON;
    }
    whole = whole && tally.whole;
    return Inspection{whole ? Readability::complete : Readability::incomplete,
                      keeping == Keeping::content ? std::optional(std::move(content)) : std::nullopt};
}

Inspection inspect(const std::filesystem::path& url, Keeping keeping = Keeping::content) {
    if (!PlatformFiles::exists(url)) return {};
    // Only a file is ever moved aside; a folder in its place just makes writes fail.
    std::error_code ignored;
    if (std::filesystem::is_directory(url, ignored)) return {Readability::missing, std::nullopt};
    // The text is read once, into a buffer of the size the file claims, under the byte
    // bound, and its bounds counted before anything is built: its depth, its elements (the
    // bound follows the file's size) and its numbers' lengths.
    const auto text = PlatformFileRead::readAll(url, KeptSharedEditsStore::maximumFileBytes);
    if (!text) return notJSON;
    const auto extent = JsonNesting::extent(*text);
    if (extent.depth > JsonNesting::maximumDepth ||
        extent.elements > KeptSharedEditsStore::maximumElements(text->size()) ||
        !JsonNumberLength::isWithinLimit(*text)) {
        return notJSON;
    }
    if (auto read = inspectByElement(*text, keeping)) return std::move(*read);
    return inspectWhole(*text, keeping);
}

// "20260522T120000Z": the time in a form that sorts and is safe in a file name.
std::string compactTimestamp(Instant at) {
    std::string stamp;
    for (char c : iso8601::format(at)) {
        if (c != '-' && c != ':') stamp += c;
    }
    return stamp;
}

// The content as `json::serialize(json::encode(content))` writes it (keys sorted), written
// an element at a time: a tree of the whole content would take several times its text.
std::string serialized(const KeptSharedEdits& content) {
    constexpr json::WriteOptions options{.pretty = false, .escapeSlashes = true};
    std::string out;
    const auto list = [&](std::string_view key, const auto& elements) {
        out += '"';
        out += key;
        out += "\":[";
        for (std::size_t index = 0; index < elements.size(); ++index) {
            if (index > 0) out += ',';
            json::serializeAppending(out, json::encode(elements[index]), options);
        }
        out += "],";
    };
    out += '{';
    list("handBacks", content.handBacks);
    // Written only when there are any, so a file without them reads as before.
    if (!content.owedWrites.empty()) list("owedWrites", content.owedWrites);
    list("records", content.records);
    out += "\"schemaVersion\":";
    out += std::to_string(content.schemaVersion);
    out += '}';
    return out;
}

}  // namespace

KeptSharedEditsStore::KeptSharedEditsStore(std::filesystem::path url, Clock clock)
    : url_(std::move(url)), clock_(std::move(clock)) {
    if (!clock_) {
        clock_ = [] {
            auto since = std::chrono::system_clock::now().time_since_epoch();
            return Instant::fromUnixMicroseconds(std::chrono::duration_cast<std::chrono::microseconds>(since).count());
        };
    }
}

std::optional<KeptSharedEdits> KeptSharedEditsStore::load() const { return inspect(url_).content; }

std::expected<KeptSharedEditsStore::Report, PlatformFileError> KeptSharedEditsStore::setAsideIfUnreadable() const {
    if (inspect(url_, Keeping::readabilityOnly).readability != Readability::incomplete) return Report{};

    const std::string stem = url_.stem().string() + ".unreadable-" + compactTimestamp(clock_());
    auto aside = url_.parent_path() / (stem + ".json");
    for (int counter = 2; PlatformFiles::exists(aside); ++counter) {
        aside = url_.parent_path() / (stem + "-" + std::to_string(counter) + ".json");
    }
    if (std::rename(url_.c_str(), aside.c_str()) != 0) {
        return std::unexpected(PlatformFileError::fromErrno(errno, "move aside", url_.string()));
    }
    return Report{"Some unsent shared edits could not be read. They were kept in \u201c" + aside.filename().string() +
                  "\u201d in the account folder."};
}

std::expected<KeptSharedEditsStore::Report, PlatformFileError> KeptSharedEditsStore::save(
    const KeptSharedEdits& content) const {
    if (auto made = PlatformFiles::createFolder(url_.parent_path()); !made) return std::unexpected(made.error());
    auto report = setAsideIfUnreadable();
    if (!report) return report;
    const auto bytes = serialized(content);
    // Never a file the reader would refuse: the previous one stays instead.
    if (!isReadable(bytes.size(), JsonNesting::extent(bytes).elements)) {
        return std::unexpected(PlatformFileError::refused(EFBIG, "write", url_.string(),
                                                          "it holds more than Dovede reads back at the next start"));
    }
    if (auto written = PlatformFiles::writeAtomically(bytes, url_); !written) return std::unexpected(written.error());
    return report;
}

KeptSharedEditsStore::Report KeptSharedEditsStore::clear() const {
    auto report = setAsideIfUnreadable();
    if (!report) return Report{};  // cannot be moved aside: then it is not removed either
    if (!report->setAsideNotice) (void)PlatformFiles::removeFile(url_);
    return *report;
}

}  // namespace dovede
