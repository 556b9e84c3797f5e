#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace dovede::EmailCodeSignInPresentation {

inline constexpr std::string_view title = "Dovede";
inline constexpr std::string_view emailPlaceholder = "Email";
inline constexpr std::string_view codePlaceholder = "Verification code";
inline constexpr std::string_view sendCodeTitle = "Send code";
inline constexpr std::string_view verifyTitle = "Verify & sign in";
inline constexpr std::string_view differentEmailTitle = "Use a different email";

// The first step asks for the address; the second repeats it exactly as typed, spaces
// included, so the user sees what the code was sent for.
std::string subtitle(bool codeSent, std::string_view email);

bool canSendCode(bool working, std::string_view email);
bool canVerify(bool working, std::string_view code);

// What is sent: the typed text trimmed of white space and line breaks.
std::string trimmed(std::string_view typed);

// The line under the controls: the screen's own failure first, else the session store's.
std::optional<std::string> errorLine(const std::optional<std::string>& localError,
                                     const std::optional<std::string>& storeError);

}  // namespace dovede::EmailCodeSignInPresentation
