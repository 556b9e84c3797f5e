#include "core/projections/connections/AgentConsentReview.hpp"

#include <limits>

#include "core/projections/connections/AgentConnectionsPresentation.hpp"
#include "core/support/text/HostDisplay.hpp"
#include "core/support/text/IsolatedText.hpp"
#include "core/support/text/ServerURL.hpp"
#include "core/support/text/ShownName.hpp"
#include "core/support/text/Text.hpp"

namespace dovede::AgentConsentReview {

std::string scopeTitle(std::string_view scope) {
    if (scope == "dovede.read") return "Read agent tasks and progress (required)";
    if (scope == "dovede.create") return "Create agent tasks";
    if (scope == "dovede.report") return "Report plans and progress";
    if (scope == "dovede.complete") return "Complete agent attempts";
    return std::string(scope);
}

std::string defaultAgentName(AgentConnectionClientKind kind, std::string_view projectName) {
    return std::string(AgentConnectionsPresentation::title(kind)) + " on " + std::string(projectName);
}

// What was typed, without the characters a name may not hold (a control, a direction
// control), trimmed; its length is judged by `canApprove`.
std::string agentName(std::string_view typed) {
    return ShownName::cleaned(typed, std::numeric_limits<std::size_t>::max());
}

std::string prefilledAgentName(const AgentConsent& consent) {
    // The requesting app names itself and the server names the project: both are outside
    // text, cleaned as any name, so the field neither turns around nor carries controls.
    const std::string projectName = ShownName::cleaned(consent.project.name, agentNameMaximum);
    // "Other apps" names a group, not an app: when the request's kind is not one we know, the
    // name the app registered under says better which agent this is.
    const std::string clientName = ShownName::cleaned(consent.client.name, agentNameMaximum);
    if (consent.client.kindHint == AgentConnectionClientKind::other && !clientName.empty()) {
        return ShownName::cleaned(clientName + " on " + projectName, agentNameMaximum);
    }
    return ShownName::cleaned(defaultAgentName(consent.client.kindHint, projectName), agentNameMaximum);
}

std::string sentAgentName(std::string_view typed, AgentConnectionClientKind kind, const AgentConsent& consent) {
    if (consent.reconnect(kind)) return agentName(defaultAgentName(kind, consent.project.name));
    return agentName(typed);
}

bool canApprove(std::string_view typedName, const std::set<std::string>& scopes, bool isWorking) {
    if (isWorking) return false;
    const std::size_t length = text::unicodeScalarCount(agentName(typedName));
    if (length < agentNameMinimum || length > agentNameMaximum) return false;
    return scopes.contains(std::string(requiredScope));
}

namespace {

std::string_view withoutBrackets(std::string_view host) {
    while (!host.empty() && (host.front() == '[' || host.front() == ']')) host.remove_prefix(1);
    while (!host.empty() && (host.back() == '[' || host.back() == ']')) host.remove_suffix(1);
    return host;
}

bool equalIgnoringASCIICase(std::string_view lhs, std::string_view rhs) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lhs.size() != rhs.size()) return false;
    for (std::size_t i = 0; i < lhs.size(); ++i) {
        if (lower(lhs[i]) != lower(rhs[i])) return false;
    }
    return true;
}

}  // namespace

std::optional<std::string> returnURL(const AgentConsentCallback& callback, std::string_view shownHost, Instant now) {
    auto url = callback.url(now);
    if (!url) return std::nullopt;
    const auto parts = ServerURL::split(*url);
    if (!parts || !parts->host) return std::nullopt;
    if (!equalIgnoringASCIICase(withoutBrackets(*parts->host), withoutBrackets(shownHost))) return std::nullopt;
    return url;
}

}  // namespace dovede::AgentConsentReview

namespace dovede::AgentConsentCopy {

// Every value below comes from the server or the requesting app: each is isolated, so that
// none can reorder the sentence it stands in.
std::string signedInAs(std::string_view email) { return "Signed in as " + IsolatedText::isolated(email); }
std::string project(std::string_view name) { return "Project: " + IsolatedText::isolated(name); }
// A host that mixes scripts is shown in its ASCII form, which cannot pass for another host.
std::string returnsTo(std::string_view host) { return "Returns to: " + IsolatedText::isolated(HostDisplay::shown(host)); }

std::string reconnects(const AgentConsent::Reconnect& reconnect) {
    return "Reconnects \u201C" + IsolatedText::isolated(reconnect.agentLabel) +
           "\u201D, the agent this app already uses here" +
           (reconnect.signsOut ? ", and signs out its old connection." : ".");
}

std::string persistence(std::int64_t inactivityDays) {
    return "Access renews automatically until you disconnect. After " + std::to_string(inactivityDays) +
           " days without a successful refresh, sign-in is required again.";
}

}  // namespace dovede::AgentConsentCopy
