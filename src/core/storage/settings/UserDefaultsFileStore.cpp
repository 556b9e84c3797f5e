#include "core/storage/settings/UserDefaultsFileStore.hpp"

#include <nlohmann/json.hpp>

#include "core/json/FileParsing.hpp"
#include "core/json/JsonCoding.hpp"
#include "core/json/JsonWriter.hpp"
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

// The document of a parsed file, taking its texts over rather than copying them.
std::expected<UserDefaultsDocument, std::string> documentOf(nlohmann::json& parsed) {
    if (!parsed.is_object()) return std::unexpected(std::string("The settings are not a JSON object."));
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
