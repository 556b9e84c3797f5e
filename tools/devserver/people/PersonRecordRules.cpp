/*
 * Decides whether a person may be written into a project, and builds the person the server keeps
 * for an account. Live commands enter through `refusal` and events of an uploaded history through
 * `uploadedFault`; both end in `writeRefusal`, which resolves the person id to an account and then
 * judges name, role and address against the members in the context. `writeContext` names those
 * members with `accountPersonName`, the same function `accountPerson` uses, so look-alikes are
 * measured against the names the server itself writes.
 */
#include "devserver/people/PersonRecordRules.hpp"

#include <algorithm>

#include "core/support/identity/Uuid.hpp"
#include "core/support/text/EmailAddress.hpp"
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
constexpr std::string_view spellingSentence =
    "This person id names a teammate's account in other letters: an account's person id is written in lower case "
    "only.";
constexpr std::string_view confusableSentence =
    "This name looks the same as the name of a member of this project: only that member's own person can carry it.";
constexpr std::string_view memberAddressSentence =
    "This e-mail address is a member's of this project: only that member's own person can carry it.";
constexpr std::string_view strangerSentence =
    "This history holds a person under the account of someone who is not a member of this project.";

// The length is counted in Unicode scalars after trimming, so outer spaces and multi-byte letters
// do not use up the limit. An empty role is not refused here.
bool cleanRole(std::string_view role) {
    return !ShownName::holdsControl(role) && !ShownName::holdsDirectionControl(role) &&
           text::unicodeScalarCount(text::trimmed(role)) <= ShownName::maximumPersonNameLength;
}

AppendRefusal refused(int status, const char* code, std::string_view message) {
    return AppendRefusal{status, code, std::string(message), std::nullopt};
}

// Whether a person with no account named `name` would pass for a member: her own record of
// herself (written by her, carrying her address) excepted.
bool passesForMember(std::string_view name, const std::optional<std::string>& email,
                     const PersonWriteContext& context) {
    const std::string trimmed = text::trimmed(name);
    const std::string address = email ? EmailAddress::normalized(*email) : std::string();
    for (const auto& member : context.members) {
        if (!ShownName::looksAlike(member.name, trimmed)) continue;
        // Both the account and the address must match for the exception. The loop goes on instead
        // of returning, because the same name may still look like a second member's.
        if (member.userID == context.actorUserID && !address.empty() && address == member.email) continue;
        return true;
    }
    return false;
}

// Whether `email` is the address of a member other than the writer: a person with no
// account carrying it would be taken for her wherever people are told by their addresses.
bool carriesAnotherMembersAddress(const std::optional<std::string>& email, const PersonWriteContext& context) {
    if (!email) return false;
    const std::string address = EmailAddress::normalized(*email);
    if (address.empty()) return false;
    return std::ranges::any_of(context.members, [&](const PersonWriteContext::Member& member) {
        // The stored addresses were normalized in `writeContext`, so plain equality is enough once
        // `address` is normalized too.
        return member.email == address && member.userID != context.actorUserID;
    });
}

// The refusal of a write of `personID` (when given; a new person otherwise) named `name`
// with `role` and `email`, by the context's writer.
std::optional<AppendRefusal> writeRefusal(const std::optional<PersonID>& personID, std::string_view name,
                                          std::optional<std::string_view> role,
                                          const std::optional<std::string>& email, const PersonWriteContext& context) {
    std::optional<std::string> account = personID ? accountOf(*personID) : std::nullopt;
    // An id shaped like an account's but matching no existing account is treated as a person with
    // no account, so the look-alike and address checks below apply to it.
    if (account && !context.isAccount(*account)) account.reset();
    // Tested before the spelling, so a wrongly spelled id of someone else's account gets the 403,
    // and only the account's own writer is told about the letter case.
    if (account && *account != context.actorUserID) return refused(403, "PERSON_OF_ANOTHER_ACCOUNT", anotherAccountSentence);
    if (account && *personID != personIDOf(*account)) return refused(422, "PERSON_ID_SPELLING", spellingSentence);
    // A look-alike of a member is told so, whatever else her name mixes or holds.
    const auto fault = ShownName::personNameFault(name);
    // These two faults are held back until the look-alike check has run; any other fault of the
    // name refuses at once.
    const bool drawsAsAnother = fault && (*fault == ShownName::mixedScriptSentence || *fault == ShownName::characterSentence);
    if (fault && !drawsAsAnother) return refused(422, "INVALID_NAME", *fault);
    if (role && !cleanRole(*role)) return refused(422, "INVALID_NAME", roleSentence);
    // Skipped for the writer's own account person, whose name would otherwise collide with her own
    // entry among the members.
    if (!account && passesForMember(name, email, context)) return refused(422, "CONFUSABLE_NAME", confusableSentence);
    if (!account && carriesAnotherMembersAddress(email, context)) {
        return refused(422, "MEMBER_ADDRESS", memberAddressSentence);
    }
    // Returns the fault held back above. Without this, a name of mixed scripts that resembles no
    // member would be accepted.
    if (fault) return refused(422, "INVALID_NAME", *fault);
    return std::nullopt;
}

// Why an uploaded person may not be kept, if it may not.
std::optional<std::string> uploadedPersonFault(const Person& person, const PersonWriteContext& context) {
    // An account's person other than the uploader's is no member's: refused, never named
    // from that account.
    if (const auto account = accountOf(person.id); account && *account != context.actorUserID &&
                                                   context.isAccount(*account)) {
        // Answered before `writeRefusal`, which would refuse the same person with the sentence
        // meant for a live edit of a teammate.
        return std::string(strangerSentence);
    }
    if (const auto refusal = writeRefusal(person.id, person.name, person.role, person.email, context)) {
        // A history can hold many people, so a fault of name or role says which person it
        // concerns. The name goes through `cleaned` first, since it may be the very text that was
        // refused.
        if (refusal->code && *refusal->code == std::string_view("INVALID_NAME")) {
            return "The person \u201C" + ShownName::cleaned(person.name, 40) + "\u201D cannot be shared: " +
                   refusal->message;
        }
        return refusal->message;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> accountOf(const PersonID& personID) {
    const std::string_view raw = personID.rawValue;
    if (!raw.starts_with(personPrefix)) return std::nullopt;
    const auto account = UUID::parse(raw.substr(personPrefix.size()));
    if (!account) return std::nullopt;
    // Parsing and printing again gives one form for every letter case, so the result can be
    // compared directly with `actorUserID` and the members' ids.
    return account->uuidString();
}

PersonID personIDOf(const std::string& accountID) {
    const auto account = UUID::parse(accountID);
    // Text that is no UUID is appended unchanged, so the caller gets an id in every case.
    return PersonID(std::string(personPrefix) + (account ? account->lowercaseString() : accountID));
}

std::optional<std::string> accountPersonOf(const PersonID& personID) {
    auto account = accountOf(personID);
    // Rebuilds the id from the account and compares: "person.AB..." comes back as "person.ab...",
    // differs, and yields none.
    if (!account || personIDOf(*account) != personID) return std::nullopt;
    return account;
}

std::optional<std::string> nameFromAddress(const std::string& email) { return ShownName::nameFromAddress(email); }

std::string accountPersonName(const StoredUser& user) {
    // A display name with a fault is passed over whole, not repaired; the address then supplies
    // the name.
    if (user.displayName && !ShownName::personNameFault(*user.displayName)) return text::trimmed(*user.displayName);
    return nameFromAddress(user.email).value_or(std::string(defaultRole));
}

Person accountPerson(const StoredUser& user, const PersonID& id, const std::optional<Person>& held) {
    // The held role comes back trimmed, so a held " Designer " differs from the "Designer" built
    // here, and `setRight` counts that as a reason to write.
    std::string role = held && cleanRole(held->role) ? text::trimmed(held->role) : std::string(defaultRole);
    return Person{id, accountPersonName(user), std::move(role), user.email};
}

PersonWriteContext writeContext(AccountDatabase& accounts, const std::string& actorUserID,
                                const std::vector<std::string>& memberUserIDs) {
    // The lambda keeps a reference to `accounts`, so the database must outlive the returned
    // context.
    PersonWriteContext context{actorUserID,
                               [&accounts](const std::string& accountID) {
                                   return accounts.userByID(accountID).has_value();
                               },
                               {}};
    for (const auto& userID : memberUserIDs) {
        const auto user = accounts.userByID(userID);
        // Ids without an account are left out, so they protect no name or address.
        if (user) context.members.push_back({user->id, EmailAddress::normalized(user->email), accountPersonName(*user)});
    }
    return context;
}

bool writesPerson(const WorkspaceCommand& command) {
    return command.getIf<WorkspaceCommand::UpsertPerson>() || command.getIf<WorkspaceCommand::RenamePerson>();
}

std::optional<AppendRefusal> refusal(const WorkspaceCommand& command, const PersonWriteContext& context) {
    if (const auto* upsert = command.getIf<WorkspaceCommand::UpsertPerson>()) {
        return writeRefusal(upsert->personID, upsert->name, upsert->role, upsert->email, context);
    }
    if (const auto* rename = command.getIf<WorkspaceCommand::RenamePerson>()) {
        // A rename carries no address, so the exception in `passesForMember` cannot apply: a
        // person with no account cannot be renamed to the writer's own name this way.
        return writeRefusal(rename->personID, rename->name, std::nullopt, std::nullopt, context);
    }
    return std::nullopt;
}

std::optional<std::string> uploadedFault(const WorkspaceEvent& event, const PersonWriteContext& context) {
    if (const auto* upserted = event.getIf<WorkspaceEvent::PersonUpserted>()) {
        return uploadedPersonFault(upserted->person, context);
    }
    if (const auto* loaded = event.getIf<WorkspaceEvent::WorkspaceLoaded>()) {
        for (const auto& person : loaded->people) {
            // The first faulty person decides for the whole event; the rest are not looked at.
            if (auto fault = uploadedPersonFault(person, context)) return fault;
        }
    }
    return std::nullopt;
}

}  // namespace dovede::devserver::PersonRecordRules
