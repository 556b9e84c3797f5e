/*
 * Words the two steps of the e-mailed-code screen and decides when a code may be asked for or
 * verified.
 */
#include "core/projections/signin/EmailCodeSignInPresentation.hpp"

#include "core/support/text/Text.hpp"

namespace dovede::EmailCodeSignInPresentation {

std::string subtitle(bool codeSent, std::string_view email) {
    if (!codeSent) return "Sign in or create your account with your email.";
    return "Enter the code we emailed to " + std::string(email) + ".";
}

bool canSendCode(bool working, std::string_view email) {
    // The "@" is looked for in the trimmed address, the form that is sent.
    return !working && trimmed(email).find('@') != std::string::npos;
}

bool canVerify(bool working, std::string_view code) { return !working && !text::isBlank(code); }

std::string trimmed(std::string_view typed) { return text::trimmed(typed); }

std::optional<std::string> errorLine(const std::optional<std::string>& localError,
                                     const std::optional<std::string>& storeError) {
    // A local error that is present wins even when its text is empty.
    if (localError) return localError;
    return storeError;
}

}  // namespace dovede::EmailCodeSignInPresentation
