#pragma once

#include <optional>
#include <string>

#include "core/support/identity/Hashing.hpp"
#include "core/support/time/Instant.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

// The link of a team to a company in Yondel.
struct SharedTeamCompanyLink {
    UUID companyID;
    std::optional<std::string> companyName;
    Instant linkedAt;

    friend bool operator==(const SharedTeamCompanyLink&, const SharedTeamCompanyLink&) = default;
    std::size_t hashValue() const { return Hasher{}.combineAll(companyID, companyName, linkedAt).finalize(); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::SharedTeamCompanyLink);
