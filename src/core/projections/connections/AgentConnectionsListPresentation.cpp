/*
 * Turns agent connections and their load state into what a list pane shows: the order, the
 * selected entry, its detail, button states and sentences. The functions share no state, so a
 * result follows from the arguments, with the current time, locale and time zone passed in. One
 * sort decides the order: the project filter runs its matches through it, the first connection is
 * the head of that result, and a focus on a project selects that head. The selection functions do
 * not sort and expect lists already in pane order. The detail gathers its status, tone and
 * capability texts from the smaller functions here.
 */
#include "core/projections/connections/AgentConnectionsListPresentation.hpp"

#include <algorithm>
#include <numeric>
#include <set>
#include <tuple>
#include <unordered_map>

#include "core/models/connections/AgentConnectionsCopy.hpp"
#include "core/projections/connections/AgentConnectionsPresentation.hpp"
#include "core/support/text/DovedeTextOrder.hpp"
#include "core/support/time/ZonedCalendar.hpp"
#include "core/support/text/IsolatedText.hpp"

namespace dovede::AgentConnectionsListPresentation {

namespace {

// Every status but disconnected counts as live, so lost project access, a needed reconnect and an
// unknown status do too. Sorting, neighbour selection and the disconnect button share this test.
bool isLive(const AgentConnection& connection) { return connection.status != AgentConnectionStatus::disconnected; }

// Spaces and tabs only: a scope never holds a line break worth keeping, but one is not
// trimmed either.
std::string_view trimmedBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    // An empty or all-blank text ends here, since substr would throw for a start of npos.
    // Otherwise " read" gives first 1 and last 4, so 4 characters are kept. The result is a view
    // into the argument's own characters.
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

std::string joined(const std::vector<std::string>& items, std::string_view separator) {
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) text += separator;
        text += items[i];
    }
    return text;
}

}  // namespace

std::vector<AgentConnection> ordered(std::vector<AgentConnection> connections, std::string_view locale) {
    // One collation key per project name (an account's connections share few names)
    // instead of one collation per comparison. Identifiers compare by their bytes, which
    // order as their canonical upper-case texts do.
    struct Key {
        // False sorts before true, which puts live connections ahead of disconnected ones.
        bool disconnected;
        // The enumerator's number is the rank, so reordering the enum's values reorders the pane.
        int app;
        // Points at a key owned by collationKeys. The map may rehash while it grows, but its
        // elements do not move, so the pointer holds until the map is destroyed at the end of the
        // function.
        const std::string* name;
        // The negated creation time, so that an ascending sort puts the newest first: times 100
        // and 200 become -100 and -200, and -200 leads.
        std::int64_t newerFirst;
        // The last tie-breaker. std::ranges::sort is not stable, so without it connections equal
        // in all other fields could change places between calls.
        UUID id;
    };
    std::unordered_map<std::string, std::string> collationKeys;
    std::vector<Key> keys;
    keys.reserve(connections.size());
    for (const AgentConnection& connection : connections) {
        // A connection without a project name is sorted under the empty name.
        const std::string& name = connection.projectName ? *connection.projectName : std::string();
        auto found = collationKeys.find(name);
        if (found == collationKeys.end()) {
            found = collationKeys.emplace(name, DovedeTextOrder::sortKey(name, locale)).first;
        }
        keys.push_back(Key{!isLive(connection), static_cast<int>(connection.clientKind), &found->second,
                           -connection.createdAt.microsecondsSinceEpoch, connection.id});
    }
    std::vector<std::size_t> order(connections.size());
    // Sorts indices instead of connections: afterwards order[i] is the old index of the connection
    // that belongs at place i.
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::ranges::sort(order, [&keys](std::size_t lhs, std::size_t rhs) {
        const Key& a = keys[lhs];
        const Key& b = keys[rhs];
        // The names are dereferenced so that the collation keys are compared, not their addresses.
        return std::tie(a.disconnected, a.app, *a.name, a.newerFirst, a.id) <
               std::tie(b.disconnected, b.app, *b.name, b.newerFirst, b.id);
    });
    // Put each connection in its place by swaps along the permutation's cycles: no second
    // list of connections is made.
    for (std::size_t start = 0; start < order.size(); ++start) {
        // With connections A, B, C and order 2, 0, 1, the first swap (0, 2) gives C, B, A and the
        // second (2, 1) gives C, A, B. Finished places are marked by order[at] == at, so later
        // starts on the same cycle skip the loop.
        std::size_t at = start;
        while (order[at] != start) {
            const std::size_t from = order[at];
            std::swap(connections[at], connections[from]);
            order[at] = at;
            at = from;
        }
        order[at] = at;
    }
    return connections;
}

std::vector<AgentConnection> scoped(const std::vector<AgentConnection>& connections,
                                    const std::optional<UUID>& projectID, std::string_view locale) {
    if (!projectID) return {};
    std::vector<AgentConnection> kept;
    std::ranges::copy_if(connections, std::back_inserter(kept),
                         [&projectID](const AgentConnection& connection) { return connection.projectID == *projectID; });
    // Filtering comes first, so collation keys are made only for the names of this project's
    // connections.
    return ordered(std::move(kept), locale);
}

std::optional<AgentConnection> firstConnection(const UUID& projectID, const std::vector<AgentConnection>& connections,
                                               std::string_view locale) {
    auto list = scoped(connections, projectID, locale);
    if (list.empty()) return std::nullopt;
    return std::move(list.front());
}

std::optional<UUID> selection(const std::optional<UUID>& keeping, const std::vector<AgentConnection>& ordered) {
    // The kept identifier must still be in the list; one that has gone gives way to the first
    // entry, and an empty list selects nothing.
    if (keeping && std::ranges::any_of(ordered, [&keeping](const AgentConnection& c) { return c.id == *keeping; })) {
        return keeping;
    }
    if (ordered.empty()) return std::nullopt;
    return ordered.front().id;
}

// Neighbours are looked up in the list from before the disconnect, because afterwards the
// disconnected entry sorts behind the live ones or is gone, and its old place is lost. With A, B,
// C before and B disconnected, C is chosen if it is live, else A.
std::optional<UUID> selectionAfterDisconnecting(const UUID& disconnected,
                                                const std::vector<AgentConnection>& orderedBefore,
                                                const std::vector<AgentConnection>& orderedAfter) {
    // Liveness is read from the later list, so a neighbour that vanished or was disconnected in
    // the meantime is passed over.
    const auto isLiveAfter = [&orderedAfter](const UUID& id) {
        return std::ranges::any_of(orderedAfter,
                                   [&id](const AgentConnection& c) { return c.id == id && isLive(c); });
    };
    const auto position =
        std::ranges::find_if(orderedBefore, [&disconnected](const AgentConnection& c) { return c.id == disconnected; });
    if (position != orderedBefore.end()) {
        for (auto next = position + 1; next != orderedBefore.end(); ++next) {
            if (isLiveAfter(next->id)) return next->id;
        }
        // Starts at the disconnected entry and steps back before each look, so the first entry is
        // still tried and the iterator never moves before begin().
        for (auto previous = position; previous != orderedBefore.begin();) {
            --previous;
            if (isLiveAfter(previous->id)) return previous->id;
        }
    }
    if (std::ranges::any_of(orderedAfter, [&disconnected](const AgentConnection& c) { return c.id == disconnected; })) {
        return disconnected;
    }
    if (orderedAfter.empty()) return std::nullopt;
    return orderedAfter.front().id;
}

FocusDecision focusDecision(const std::optional<UUID>& focus, const std::vector<AgentConnection>& connections,
                            const AvailabilityLoadState& loadState, bool listIsFresh, std::string_view locale) {
    if (!focus) return {};
    if (const auto first = firstConnection(*focus, connections, locale)) return FocusDecision{first->id, true};
    // Nothing is selected here. Consuming the focus needs both conditions: a settled state over a
    // stale list, or a fresh flag while loading is unsettled, keeps it pending.
    return FocusDecision{std::nullopt, listIsFresh && loadState.isSettled()};
}

AgentConnectionsPaneState paneState(bool hasOpenProject, const AvailabilityLoadState& loadState) {
    using Kind = AgentConnectionsPaneState::Kind;
    // Tested before the load state, so without an open project a failed load is not reported.
    if (!hasOpenProject) {
        return {Kind::quiet, std::string(AgentConnectionsCopy::localProjectLine)};
    }
    if (loadState.kind == AvailabilityLoadState::Kind::unavailable) return {Kind::quiet, loadState.sentence};
    if (loadState.kind == AvailabilityLoadState::Kind::failed) {
        return {Kind::failed, "Couldn't load connections: " + loadState.sentence};
    }
    // Any other state, loading included, shows the list, which may still be empty.
    return {Kind::list, {}};
}

std::optional<std::string> heading(const std::optional<std::string>& openProjectName) {
    if (!openProjectName) return std::nullopt;
    // The name is isolated so that right-to-left text in it cannot reorder the sentence or its
    // quotation marks.
    return "Apps that report to \u201C" + IsolatedText::isolated(*openProjectName) + "\u201D";
}

bool canDisconnect(const std::optional<AgentConnection>& connection, bool isSignedIn) {
    // The optional is tested before it is dereferenced, so having no selection simply gives false.
    return isSignedIn && connection && isLive(*connection);
}

std::string disconnectTitle(const std::optional<AgentConnection>& connection) {
    if (!connection) return "Disconnect this connection?";
    return "Disconnect " + std::string(AgentConnectionsPresentation::title(connection->clientKind)) + " from \u201C" +
           (connection->projectName ? IsolatedText::isolated(*connection->projectName) : std::string("this project")) +
           "\u201D?";
}

std::string reportsTo(std::string_view projectName) {
    return "Reports to \u201C" + IsolatedText::isolated(projectName) + "\u201D";
}

AgentConnectionActionEffect effect(AgentConnectionAction action, const AgentConnection& connection) {
    using Kind = AgentConnectionActionEffect::Kind;
    switch (action) {
    case AgentConnectionAction::checkStatus: return {Kind::refresh, connection.clientKind, connection.projectID};
    case AgentConnectionAction::reconnect:
    case AgentConnectionAction::connectAgain:
        // Another app's connection cannot be made from here: its sheet has no guide.
        if (connection.clientKind == AgentConnectionClientKind::other) break;
        return {Kind::connect, connection.clientKind, connection.projectID};
    // Leaves the switch for the shared result below, which still carries the app and project but
    // asks for nothing to be done.
    case AgentConnectionAction::none: break;
    }
    return {Kind::none, connection.clientKind, connection.projectID};
}

AgentConnectionCopyButton copyButton(const AgentConnection& connection, bool isBoundHere, bool isSignedIn,
                                     bool isCopied) {
    const bool prompt = connection.clientKind == AgentConnectionClientKind::codex;
    AgentConnectionCopyButton button;
    button.copiesPrompt = prompt;
    // The copied state wins over both other titles, and the title is set before the checks below,
    // so a disabled button keeps it.
    button.title = isCopied ? "Copied" : prompt ? "Copy Setup Prompt" : "Copy URL";
    // Checked before sign-in: when the project is not here the button stays disabled with this
    // reason even for a signed-in user.
    if (!isBoundHere) {
        button.isEnabled = false;
        button.help = "This project isn't on this computer.";
        return button;
    }
    button.isEnabled = isSignedIn;
    button.help = prompt ? "Copies the prompt to paste into Codex." : "Copies this project's Dovede URL.";
    return button;
}

std::string status(const AgentConnection& connection) {
    switch (connection.status) {
    case AgentConnectionStatus::connected: return "Connected";
    case AgentConnectionStatus::awaitingVerification: return "Waiting for its first request";
    case AgentConnectionStatus::reconnectRequired:
        // Only this exact reason changes the text; other reasons read as a plain reconnect.
        return connection.revokedReason == "reuse_detected" ? "Signed out for safety" : "Reconnect required";
    case AgentConnectionStatus::projectAccessRemoved: return "No access to this project";
    case AgentConnectionStatus::disconnected: return "Disconnected";
    case AgentConnectionStatus::unknown: break;
    }
    return "Status unavailable";
}

AgentConnectionDetail::Tone tone(AgentConnectionStatus status) {
    switch (status) {
    case AgentConnectionStatus::connected: return AgentConnectionDetail::Tone::good;
    case AgentConnectionStatus::awaitingVerification:
    case AgentConnectionStatus::reconnectRequired:
    case AgentConnectionStatus::projectAccessRemoved: return AgentConnectionDetail::Tone::attention;
    case AgentConnectionStatus::disconnected:
    // An unknown status gets the same quiet tone as a disconnected one, so it does not call for
    // attention.
    case AgentConnectionStatus::unknown: break;
    }
    return AgentConnectionDetail::Tone::quiet;
}

AgentConnectionDetail detail(const AgentConnection& connection, Instant now, std::string_view locale,
                             const TimeZone& timeZone) {
    AgentConnectionDetail made;
    made.appTitle = std::string(AgentConnectionsPresentation::title(connection.clientKind));
    made.projectName = connection.projectName.value_or("an unnamed project");
    made.status = status(connection);
    made.tone = tone(connection.status);
    made.lastUsed =
        connection.lastUsedAt ? AgentConnectionsPresentation::relative(*connection.lastUsedAt, now) : "Not yet";
    // Before a first verification there is no verified time, so the creation time stands in. The
    // formatted text below is made from this same value.
    made.connectedOn = connection.verifiedAt.value_or(connection.createdAt);
    // The skeleton names only the fields (year, short month, day); their order and punctuation
    // come from the locale.
    made.connected = ZonedCalendar(timeZone, locale).formatSkeleton(made.connectedOn, "yMMMd");
    made.capabilities = capabilities(connection.scopes);
    made.action = AgentConnectionsPresentation::action(connection);
    // Looks at the status alone; the sign-in condition is applied by the separate canDisconnect
    // function.
    made.canDisconnect = isLive(connection);
    return made;
}

// Scopes are reduced to a set of short names, then known ones are taken out in a fixed order and
// the rest are listed after them. So "dovede.report", "read" and "x" give "Read and report on
// tasks; other: x", whatever order they came in.
std::string capabilities(const std::vector<std::string>& scopes) {
    std::set<std::string> present;
    for (const std::string& scope : scopes) {
        std::string_view trimmed = trimmedBlanks(scope);
        if (trimmed.empty()) continue;
        // The prefix is 7 characters long. Dropping it makes "dovede.read" and "read" the same
        // entry, so a permission given in both forms is named once.
        if (trimmed.starts_with("dovede.")) trimmed.remove_prefix(7);
        present.emplace(trimmed);
    }
    static constexpr std::pair<std::string_view, std::string_view> known[] = {
        {"read", "read"}, {"create", "create"}, {"report", "report on"}, {"complete", "complete"}};
    std::vector<std::string> words;
    for (const auto& [scope, word] : known) {
        // Erasing both tests for the scope and removes it, so what remains in the set is exactly
        // the unknown scopes, sorted by their bytes.
        if (present.erase(std::string(scope)) > 0) words.emplace_back(word);
    }
    const std::vector<std::string> others(present.begin(), present.end());
    if (words.empty()) return others.empty() ? "Nothing yet" : "Other: " + joined(others, ", ");
    std::string sentence = listed(words) + " tasks";
    // Plain ASCII arithmetic, valid because the sentence starts with a word from the table above
    // and those all begin with a lower-case letter. A new entry must do so too.
    sentence[0] = static_cast<char>(sentence[0] - 'a' + 'A');
    if (!others.empty()) sentence += "; other: " + joined(others, ", ");
    return sentence;
}

std::string listed(const std::vector<std::string>& items) {
    if (items.empty()) return {};
    if (items.size() == 1) return items.front();
    // Everything but the last item. The early returns above guarantee at least two items, so this
    // is never empty and the " and " has text on both sides.
    const std::vector<std::string> head(items.begin(), items.end() - 1);
    return joined(head, ", ") + " and " + items.back();
}

}  // namespace dovede::AgentConnectionsListPresentation
