#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/models/commands/WorkspaceCommand.hpp"
#include "core/models/events/WorkspaceEvent.hpp"
#include "core/models/people/Person.hpp"
#include "devserver/AccountDatabase.hpp"
#include "devserver/AppendRefusal.hpp"

// Who may write a project's people, and what the server keeps of them. An account's person
// ("person.<account id>", the id it has as a member in every project) is the server's to
// name from the account, or the account's own to change: another member's write under it
// would rename her on everybody's screen. Every person name the server keeps is one line of
// visible text of bounded length, by the profile's rules (`ShownName`).
namespace dovede::devserver::PersonRecordRules {

// The account a person id stands for (its upper-case id text), whatever the letter case
// of the id; none for an id of any other form.
std::optional<std::string> accountOf(const PersonID& personID);

// The name an account starts with, from its address: the part before the "@", cleaned and
// bounded as any name; none when nothing visible is left.
std::optional<std::string> nameFromAddress(const std::string& email);

// The name the server gives the account's person: the account's display name, else the
// name its address gives, cleaned; "Teammate" when neither leaves anything.
std::string accountPersonName(const StoredUser& user);

// The account's person as the server writes it under `id`: the account's name and address,
// and the role of the person `held` when that role is clean ("Teammate" otherwise).
Person accountPerson(const StoredUser& user, const PersonID& id, const std::optional<Person>& held);

// Why a client's command may not change the project's people, if it may not: a person
// write under another account's person (`isAccount` tells which ids are accounts), or a
// name or role that breaks the rules. `actorUserID` is the sending account's upper-case id.
std::optional<AppendRefusal> refusal(const WorkspaceCommand& command, const std::string& actorUserID,
                                     const std::function<bool(const std::string& accountID)>& isAccount);

// Why an uploaded history's event may not be kept, if it may not: a person whose name or
// role breaks the rules.
std::optional<std::string> uploadedFault(const WorkspaceEvent& event);

}  // namespace dovede::devserver::PersonRecordRules
