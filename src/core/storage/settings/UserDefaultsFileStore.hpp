#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/storage/settings/UserDefaultsDocument.hpp"

namespace dovede {

// The settings file, "user-defaults.json": one JSON object, pretty-printed with sorted
// keys, replaced whole through a private file renamed into place (the user's alone, 0600).
// It is read through the data files' reader: nothing but a regular file (a FIFO or a device
// never blocks the start), at most `maximumFileBytes`. The one link followed is one to a
// regular file of the user's own on a way nobody else could have laid (`OwnFileLink`: a
// settings file kept elsewhere, as dotfile managers lay them out): that file is read, and
// replaced in its own folder, and the link stays a link.
//
// A file that cannot be read (damaged, cut short, too large, not a regular file, a link
// that is not followed) is never written over: it is moved aside as
// "user-defaults.unreadable.json" ("-2", "-3", … when taken), a link that is not followed
// moved itself and what it leads to left untouched, and the settings start empty, with a
// sentence saying so. A damaged file behind a followed link is copied aside under that name
// here, and mended where it is with empty settings, so the link stays.
//
// A link elsewhere on the file's way (a linked configuration folder) is held to the same
// rule (`OwnFileLink::wayMayBeTaken`): when another account could have laid or changed that
// way, the file is not the user's to trust. Nothing is read, moved or written through it;
// the settings start empty for this run, with a sentence saying so, and are not saved.
class UserDefaultsFileStore {
public:
    static constexpr std::string_view fileName = "user-defaults.json";
    // A handful of keys with short values take a few hundred bytes; anything past 256 KiB
    // is not a settings file this program wrote.
    static constexpr std::uint64_t maximumFileBytes = std::uint64_t{256} << 10;
    // The most JSON elements read (each array or object, and each member or element after
    // the first in one): this program keeps a dozen keys, and a file with more elements is
    // unreadable, as one past its bytes is. Within both bounds the parse builds under three
    // times the file, where 256 KiB of the shortest elements built forty times its size.
    static constexpr std::size_t maximumElements = 512;

    struct Loaded {
        UserDefaultsDocument document;
        // Where an unreadable file was moved, and the sentence that says so to the user.
        std::optional<std::filesystem::path> setAside;
        std::optional<std::string> notice;
        friend bool operator==(const Loaded&, const Loaded&) = default;
    };

    // Touches nothing on disk.
    explicit UserDefaultsFileStore(std::filesystem::path url) : url_(std::move(url)) {}

    const std::filesystem::path& url() const { return url_; }

    // The settings. A missing file (or a folder at its path) is no settings; an unreadable
    // one is moved aside first. When it cannot be moved, the settings are empty and the
    // notice says why; `save` then still refuses to write over it.
    Loaded load() const;
    // Writes the document, creating the folder when needed. An unreadable file already
    // there is moved aside first; when it cannot be moved nothing is written. The failure's
    // sentence.
    std::expected<void, std::string> save(const UserDefaultsDocument& document) const;

    // The document in the file's bytes, or the reason it cannot be read. Pure: the fuzz
    // target drives it.
    static std::expected<UserDefaultsDocument, std::string> decode(std::string_view bytes);
    static std::string encode(const UserDefaultsDocument& document);

    // "Your settings could not be read, so Dovede started with the default ones. The old
    // file was kept as “<path>”."
    static std::string resetNotice(const std::filesystem::path& setAside);
    // "Dovede started with the default settings and will not save them: the way to
    // “<file>” goes through a link into a folder that other accounts can change."
    static std::string untrustedWayNotice(const std::filesystem::path& file);

private:
    // The file's new path when it was unreadable and has been moved; nothing when it reads
    // or is missing.
    std::expected<std::optional<std::filesystem::path>, std::string> setAsideIfUnreadable() const;
    // The file the settings are in: the path itself, or the user's own file it links to.
    std::filesystem::path file() const;
    std::expected<UserDefaultsDocument, std::string> read() const;

    std::filesystem::path url_;
};

}  // namespace dovede
