#include "core/storage/sharededits/KeptSharedEditsStore.hpp"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <system_error>
#include <unordered_set>

#include "core/json/Iso8601.hpp"
#include "core/json/FileParsing.hpp"
#include "core/json/JsonCoding.hpp"
#include "core/json/JsonWriter.hpp"
#include "core/storage/sharededits/KeptSharedEditsJson.hpp"
#include "core/support/files/PlatformFiles.hpp"
#include "core/support/types/JsonNesting.hpp"

namespace dovede {

namespace {

// How a file on disk reads.
enum class Readability { missing, complete, incomplete };

struct Inspection {
    Readability readability = Readability::missing;
    std::optional<KeptSharedEdits> content;
};

Inspection inspect(const std::filesystem::path& url) {
    if (!PlatformFiles::exists(url)) return {};
    // Only a file is ever moved aside; a folder in its place just makes writes fail.
    std::error_code ignored;
    if (std::filesystem::is_directory(url, ignored)) return {Readability::missing, std::nullopt};
    // Parsed as it is read: the text is never held beside the parsed value. The element
    // bound follows the size the file has now; the byte bound is counted as it is read.
    const auto size = std::filesystem::file_size(url, ignored);
    const std::uint64_t fileBytes = ignored ? KeptSharedEditsStore::maximumFileBytes : std::uint64_t{size};
    auto parsed = json::FileParsing::parse(url, KeptSharedEditsStore::maximumFileBytes,
                                           KeptSharedEditsStore::maximumElements(fileBytes));
    if (!parsed || !parsed->is_object()) return {Readability::incomplete, std::nullopt};
    // The version is tested before the rest of the document is looked at.
    auto version = parsed->find("schemaVersion");
    if (version == parsed->end() || !version->is_number_integer() ||
        version->get<std::int64_t>() != KeptSharedEdits::currentSchemaVersion) {
        return {Readability::incomplete, std::nullopt};
    }
    auto content = json::decode<KeptSharedEdits>(*parsed);
    if (!content) return {Readability::incomplete, std::nullopt};

    const auto& records = parsed->at("records");
    const auto readWhole = [&](const char* key, std::size_t read) {
        auto found = parsed->find(key);
        return found == parsed->end() || (found->is_array() && found->size() == read);
    };
    // Two owed writes of one command cannot both be sent: the file is not what this program
    // wrote, and is kept as it is rather than rewritten with one of them.
    std::unordered_set<std::string> commands;
    bool distinct = true;
    for (const auto& owed : content->owedWrites) distinct = commands.insert(owed.command.id().rawValue).second && distinct;
    const bool whole = records.size() == content->records.size() && readWhole("handBacks", content->handBacks.size()) &&
                       readWhole("owedWrites", content->owedWrites.size()) && distinct;
    return {whole ? Readability::complete : Readability::incomplete, std::move(*content)};
}

// "20260522T120000Z": the time in a form that sorts and is safe in a file name.
std::string compactTimestamp(Instant at) {
    std::string stamp;
    for (char c : iso8601::format(at)) {
        if (c != '-' && c != ':') stamp += c;
    }
    return stamp;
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
    if (inspect(url_).readability != Readability::incomplete) return Report{};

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
    const auto bytes = json::serialize(json::encode(content), {.pretty = false, .escapeSlashes = true});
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
