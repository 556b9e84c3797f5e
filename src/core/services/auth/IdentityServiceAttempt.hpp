#pragma once

#include <optional>
#include <string>

namespace dovede {

// A sign-in or sign-up attempt of the identity service, as far as the provider reads it.
struct IdentityServiceAttempt {
    std::string id;
    std::string status;
    std::optional<std::string> createdSessionID;

    bool isComplete() const { return status == "complete"; }

    friend bool operator==(const IdentityServiceAttempt&, const IdentityServiceAttempt&) = default;
};

}  // namespace dovede
