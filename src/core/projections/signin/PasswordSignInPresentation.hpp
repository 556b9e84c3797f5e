#pragma once

#include <string>
#include <string_view>

#include "core/models/auth/AuthMode.hpp"

namespace dovede::PasswordSignInPresentation {

inline constexpr std::string_view title = "Dovede";
inline constexpr std::string_view emailPlaceholder = "Email";
inline constexpr std::string_view passwordPlaceholder = "Password";
inline constexpr std::size_t minimumPasswordLength = 8;

std::string_view subtitle(AuthMode mode);
std::string_view submitTitle(AuthMode mode);
std::string_view modeSwitchText(AuthMode mode);
AuthMode otherMode(AuthMode mode);

// The submit button is enabled only while the store is idle, the trimmed address holds an
// "@", the password as typed has at least eight characters and the base URL parses.
bool canSubmit(bool isWorking, std::string_view email, std::string_view password, bool baseURLParses);

// The address as it is sent: trimmed of white space and line breaks. The password is sent
// exactly as typed.
std::string submittedEmail(std::string_view email);

}  // namespace dovede::PasswordSignInPresentation
