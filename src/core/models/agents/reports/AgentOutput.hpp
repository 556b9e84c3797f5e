#pragma once

#include <optional>
#include <string>
#include <tuple>

#include "core/models/agents/reports/AgentOutputLocator.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede {

// One thing an agent produced for a task, identified by its `id`.
struct AgentOutput {
    std::string id;
    std::string title;
    // A short word or phrase for the sort of output; words may be joined by underscores.
    std::string kind;
    AgentOutputLocator locator;

    static constexpr auto members = std::tuple{
        &AgentOutput::id, &AgentOutput::title, &AgentOutput::kind, &AgentOutput::locator
    };

    // The kind as a display title: underscores become spaces, spaces and tabs at both
    // ends go, the text is lower-cased and its first character upper-cased
    // ("pull_request" reads "Pull request").
    std::string kindTitle() const;

    // The address at which a web output may be opened outside the application: only an
    // absolute "https" address (scheme in any letter case) with a host and without any
    // user information. Attachments, and every other address, give none. The text is
    // returned unchanged; an address holding characters that a URL may not carry is
    // refused rather than escaped.
    std::optional<std::string> externalURL() const;
    // Whether `externalURL` gives one, without copying it.
    bool hasExternalURL() const;

    friend bool operator==(const AgentOutput&, const AgentOutput&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::AgentOutput);
