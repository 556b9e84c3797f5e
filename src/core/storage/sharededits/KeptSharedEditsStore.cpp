#include "core/storage/sharededits/KeptSharedEditsStore.hpp"

#include <chrono>
#include <cstdio>

#include "core/json/Iso8601.hpp"
#include "core/json/FileParsing.hpp"
#include "core/json/JsonCoding.hpp"
#include "core/json/JsonWriter.hpp"
#include "core/storage/sharededits/KeptSharedEditsJson.hpp"
#include "core/support/files/PlatformFiles.hpp"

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
    // Parsed as it is read: the text is never held beside the parsed value.
    auto parsed = json::FileParsing::parse(url, KeptSharedEditsStore::maximumFileBytes,
                                           KeptSharedEditsStore::maximumElements);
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
    auto handBacks = parsed->find("handBacks");
    const bool handBacksWhole = handBacks == parsed->end() ||
                                (handBacks->is_array() && handBacks->size() == content->handBacks.size());
    const bool whole = records.size() == content->records.size() && handBacksWhole;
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
