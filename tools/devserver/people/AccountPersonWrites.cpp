#include "devserver/people/AccountPersonWrites.hpp"

#include <algorithm>
#include <vector>

#include "core/models/workspace/UUIDWorkspaceIDGenerator.hpp"
#include "core/support/identity/Sha256.hpp"
#include "core/support/identity/Uuid.hpp"
#include "devserver/people/PersonRecordRules.hpp"
#include "devserver/ProjectLogs.hpp"
#include "devserver/WorkspaceDatabase.hpp"

namespace dovede::devserver::AccountPersonWrites {
namespace {

// The person the project holds under the id, if any.
std::optional<Person> heldPerson(const ProjectState& state, const PersonID& id) {
    const auto found = state.snapshot.people.find(id);
    if (found == state.snapshot.people.end()) return std::nullopt;
    return found->second;
}

// Whether the held person is not what the server keeps for the account: another name, or a
// role that breaks the rules. Its address alone is not reason enough for a write.
bool wrong(const StoredUser& user, const Person& held) {
    const Person meant = PersonRecordRules::accountPerson(user, held.id, held);
    return meant.name != held.name || meant.role != held.role;
}

// Writes the account's person under `id` when the project holds it wrong; read again under the project's lock, so a write that crossed this one is kept
// when it is already right.
void write(WorkspaceRoutesContext& context, const StoredProject& project, const StoredUser& user, const PersonID& id) {
    const Person meant = PersonRecordRules::accountPerson(user, id, std::nullopt);
    const std::string commandID = UUID::random().lowercaseString();
    ServerBatch batch{project.workspaceID,
                      project.id,
                      user.id,
                      std::nullopt,
                      commandID,
                      sha256::hexDigest("account-person\n" + id.rawValue + "\n" + meant.name + "\n" + meant.email.value_or("")),
                      Instant::fromUnixSeconds(context.now()),
                      [&](const ProjectState& state, const WorkspaceCommandID& command,
                          Instant at) -> std::expected<std::vector<WorkspaceEvent>, AppendRefusal> {
                          const auto held = heldPerson(state, id);
                          if (!held) return std::vector<WorkspaceEvent>{};
                          if (!wrong(user, *held)) return std::vector<WorkspaceEvent>{};
                          Person person = PersonRecordRules::accountPerson(user, id, held);
                          UUIDWorkspaceIDGenerator ids;
                          return std::vector<WorkspaceEvent>{
                              WorkspaceEvent::PersonUpserted{ids.eventID(), command, at, std::move(person)}};
                      }};
    // A failed write leaves the name for the next occasion; nothing waits on it.
    (void)context.logs.appendServerBatch(batch);
}

}  // namespace

void setRight(WorkspaceRoutesContext& context, const StoredProject& project,
              const std::optional<std::string>& onlyAccount) {
    std::vector<std::pair<PersonID, std::string>> named;
    context.logs.inspect(project.id, [&](const ProjectState& state) {
        for (const auto& [id, person] : state.snapshot.people) {
            // Another spelling of an account's person id (which a stored history may still
            // hold) is a person with no account: never named from it, so that an account
            // has one person to name per project.
            const auto account = PersonRecordRules::accountPersonOf(id);
            if (!account || (onlyAccount && *account != *onlyAccount)) continue;
            named.emplace_back(id, *account);
        }
    });
    // Written in the order of the ids, so that the log reads the same whatever order the
    // table keeps.
    std::ranges::sort(named);
    for (const auto& [id, account] : named) {
        const auto user = context.accounts.userByID(account);
        if (!user) continue;
        bool differs = false;
        context.logs.inspect(project.id, [&](const ProjectState& state) {
            const auto held = heldPerson(state, id);
            differs = held && wrong(*user, *held);
        });
        if (differs) write(context, project, *user, id);
    }
}

void setRightEverywhere(WorkspaceRoutesContext& context) {
    for (const auto& project : context.workspaces.allProjects()) setRight(context, project);
}

void accountRenamed(WorkspaceRoutesContext& context, const StoredUser& user) {
    for (const auto& workspace : context.workspaces.workspacesOf(user.id, 0)) {
        for (const auto& project : context.workspaces.projects(workspace.id)) setRight(context, project, user.id);
    }
}

}  // namespace dovede::devserver::AccountPersonWrites
