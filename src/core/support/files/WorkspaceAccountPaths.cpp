#include "core/support/files/WorkspaceAccountPaths.hpp"

#include <cerrno>
#include <cstdlib>
#include <istream>
#include <memory>
#include <set>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>
#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include "core/support/text/EmailAddress.hpp"
#include "core/support/types/JsonNesting.hpp"
#include "core/support/files/PlatformFileStream.hpp"
#include "core/support/files/JsonFileStreamBuffer.hpp"
#include "core/support/files/PlatformFiles.hpp"
#include "core/support/identity/Sha256.hpp"
#include "core/support/text/Text.hpp"

namespace dovede::WorkspaceAccountPaths {

namespace {

constexpr std::string_view applicationFolderName = "Dovede";
constexpr std::string_view accountsFolderName = "Accounts";
constexpr std::size_t readablePartLimit = 64;
constexpr std::size_t digestDigits = 32;

bool isAlphanumeric(UChar32 scalar) {
    switch (u_charType(scalar)) {
        case U_UPPERCASE_LETTER:
        case U_LOWERCASE_LETTER:
        case U_TITLECASE_LETTER:
        case U_MODIFIER_LETTER:
        case U_OTHER_LETTER:
        case U_NON_SPACING_MARK:
        case U_ENCLOSING_MARK:
        case U_COMBINING_SPACING_MARK:
        case U_DECIMAL_DIGIT_NUMBER:
        case U_LETTER_NUMBER:
        case U_OTHER_NUMBER: return true;
        default: return false;
    }
}

// The first `limit` user-perceived characters of the text.
std::string prefixOfCharacters(const std::string& text, std::size_t limit) {
    if (text::graphemeCount(text) <= limit) return text;
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(text);
    std::unique_ptr<icu::BreakIterator> breaks(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status) || !breaks) return text;
    breaks->setText(unicode);
    std::int32_t end = breaks->first();
    for (std::size_t count = 0; count < limit; ++count) {
        std::int32_t next = breaks->next();
        if (next == icu::BreakIterator::DONE) break;
        end = next;
    }
    std::string prefix;
    unicode.tempSubString(0, end).toUTF8String(prefix);
    return prefix;
}

// The user's data folder, created when it is missing.
std::expected<std::filesystem::path, PlatformFileError> userDataFolder() {
    std::filesystem::path folder;
    if (const char* configured = std::getenv("XDG_DATA_HOME"); configured && *configured == '/') {
        folder = configured;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        folder = std::filesystem::path(home) / ".local" / "share";
    } else {
        return std::unexpected(PlatformFileError{ENOENT, "The user's data folder could not be found."});
    }
    if (auto created = PlatformFiles::createFolder(folder); !created) return std::unexpected(created.error());
    return folder;
}

// The older rule's folder name of an address already normalised: each letter, mark or
// digit in lower case, every run of other characters one hyphen between them,
// "unknown-account" when nothing is left. Made in one pass into the name itself; once
// it is longer than `limit` bytes it is returned as it stands, cut, since it can no longer
// be a name of that length.
std::string legacyNameOfNormalized(std::string_view normalized, std::size_t limit) {
    std::string name;
    bool hyphenOwed = false;
    std::int32_t offset = 0;
    const auto length = static_cast<std::int32_t>(normalized.size());
    while (offset < length && name.size() <= limit) {
        UChar32 scalar = 0;
        U8_NEXT(reinterpret_cast<const std::uint8_t*>(normalized.data()), offset, length, scalar);
        if (scalar >= 0 && isAlphanumeric(scalar)) {
            if (hyphenOwed && !name.empty()) name += '-';
            hyphenOwed = false;
            std::string piece;
            icu::UnicodeString(scalar).toUTF8String(piece);
            name += text::lowercased(piece);
        } else {
            hyphenOwed = true;
        }
    }
    return name.empty() ? std::string("unknown-account") : name;
}

// Collects, from the strings and keys of one JSON text as the parser meets them, the
// addresses whose readable name is the folder's. Nothing of the document is built: reading
// a file costs its text and the longest string in it, whatever the file holds. It stops
// once a second address is found, which already settles that the folder is not provably
// one address's.
class AddressCollector : public nlohmann::json_sax<nlohmann::json> {
public:
    AddressCollector(const std::string& readableName, std::set<std::string>& found)
        : readableName_(readableName), found_(found) {}

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t& value) override { return consider(value); }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return enter(); }
    bool key(string_t& value) override { return consider(value); }
    bool end_object() override { return leave(); }
    bool start_array(std::size_t) override { return enter(); }
    bool end_array() override { return leave(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        failed_ = true;
        return false;
    }

    // Whether the text was not JSON.
    bool failed() const { return failed_; }

private:
    // As deep as any reader of the files takes, so a file refused there is refused here.
    bool enter() {
        if (++depth_ <= JsonNesting::maximumDepth) return true;
        failed_ = true;
        return false;
    }
    bool leave() {
        --depth_;
        return true;
    }

    // `text` is the parser's own buffer, which it no longer needs once this returns.
    bool consider(std::string& text) {
        if (text.find('@') == std::string::npos) return true;
        // Normalised in the parser's buffer taken over (a copy only when the text is not
        // plain ASCII); its readable name is made only as far as it can still be the
        // folder's, so a long string costs nothing more.
        std::string normalized = std::move(text);
        EmailAddress::normalize(normalized);
        if (legacyNameOfNormalized(normalized, readableName_.size()) == readableName_) {
            found_.insert(std::move(normalized));
        }
        return found_.size() <= 1;
    }

    const std::string& readableName_;
    std::set<std::string>& found_;
    std::size_t depth_ = 0;
    bool failed_ = false;
};

bool isHidden(const std::filesystem::path& path) {
    const std::string name = path.filename().string();
    return !name.empty() && name.front() == '.';
}

}  // namespace

std::string normalizedAddress(std::string_view email) { return EmailAddress::normalized(email); }

std::string legacyAccountDirectoryName(std::string_view forEmail) {
    return legacyNameOfNormalized(normalizedAddress(forEmail), std::string::npos);
}

std::string accountDirectoryName(std::string_view forEmail) {
    const std::string normalized = normalizedAddress(forEmail);
    std::string readable = prefixOfCharacters(legacyAccountDirectoryName(normalized), readablePartLimit);
    while (!readable.empty() && readable.back() == '-') readable.pop_back();
    return readable + "_" + sha256::hexDigest(normalized).substr(0, digestDigits);
}

bool legacyDirectory(const std::filesystem::path& folder, std::string_view belongsTo) {
    const std::string address = normalizedAddress(belongsTo);
    const std::string readableName = legacyAccountDirectoryName(address);
    std::set<std::string> found;

    std::error_code error;
    std::filesystem::recursive_directory_iterator walk(folder, std::filesystem::directory_options::none, error);
    if (error) return false;
    const std::filesystem::recursive_directory_iterator end;
    while (walk != end) {
        const std::filesystem::directory_entry& entry = *walk;
        const std::filesystem::path path = entry.path();
        std::error_code kindError;
        const auto status = entry.symlink_status(kindError);
        const bool isFolder = !kindError && std::filesystem::is_directory(status);
        if (isHidden(path) || (isFolder && path.filename() == "attachments")) {
            if (isFolder) walk.disable_recursion_pending();
        } else if (!isFolder && path.extension() == ".json") {
            if (!kindError && std::filesystem::is_symlink(status)) return false;
            // Parsed as it is read, so the file's text is never held whole.
            auto stream = PlatformFileStream::open(path);
            if (!stream) return false;
            JsonFileStreamBuffer contents(*stream);
            std::istream input(&contents);
            AddressCollector collector(readableName, found);
            nlohmann::json::sax_parse(input, &collector);
            if (collector.failed() || contents.failure()) return false;
            if (found.size() > 1) return false;
        }
        walk.increment(error);
        if (error) return false;
    }
    return found.size() == 1 && *found.begin() == address;
}

WorkspaceRuntimePaths forAccount(std::string_view email, const std::filesystem::path& accountsDirectory) {
    const std::string normalized = normalizedAddress(email);
    const std::filesystem::path accountFolder = accountsDirectory / accountDirectoryName(normalized);
    if (!PlatformFiles::exists(accountFolder)) {
        if (!normalized.empty()) {
            const std::filesystem::path legacyFolder = accountsDirectory / legacyAccountDirectoryName(normalized);
            if (PlatformFiles::exists(legacyFolder) && legacyDirectory(legacyFolder, normalized)) {
                std::error_code ignored;
                std::filesystem::rename(legacyFolder, accountFolder, ignored);
            }
        }
        (void)PlatformFiles::createFolder(accountFolder);
    }
    return WorkspaceRuntimePaths(accountFolder);
}

std::expected<WorkspaceRuntimePaths, PlatformFileError> live() {
    auto folder = userDataFolder();
    if (!folder) return std::unexpected(folder.error());
    return WorkspaceRuntimePaths(*folder / applicationFolderName);
}

std::expected<WorkspaceRuntimePaths, PlatformFileError> live(std::string_view forEmail) {
    const std::string normalized = normalizedAddress(forEmail);
    if (normalized == primaryContentEmail) return live();
    auto folder = userDataFolder();
    if (!folder) return std::unexpected(folder.error());
    return forAccount(normalized, *folder / applicationFolderName / accountsFolderName);
}

}  // namespace dovede::WorkspaceAccountPaths
