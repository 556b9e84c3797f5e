#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "core/support/identity/Hashing.hpp"
#include "core/support/time/Instant.hpp"

namespace dovede {

// The server's answer to a consent decision: where to send the browser back to the
// requesting application, and until when that address holds.
struct AgentConsentCallback {
    std::string redirectTo;
    Instant expiresAt;

    static constexpr auto members = std::tuple{&AgentConsentCallback::redirectTo, &AgentConsentCallback::expiresAt};

    // The address to open, or none once it has expired or when it is not safe to open:
    // it must be unambiguous text, have a host and no user, password or fragment, and be
    // https, or http only to this computer's loopback interface. The server's text goes
    // to the browser, so nothing looser passes.
    std::optional<std::string> url(Instant now) const;

    // "localhost" exactly, an address of 127.0.0.0/8 in plain dotted decimal, or the IPv6
    // loopback address in any of its written forms (brackets allowed). Look-alikes such
    // as "127.1", "127.0.0.01" or the IPv4-mapped form are not.
    static bool isLoopback(std::string_view host);

    friend bool operator==(const AgentConsentCallback&, const AgentConsentCallback&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::AgentConsentCallback);
