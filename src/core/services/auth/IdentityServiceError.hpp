#pragma once

#include <optional>
#include <string>
#include <variant>

namespace dovede {

// A failure of the identity service's client: the service's own API error, or anything
// else (no connection, an answer that does not read) with its description.
struct IdentityServiceError {
    struct API {
        std::string code;
        std::optional<std::string> shortMessage;
        std::optional<std::string> longMessage;
        friend bool operator==(const API&, const API&) = default;
    };
    struct Other {
        std::string description;
        friend bool operator==(const Other&, const Other&) = default;
    };

    std::variant<API, Other> value;

    static IdentityServiceError api(std::string code, std::optional<std::string> shortMessage = {},
                                    std::optional<std::string> longMessage = {}) {
        return {API{std::move(code), std::move(shortMessage), std::move(longMessage)}};
    }
    static IdentityServiceError other(std::string description) { return {Other{std::move(description)}}; }

    friend bool operator==(const IdentityServiceError&, const IdentityServiceError&) = default;
};

}  // namespace dovede
