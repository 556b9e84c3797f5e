#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/support/files/PlatformFileError.hpp"
#include "core/support/files/WorkspaceRuntimePaths.hpp"

// Which data folder belongs to which account. The application data folder is "Dovede" in
// the user's data folder ($XDG_DATA_HOME, or ~/.local/share); each account has its own
// folder in "Dovede/Accounts", named from its e-mail address. A folder left under the
// older naming rule is moved to the current name when it provably belongs to the account.
namespace dovede::WorkspaceAccountPaths {

// The account whose data would stay directly in the application data folder. No account
// can be it: every address is lower-cased before it is compared, and this text holds
// capital letters and no "@". Every signed-in account therefore gets a folder of its own
// under "Accounts", and the root folder keeps only the layout from before accounts.
inline constexpr std::string_view primaryContentEmail = "NO-PRIMARY-CONTENT-ACCOUNT";

// White space and line breaks removed from both ends, then lower-cased.
std::string normalizedAddress(std::string_view email);

// The paths of the application data folder itself. Creates the user's data folder when it
// is missing (but not "Dovede"); fails with the platform's error when it cannot.
std::expected<WorkspaceRuntimePaths, PlatformFileError> live();

// The paths of the account with that e-mail address (see `forAccount`); fails like `live`.
std::expected<WorkspaceRuntimePaths, PlatformFileError> live(std::string_view forEmail);

// The paths whose data folder is the account's folder inside `accountsDirectory`: an
// older folder of the account is moved to the current name first, then the folder is
// created. Never fails: a failed move or creation is ignored.
WorkspaceRuntimePaths forAccount(std::string_view email, const std::filesystem::path& accountsDirectory);

// The readable part of the address (letters, marks and digits in lower case, every run of
// other characters one hyphen, "unknown-account" when nothing is left, at most 64
// characters, no hyphen at the end), "_" and the first 32 hexadecimal digits of the
// SHA-256 digest of the normalised address.
std::string accountDirectoryName(std::string_view forEmail);

// The folder name under the older rule: the readable part, not cut.
std::string legacyAccountDirectoryName(std::string_view forEmail);

// Whether the older folder provably belongs to the address: its JSON files (outside
// "attachments" folders and hidden entries) mention that address and no other address
// with the same readable name. False when a JSON file cannot be read or parsed, or the
// folder cannot be walked.
bool legacyDirectory(const std::filesystem::path& folder, std::string_view belongsTo);

}  // namespace dovede::WorkspaceAccountPaths
