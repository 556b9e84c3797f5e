#include "core/storage/settings/UserDefaultsFileStore.hpp"

#include <nlohmann/json.hpp>

#include <string_view>
#include <utility>
#include <vector>

#include "core/json/FileParsing.hpp"
#include "core/json/JsonCoding.hpp"
#include "core/json/JsonWriter.hpp"
#include "core/json/TapeParser.hpp"
#include "core/json/TapeValue.hpp"
#include "core/support/files/OwnFileLink.hpp"
#include "core/support/files/PlatformFileError.hpp"
#include "core/support/files/PlatformFiles.hpp"
#include "core/support/files/UnreadableFileAside.hpp"

namespace dovede {

namespace {

bool isFolder(const std::filesystem::path& path) {
    std::error_code ignored;
    return std::filesystem::is_directory(std::filesystem::symlink_status(path, ignored));
}

constexpr std::string_view notAnObject = "The settings are not a JSON object.";

// The document of a parsed file, taking its texts over rather than copying them.
std::expected<UserDefaultsDocument, std::string> documentOf(nlohmann::json& parsed) {
    if (!parsed.is_object()) return std::unexpected(std::string(notAnObject));
    UserDefaultsDocument document;
    for (auto it = parsed.begin(); it != parsed.end(); ++it) {
        nlohmann::json& value = it.value();
        if (value.is_string()) {
            document.values.emplace(it.key(), std::move(value.get_ref<std::string&>()));
        } else if (value.is_boolean()) {
            document.values.emplace(it.key(), value.get<bool>());
        } else {
            document.values.emplace(it.key(), UserDefaultsDocument::OtherValue{json::canonical(value)});
        }
    }
    return document;
}

// A value of the file's own JSON, built from the tape as nlohmann's parser builds it (a
// repeated key keeps its last value), so that its canonical text is the one the other road
// writes.
nlohmann::json jsonOf(const json::TapeValue& value) {
    if (value.isNull()) return nullptr;
    if (value.isBoolean()) return value.boolean();
    if (value.isString()) return std::string(value.string());
    if (value.isUnsignedInteger()) return value.unsignedInteger();
    if (value.isSignedInteger()) return value.signedInteger();
    if (value.isFloat()) return value.floating();
    if (value.isArray()) {
        nlohmann::json array = nlohmann::json::array();
        for (const json::TapeValue element : value.elements()) array.push_back(jsonOf(element));
        return array;
    }
    nlohmann::json object = nlohmann::json::object();
    value.forEachMember([&](std::string_view key, const json::TapeValue& member) { object[std::string(key)] = jsonOf(member); });
    return object;
}

// The fewest bytes the value's canonical text takes: its strings and keys quoted and
// unescaped, a byte for any other value and each separator. Reserved before the text is
// written, so a value holding one long string is written without the steps of a growing
// buffer beside it.
std::size_t canonicalBytesAtLeast(const nlohmann::json& value) {
    if (value.is_string()) return value.get_ref<const std::string&>().size() + 2;
    if (value.is_array()) {
        std::size_t bytes = 1 + value.size();
        for (const auto& element : value) bytes += canonicalBytesAtLeast(element);
        return bytes;
    }
    if (value.is_object()) {
        std::size_t bytes = 1 + value.size();
        for (auto it = value.begin(); it != value.end(); ++it) bytes += it.key().size() + 3 + canonicalBytesAtLeast(it.value());
        return bytes;
    }
    return 1;
}

// The settings read on the tape, the values this program does not read still as JSON: their
// canonical text is written once the tape is handed back, so a long string among them is
// never held by the tape, the value and its text at once. Nothing when the tape leaves the
// file to nlohmann's road.
struct GatheredOnTape {
    UserDefaultsDocument document;
    std::vector<std::pair<std::string, nlohmann::json>> others;
};

std::expected<std::optional<GatheredOnTape>, std::string> gatherOnTape(const std::filesystem::path& file) {
    json::TapeParser parser = json::FileParsing::fileTapeParser();
    auto root = json::FileParsing::parseOnTape(file, UserDefaultsFileStore::maximumFileBytes,
                                               UserDefaultsFileStore::maximumElements, parser);
    if (!root) return std::unexpected(std::move(root.error().message));
    if (!*root) return std::optional<GatheredOnTape>();
    if (!(*root)->isObject()) return std::unexpected(std::string(notAnObject));
    GatheredOnTape gathered;
    json::value::forEachMember(**root, [&](std::string_view key, const json::TapeValue& value) {
        if (value.isString()) {
            gathered.document.values.emplace(key, std::string(value.string()));
        } else if (value.isBoolean()) {
            gathered.document.values.emplace(key, value.boolean());
        } else {
            gathered.others.emplace_back(key, jsonOf(value));
        }
    });
    return gathered;
}

}  // namespace

std::expected<UserDefaultsDocument, std::string> UserDefaultsFileStore::decode(std::string_view bytes) {
    auto parsed = json::parse(bytes);
    if (!parsed) return std::unexpected(parsed.error().message());
    return documentOf(*parsed);
}

std::string UserDefaultsFileStore::encode(const UserDefaultsDocument& document) {
    nlohmann::json object = nlohmann::json::object();
    for (const auto& [key, value] : document.values) {
        if (const auto* text = std::get_if<std::string>(&value)) {
            object[key] = *text;
        } else if (const auto* flag = std::get_if<bool>(&value)) {
            object[key] = *flag;
        } else {
            // Read from the file by `decode`, so it parses; a value that no longer does is
            // left out rather than written as something else.
            auto other = json::parse(std::get<UserDefaultsDocument::OtherValue>(value).json);
            if (other) object[key] = std::move(*other);
        }
    }
    return json::serialize(object, {.pretty = true});
}

std::string UserDefaultsFileStore::resetNotice(const std::filesystem::path& setAside) {
    return "Your settings could not be read, so Dovede started with the default ones. The old file was kept as “" +
           setAside.string() + "”.";
}

std::string UserDefaultsFileStore::untrustedWayNotice(const std::filesystem::path& file) {
    return "Dovede started with the default settings and will not save them: the way to “" + file.string() +
           "” goes through a link into a folder that other accounts can change.";
}

std::filesystem::path UserDefaultsFileStore::file() const { return OwnFileLink::target(url_).value_or(url_); }

std::expected<UserDefaultsDocument, std::string> UserDefaultsFileStore::read() const {
    // On the tape, the text is read into one buffer of its size and handed back before the
    // settings are built, and no string is held in buffers that grow by doubling.
    auto gathered = gatherOnTape(file());
    if (!gathered) return std::unexpected(std::move(gathered.error()));
    if (*gathered) {
        UserDefaultsDocument document = std::move((*gathered)->document);
        for (auto& [key, value] : (*gathered)->others) {
            std::string text;
            text.reserve(canonicalBytesAtLeast(value));
            json::serializeAppending(text, value);
            value = nullptr;
            document.values.emplace(std::move(key), UserDefaultsDocument::OtherValue{std::move(text)});
        }
        return document;
    }
    // Parsed as it is read: the text is never held beside the parsed value.
    auto parsed = json::FileParsing::parse(file(), maximumFileBytes, maximumElements);
    if (!parsed) return std::unexpected(std::move(parsed.error().message));
    return documentOf(*parsed);
}

std::expected<std::optional<std::filesystem::path>, std::string> UserDefaultsFileStore::setAsideIfUnreadable() const {
    if (!PlatformFiles::exists(url_) || isFolder(url_)) return std::nullopt;
    if (read()) return std::nullopt;
    if (const auto linked = OwnFileLink::target(url_)) {
        // The user's own file, on a way only they could have laid: a copy is kept in this
        // program's folder and the file mended where it is, so the link stays in use.
        auto copy = UnreadableFileAside::copyAside(*linked, url_);
        if (!copy) return std::unexpected(copy.error().description);
        if (auto mended = PlatformFiles::writeAtomically(encode({}), *linked); !mended) {
            // Not kept twice: the next try copies it again.
            std::error_code ignored;
            std::filesystem::remove(*copy, ignored);
            return std::unexpected(mended.error().description);
        }
        return *copy;
    }
    // A plain file, or a link not followed: the link itself, never what it leads to.
    auto aside = UnreadableFileAside::moveAside(url_);
    if (!aside) return std::unexpected(aside.error().description);
    return *aside;
}

UserDefaultsFileStore::Loaded UserDefaultsFileStore::load() const {
    // Settings another account could have put in place are not the user's: nothing is read
    // through that way, moved or written there.
    if (!OwnFileLink::wayMayBeTaken(url_)) return Loaded{{}, std::nullopt, untrustedWayNotice(url_)};
    if (!PlatformFiles::exists(url_) || isFolder(url_)) return {};
    if (auto document = read()) return Loaded{std::move(*document), std::nullopt, std::nullopt};
    auto aside = setAsideIfUnreadable();
    if (!aside) {
        return Loaded{{}, std::nullopt,
                      "Your settings could not be read, so Dovede started with the default ones; they will not be "
                      "saved until the old file can be moved aside. " + aside.error()};
    }
    // The file was mended or removed in the meantime: nothing was moved.
    if (!*aside) return Loaded{read().value_or(UserDefaultsDocument{}), std::nullopt, std::nullopt};
    return Loaded{{}, **aside, resetNotice(**aside)};
}

std::expected<void, std::string> UserDefaultsFileStore::save(const UserDefaultsDocument& document) const {
    if (!OwnFileLink::wayMayBeTaken(url_)) return std::unexpected(untrustedWayNotice(url_));
    if (auto made = PlatformFiles::createFolder(url_.parent_path()); !made) return std::unexpected(made.error().description);
    // Settings that could not be read are still the user's: kept beside the new file,
    // never written over.
    if (auto aside = setAsideIfUnreadable(); !aside) return std::unexpected(aside.error());
    // Through a link to the user's own file, that file is replaced in its own folder and
    // the link stays.
    if (auto written = PlatformFiles::writeAtomically(encode(document), file()); !written) {
        return std::unexpected(written.error().description);
    }
    return {};
}

}  // namespace dovede
