#pragma once

#include <optional>
#include <variant>

#include "core/models/teams/SharedTeamCompanyLink.hpp"

namespace dovede {

// Whether a team is linked to a company. `unreadable` records that the server sent
// something under "company_link" that is not a readable link, without failing the team.
struct CompanyLinkState {
    struct Linked {
        SharedTeamCompanyLink link;
        friend bool operator==(const Linked&, const Linked&) = default;
    };
    struct Unlinked {
        friend bool operator==(const Unlinked&, const Unlinked&) = default;
    };
    struct Unreadable {
        friend bool operator==(const Unreadable&, const Unreadable&) = default;
    };

    std::variant<Linked, Unlinked, Unreadable> value = Unlinked{};

    static CompanyLinkState linked(SharedTeamCompanyLink link) { return {Linked{std::move(link)}}; }
    static CompanyLinkState unlinked() { return {Unlinked{}}; }
    static CompanyLinkState unreadable() { return {Unreadable{}}; }

    std::optional<SharedTeamCompanyLink> link() const {
        if (const auto* state = std::get_if<Linked>(&value)) return state->link;
        return std::nullopt;
    }

    friend bool operator==(const CompanyLinkState&, const CompanyLinkState&) = default;
    std::size_t hashValue() const {
        if (const auto* state = std::get_if<Linked>(&value)) return Hasher{}.combineAll(0, state->link).finalize();
        return Hasher{}.combine(value.index()).finalize();
    }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::CompanyLinkState);
