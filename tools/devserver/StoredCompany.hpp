#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace dovede::devserver {

// A company of the Yondel directory as this server keeps it: made only by the test route,
// managed by the account that made it.
struct StoredCompany {
    std::string id;
    std::string name;
    std::string managerUserID;
    std::int64_t createdAt = 0;

    friend bool operator==(const StoredCompany&, const StoredCompany&) = default;
};

// An invitation of one address to a company's roster; `status` is "pending" or "accepted".
// An accepted one keeps who accepted it and the request that did, so a repeat is known.
struct StoredCompanyInvitation {
    std::string id;
    std::string companyID;
    std::string companyName;
    std::string invitedEmail;
    std::string status;
    std::int64_t expiresAt = 0;
    std::int64_t createdAt = 0;
    std::optional<std::string> acceptedUserID;
    std::optional<std::string> requestID;

    friend bool operator==(const StoredCompanyInvitation&, const StoredCompanyInvitation&) = default;
};

// A team's link to a company.
struct StoredCompanyLink {
    std::string companyID;
    std::string companyName;
    std::int64_t linkedAt = 0;

    friend bool operator==(const StoredCompanyLink&, const StoredCompanyLink&) = default;
};

}  // namespace dovede::devserver
