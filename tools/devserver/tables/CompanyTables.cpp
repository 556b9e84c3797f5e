/*
 * Keeps companies, their invitations, their member rosters and the links from teams to companies
 * in SQLite, and turns the rows back into plain structs. The methods that run SQL hold the shared
 * connection's mutex for the whole call, so a change count read after an update still belongs to
 * that update. Creating a company and accepting an invitation touch several rows and run in a
 * transaction; the other writes are one statement. An invitation enters with its company, is found
 * by address or id, and becomes a roster row when accepted. The schema has to be in place before
 * the other methods can work.
 */
#include "devserver/tables/CompanyTables.hpp"

#include <sqlite3.h>

#include "devserver/SqliteStatement.hpp"

namespace dovede::devserver {

namespace {

using Statement = SqliteStatement;

// readCompany picks these columns by position, so the order here and the indexes there must change
// together. The trailing space lets callers append a WHERE clause.
const char* const companyColumns = "SELECT id, name, manager_user_id, created_at FROM companies ";
// Both joined tables have id and created_at, so the prefixes are needed to keep the names
// unambiguous. The company's name is read from its current row, not from a copy kept with the
// invitation.
const char* const invitationColumns =
    "SELECT i.id, i.company_id, c.name, i.invited_email, i.status, i.expires_at, i.created_at, i.accepted_user_id, "
    "i.request_id FROM company_invitations i JOIN companies c ON c.id = i.company_id ";

StoredCompany readCompany(const Statement& row) {
    return StoredCompany{row.text(0), row.text(1), row.text(2), row.integer(3)};
}

// Columns 7 and 8, the accepting user and the request id, are NULL until the invitation is
// accepted, hence the optional reads.
StoredCompanyInvitation readInvitation(const Statement& row) {
    return StoredCompanyInvitation{row.text(0),    row.text(1),    row.text(2),
                                   row.text(3),    row.text(4),    row.integer(5),
                                   row.integer(6), row.optionalText(7), row.optionalText(8)};
}

// Expects company id, company name and link time, the order companyLinkOf selects them in.
StoredCompanyLink readLink(const Statement& row) { return StoredCompanyLink{row.text(0), row.text(1), row.integer(2)}; }

}  // namespace

// Every statement is guarded by IF NOT EXISTS, so running this on an existing database leaves its
// tables as they are; a column added here would not reach a table that already exists. The key on
// team_id alone allows a team one company, while a company may have many teams. The key on company
// and user allows one roster row per pair.
const char* CompanyTables::companySchema() {
    return R"sql(
CREATE TABLE IF NOT EXISTS companies (
    id TEXT PRIMARY KEY,
    name TEXT NOT NULL,
    manager_user_id TEXT NOT NULL,
    created_at INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS companies_by_manager ON companies(manager_user_id);
CREATE TABLE IF NOT EXISTS company_members (
    company_id TEXT NOT NULL REFERENCES companies(id),
    user_id TEXT NOT NULL,
    joined_at INTEGER NOT NULL,
    PRIMARY KEY (company_id, user_id)
);
CREATE TABLE IF NOT EXISTS company_invitations (
    id TEXT PRIMARY KEY,
    company_id TEXT NOT NULL REFERENCES companies(id),
    invited_email TEXT NOT NULL,
    status TEXT NOT NULL,
    expires_at INTEGER NOT NULL,
    created_at INTEGER NOT NULL,
    accepted_user_id TEXT,
    request_id TEXT
);
CREATE INDEX IF NOT EXISTS company_invitations_by_email ON company_invitations(invited_email);
CREATE TABLE IF NOT EXISTS team_company_links (
    team_id TEXT PRIMARY KEY REFERENCES teams(id),
    company_id TEXT NOT NULL REFERENCES companies(id),
    linked_at INTEGER NOT NULL
);
)sql";
}

// An empty invitation list is fine and stores just the company. Any early return leaves the
// transaction uncommitted, so a failure on the third invitation also discards the company and the
// first two.
bool CompanyTables::createCompany(const StoredCompany& company, const std::vector<StoredCompanyInvitation>& invitations) {
    std::lock_guard lock(connection_.mutex);
    SqliteTransaction transaction(connection_.handle);
    if (!transaction.began()) return false;
    Statement insert(connection_.statements,
                     "INSERT INTO companies (id, name, manager_user_id, created_at) VALUES (?, ?, ?, ?)");
    bindInOrder(insert, company.id, company.name, company.managerUserID, company.createdAt);
    if (!insert.run()) return false;
    for (const auto& invitation : invitations) {
        Statement invite(connection_.statements,
                         "INSERT INTO company_invitations (id, company_id, invited_email, status, expires_at, "
                         "created_at) VALUES (?, ?, ?, ?, ?, ?)");
        // The id comes from the company just inserted, not from the invitation's own field, so
        // these rows cannot point at another company. The accepting user and request id are not in
        // the column list and start as NULL.
        bindInOrder(invite, invitation.id, company.id, invitation.invitedEmail, invitation.status, invitation.expiresAt,
                    invitation.createdAt);
        if (!invite.run()) return false;
    }
    return transaction.commit();
}

std::optional<StoredCompany> CompanyTables::company(const std::string& id) {
    std::lock_guard lock(connection_.mutex);
    return firstRow(connection_.statements, std::string(companyColumns) + "WHERE id = ?", readCompany, id);
}

// The id breaks ties between equal creation times, which keeps the choice stable: of "b" and "a",
// both created at 100, "a" is returned each time.
std::optional<StoredCompany> CompanyTables::companyManagedBy(const std::string& userID) {
    std::lock_guard lock(connection_.mutex);
    return firstRow(connection_.statements,
                    std::string(companyColumns) + "WHERE manager_user_id = ? ORDER BY created_at, id", readCompany,
                    userID);
}

// Expiry is exclusive: an invitation with expires_at 500 is listed when now is 499 but not when it
// is 500. The address is compared as given, with no case folding here, so callers must pass it in
// the form it was stored in.
std::vector<StoredCompanyInvitation> CompanyTables::pendingCompanyInvitationsFor(const std::string& email,
                                                                                std::int64_t now) {
    std::lock_guard lock(connection_.mutex);
    return allRows(connection_.statements,
                   std::string(invitationColumns) +
                       "WHERE i.invited_email = ? AND i.status = 'pending' AND i.expires_at > ? "
                       "ORDER BY i.expires_at, i.id",
                   readInvitation, email, now);
}

std::optional<StoredCompanyInvitation> CompanyTables::companyInvitation(const std::string& id) {
    std::lock_guard lock(connection_.mutex);
    return firstRow(connection_.statements, std::string(invitationColumns) + "WHERE i.id = ?", readInvitation, id);
}

// The status change and the roster row stand or fall together: if the join or the commit fails,
// the invitation stays pending and can be accepted later.
bool CompanyTables::acceptCompanyInvitation(const std::string& invitationID, const std::string& userID,
                                            const std::string& requestID, std::int64_t now) {
    std::lock_guard lock(connection_.mutex);
    SqliteTransaction transaction(connection_.handle);
    if (!transaction.began()) return false;
    Statement accept(connection_.statements,
                     "UPDATE company_invitations SET status = 'accepted', accepted_user_id = ?, request_id = ? "
                     "WHERE id = ? AND status = 'pending'");
    bindInOrder(accept, userID, requestID, invitationID);
    // The UPDATE matches only a pending row, so zero changes means the id is unknown or the
    // invitation was already accepted; a repeated call therefore returns false. The count must be
    // read before the next statement replaces it.
    if (!accept.run() || sqlite3_changes(connection_.handle) != 1) return false;
    // The company id is taken from the invitation row itself, so the caller cannot name a
    // different one. OR IGNORE leaves an existing member's row and its first joined_at untouched,
    // and the acceptance still succeeds.
    Statement join(connection_.statements,
                   "INSERT OR IGNORE INTO company_members (company_id, user_id, joined_at) "
                   "SELECT company_id, ?, ? FROM company_invitations WHERE id = ?");
    bindInOrder(join, userID, now, invitationID);
    return join.run() && transaction.commit();
}

// Only the presence of a row matters; the selected column merely gives firstRow something to read.
bool CompanyTables::isCompanyMember(const std::string& companyID, const std::string& userID) {
    std::lock_guard lock(connection_.mutex);
    return firstRow(connection_.statements, "SELECT user_id FROM company_members WHERE company_id = ? AND user_id = ?",
                    firstColumnText, companyID, userID)
        .has_value();
}

std::optional<StoredCompanyLink> CompanyTables::companyLinkOf(const std::string& teamID) {
    std::lock_guard lock(connection_.mutex);
    return firstRow(connection_.statements,
                    "SELECT l.company_id, c.name, l.linked_at FROM team_company_links l JOIN companies c ON "
                    "c.id = l.company_id WHERE l.team_id = ?",
                    readLink, teamID);
}

// A team that already has a link is moved rather than refused: the conflict on team_id overwrites
// both the company and the link time.
bool CompanyTables::linkTeamToCompany(const std::string& teamID, const std::string& companyID, std::int64_t now) {
    std::lock_guard lock(connection_.mutex);
    Statement link(connection_.statements,
                   "INSERT INTO team_company_links (team_id, company_id, linked_at) VALUES (?, ?, ?) "
                   "ON CONFLICT (team_id) DO UPDATE SET company_id = excluded.company_id, linked_at = excluded.linked_at");
    bindInOrder(link, teamID, companyID, now);
    return link.run();
}

// Deleting nothing is still a successful statement, so the result is true for a team that had no
// link.
bool CompanyTables::unlinkTeamFromCompany(const std::string& teamID) {
    std::lock_guard lock(connection_.mutex);
    Statement unlink(connection_.statements, "DELETE FROM team_company_links WHERE team_id = ?");
    unlink.bind(1, teamID);
    return unlink.run();
}

}  // namespace dovede::devserver
