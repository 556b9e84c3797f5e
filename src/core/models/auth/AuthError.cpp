#include "core/models/auth/AuthError.hpp"

#include "core/support/text/IsolatedText.hpp"

namespace dovede {

std::optional<std::string> AuthError::errorDescription() const {
    struct Describe {
        // The server's own words: quoted as every sentence of the app quotes outside text,
        // whatever sentence they end up in or stand as. A blank message is empty, and its
        // caller says its own words instead.
        std::optional<std::string> operator()(const Server& failure) const {
            return IsolatedText::quotedReason(failure.message);
        }
        std::optional<std::string> operator()(const Transport& failure) const { return failure.description; }
        std::optional<std::string> operator()(const ProviderUnavailable& failure) const { return failure.description; }
        std::optional<std::string> operator()(const LinkingRequiresStepUp& failure) const {
            return failure.description;
        }
        std::optional<std::string> operator()(const InvalidBaseURL&) const { return "The API URL is not valid."; }
        std::optional<std::string> operator()(const InvalidResponse&) const {
            return "The server returned an unexpected response.";
        }
        std::optional<std::string> operator()(const MissingRefreshToken&) const {
            return "No saved session was found.";
        }
        std::optional<std::string> operator()(const ProviderCancelled&) const { return std::nullopt; }
        std::optional<std::string> operator()(const TokenRejected&) const {
            return "Sign-in could not be completed. Please sign in again.";
        }
        std::optional<std::string> operator()(const KeyStoreUnavailable& failure) const {
            return failure.description;
        }
    };
    return std::visit(Describe{}, value);
}

}  // namespace dovede
