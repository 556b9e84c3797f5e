#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/models/commands/WorkspaceCommand.hpp"
#include "core/models/events/WorkspaceEvent.hpp"
#include "core/models/people/Person.hpp"
#include "devserver/AccountDatabase.hpp"
#include "devserver/AppendRefusal.hpp"
#include "devserver/people/PersonWriteContext.hpp"

// Who may write a project's people, and what the server keeps of them. An account's person
// ("person.<account id>" in lower case, the id it has as a member in every project) is the
// server's to name from the account, or the account's own to change: another member's
// write under it would rename her on everybody's screen. It has that one spelling: any
// other letter case of an account's person id is refused, so an account holds one person
// per project. A person with no account may not carry a name confusable with a member's,
// and every person name the server keeps passes the profile's rules (`ShownName`).
namespace dovede::devserver::PersonRecordRules {

// The account a person id names (its upper-case id text), whatever the letter case of the
// id; none for an id of any other form.
std::optional<std::string> accountOf(const PersonID& personID);

// The account's person id as the server writes it, its one spelling.
PersonID personIDOf(const std::string& accountID);

// The account whose person the id is in its one spelling; none for any other id.
std::optional<std::string> accountPersonOf(const PersonID& personID);

// The name an account starts with, from its address: the part before the "@", cleaned and
// bounded as any name; none when nothing visible is left.
std::optional<std::string> nameFromAddress(const std::string& email);

// The name the server gives the account's person: the account's display name when it
// keeps the rules, else the name its address gives; "Teammate" when neither gives one.
std::string accountPersonName(const StoredUser& user);

// The account's person as the server writes it under `id`: the account's name and address,
// and the role of the person `held` when that role is clean ("Teammate" otherwise).
Person accountPerson(const StoredUser& user, const PersonID& id, const std::optional<Person>& held);

// The context of a write by the account `actorUserID` to a workspace whose members are the
// accounts `memberUserIDs` (upper-case ids), each named as the server names her.
PersonWriteContext writeContext(AccountDatabase& accounts, const std::string& actorUserID,
                                const std::vector<std::string>& memberUserIDs);

// Whether the command writes a person.
bool writesPerson(const WorkspaceCommand& command);

// Why a client's command may not change the project's people, if it may not: a write under
// another account's person, another spelling of an account's person id, a name or role
// that breaks the rules, or a person with no account named like a member.
std::optional<AppendRefusal> refusal(const WorkspaceCommand& command, const PersonWriteContext& context);

// Why an uploaded history's event may not be kept, if it may not: a person under the id
// of an account that is not the uploader's (the workspace's one member) or under another
// spelling of an account's person id, a name or role that breaks the rules, or a person
// with no account named like the uploader.
std::optional<std::string> uploadedFault(const WorkspaceEvent& event, const PersonWriteContext& context);

}  // namespace dovede::devserver::PersonRecordRules
