#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "devserver/StoredCompany.hpp"
#include "devserver/tables/WorkspaceConnection.hpp"

namespace dovede::devserver {

// The Yondel companies, their rosters and invitations, and the teams' links to them.
class CompanyTables {
public:
    explicit CompanyTables(WorkspaceConnection& connection) : connection_(connection) {}

    // The tables these keep, created with the rest of the schema.
    static const char* companySchema();

    // The company and its invitations, in one transaction.
    bool createCompany(const StoredCompany& company, const std::vector<StoredCompanyInvitation>& invitations);
    std::optional<StoredCompany> company(const std::string& id);
    // The first company the account manages, oldest first.
    std::optional<StoredCompany> companyManagedBy(const std::string& userID);
    // The pending, unexpired invitations to that address, soonest to lapse first.
    std::vector<StoredCompanyInvitation> pendingCompanyInvitationsFor(const std::string& email, std::int64_t now);
    std::optional<StoredCompanyInvitation> companyInvitation(const std::string& id);
    // Marks the invitation accepted by the account under that request and puts the account
    // on the company's roster, in one transaction; false when it was no longer pending.
    bool acceptCompanyInvitation(const std::string& invitationID, const std::string& userID,
                                 const std::string& requestID, std::int64_t now);
    bool isCompanyMember(const std::string& companyID, const std::string& userID);

    std::optional<StoredCompanyLink> companyLinkOf(const std::string& teamID);
    bool linkTeamToCompany(const std::string& teamID, const std::string& companyID, std::int64_t now);
    bool unlinkTeamFromCompany(const std::string& teamID);

private:
    WorkspaceConnection& connection_;
};

}  // namespace dovede::devserver
