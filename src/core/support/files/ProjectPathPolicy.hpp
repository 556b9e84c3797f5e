#pragma once

#include <cstddef>
#include <expected>
#include <string>
#include <string_view>

#include "core/support/identity/ProjectID.hpp"

// Project identifiers become folder names inside the data folder, and they come back from
// files and from the server. Every path built from one goes through this check first, so
// that no identifier can name a folder outside the projects folder.
namespace dovede::ProjectPathPolicy {

// The longest folder name the file systems we run on accept (NAME_MAX), in bytes.
inline constexpr std::size_t maximumFolderNameBytes = 255;

// Whether the raw text can be used as one folder name: not blank, not "." or "..", at most
// `maximumFolderNameBytes` long, and free of "/", "\" and the NUL character.
bool isSafeFolderName(std::string_view rawValue);

// The refusal sentence of an identifier that cannot be a folder name:
// "Not a valid project id: " + the text + "." (a NUL character is shown as "\0"), or for
// an identifier that is too long "Not a valid project id: it is longer than 255 bytes.".
std::string refusal(std::string_view rawValue);

// Succeeds for an identifier that may name a folder; otherwise fails with `refusal`.
std::expected<void, std::string> check(const ProjectID& id);

}  // namespace dovede::ProjectPathPolicy
