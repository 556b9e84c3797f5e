#pragma once

#include <optional>
#include <variant>

#include "core/models/people/PersonID.hpp"
#include "core/models/workspace/WorkspaceViewer.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

// Who looks at agent work: a signed-in account, with the project person it resolves to
// and whether that match rests on the account itself; or nobody signed in.
struct AgentViewer {
    struct Account {
        UUID authUserID;
        std::optional<PersonID> person;
        // Matched by the account's member record or e-mail address, not by name or by
        // fallback.
        bool grounded = false;
        friend bool operator==(const Account&, const Account&) = default;
    };
    struct SignedOut {
        friend bool operator==(const SignedOut&, const SignedOut&) = default;
    };
    using Value = std::variant<Account, SignedOut>;
    Value value = SignedOut{};

    static AgentViewer make(const std::optional<UUID>& account,
                            const std::optional<WorkspaceViewer::Resolved>& resolved) {
        if (!account) return AgentViewer{SignedOut{}};
        return AgentViewer{Account{*account, resolved ? std::optional(resolved->personID) : std::nullopt,
                                   resolved && isAccountGrounded(resolved->resolution)}};
    }

    const Account* account() const { return std::get_if<Account>(&value); }
    bool isGrounded() const { return account() != nullptr && account()->grounded; }
    std::optional<UUID> authUserID() const {
        return account() != nullptr ? std::optional(account()->authUserID) : std::nullopt;
    }
    std::optional<PersonID> person() const { return account() != nullptr ? account()->person : std::nullopt; }

    friend bool operator==(const AgentViewer&, const AgentViewer&) = default;
};

}  // namespace dovede
