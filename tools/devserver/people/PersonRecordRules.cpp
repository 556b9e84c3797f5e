#include "devserver/people/PersonRecordRules.hpp"

#include "core/support/identity/Uuid.hpp"
#include "core/support/text/ShownName.hpp"
#include "core/support/text/Text.hpp"

namespace dovede::devserver::PersonRecordRules {
namespace {

constexpr std::string_view personPrefix = "person.";
constexpr std::string_view defaultRole = "Teammate";
constexpr std::string_view roleSentence =
    "A role cannot contain line breaks, control characters or characters that change the direction of text, and "
    "can have at most 200 characters.";
constexpr std::string_view anotherAccountSentence =
    "This person is a teammate with an account: their name comes from that account, and only they can change it.";

bool cleanRole(std::string_view role) {
    return !ShownName::holdsControl(role) && !ShownName::holdsDirectionControl(role) &&
           text::unicodeScalarCount(text::trimmed(role)) <= ShownName::maximumPersonNameLength;
}

AppendRefusal refused(int status, const char* code, std::string_view message) {
    return AppendRefusal{status, code, std::string(message), std::nullopt};
}

// The refusal of a write of `personID` (when given) named `name` with `role`.
std::optional<AppendRefusal> writeRefusal(const std::optional<PersonID>& personID, std::string_view name,
                                          std::optional<std::string_view> role, const std::string& actorUserID,
                                          const std::function<bool(const std::string&)>& isAccount) {
    if (personID) {
        if (const auto account = accountOf(*personID); account && *account != actorUserID && isAccount(*account)) {
            return refused(403, "PERSON_OF_ANOTHER_ACCOUNT", anotherAccountSentence);
        }
    }
    if (const auto fault = ShownName::personNameFault(name)) return refused(422, "INVALID_NAME", *fault);
    if (role && !cleanRole(*role)) return refused(422, "INVALID_NAME", roleSentence);
    return std::nullopt;
}

}  // namespace

std::optional<std::string> accountOf(const PersonID& personID) {
    const std::string_view raw = personID.rawValue;
    if (!raw.starts_with(personPrefix)) return std::nullopt;
    const auto account = UUID::parse(raw.substr(personPrefix.size()));
    if (!account) return std::nullopt;
    return account->uuidString();
}

std::optional<std::string> nameFromAddress(const std::string& email) {
    const std::string name = ShownName::cleaned(email.substr(0, email.find('@')), ShownName::maximumPersonNameLength);
    if (name.empty()) return std::nullopt;
    return name;
}

std::string accountPersonName(const StoredUser& user) {
    if (user.displayName) {
        std::string name = ShownName::cleaned(*user.displayName, ShownName::maximumPersonNameLength);
        if (!name.empty()) return name;
    }
    return nameFromAddress(user.email).value_or(std::string(defaultRole));
}

Person accountPerson(const StoredUser& user, const PersonID& id, const std::optional<Person>& held) {
    std::string role = held && cleanRole(held->role) ? text::trimmed(held->role) : std::string(defaultRole);
    return Person{id, accountPersonName(user), std::move(role), user.email};
}

std::optional<AppendRefusal> refusal(const WorkspaceCommand& command, const std::string& actorUserID,
                                     const std::function<bool(const std::string&)>& isAccount) {
    if (const auto* upsert = command.getIf<WorkspaceCommand::UpsertPerson>()) {
        return writeRefusal(upsert->personID, upsert->name, upsert->role, actorUserID, isAccount);
    }
    if (const auto* rename = command.getIf<WorkspaceCommand::RenamePerson>()) {
        return writeRefusal(rename->personID, rename->name, std::nullopt, actorUserID, isAccount);
    }
    return std::nullopt;
}

std::optional<std::string> uploadedFault(const WorkspaceEvent& event) {
    const auto* upserted = event.getIf<WorkspaceEvent::PersonUpserted>();
    if (!upserted) return std::nullopt;
    if (const auto fault = ShownName::personNameFault(upserted->person.name)) {
        return "The person \u201C" + ShownName::cleaned(upserted->person.name, 40) + "\u201D cannot be shared: " +
               std::string(*fault);
    }
    if (!cleanRole(upserted->person.role)) return std::string(roleSentence);
    return std::nullopt;
}

}  // namespace dovede::devserver::PersonRecordRules
