#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/models/commands/WorkspaceCommand.hpp"
#include "core/models/events/WorkspaceEvent.hpp"
#include <nlohmann/json_fwd.hpp>

#include "devserver/AppendRefusal.hpp"

// How long the texts a teammate writes may be on every road into the server (commands,
// uploaded histories, imports, agents, the world-model ingest): the bounds of one table
// (`TextFieldLimits`). A teammate's window lays out what the server keeps, so text past
// them is refused with a sentence naming the field and its limit, never stored. Histories
// already stored with longer text still load: only what comes in is checked.
namespace dovede::devserver::WrittenTextRules {

// The sentence refusing a task's title and summary as they would be stored, if either is
// too long.
std::optional<std::string> taskFault(std::string_view title, std::string_view summary);

// Why a client's command may not be recorded for its texts, if it may not: each as the
// reducer stores it (trimmed). 422 "COMMAND_INVALID" with the sentence.
std::optional<AppendRefusal> refusal(const WorkspaceCommand& command);

// Why an uploaded history's event may not be kept, if it may not: one of its texts too long.
std::optional<std::string> uploadedFault(const WorkspaceEvent& event);

// Why a world-model envelope may not be kept, if it may not: a text in it past the short
// bound, or, for a member named as a long text is (a summary, a description), the long one.
// The sentence names the member by its path ("payload.title").
std::optional<std::string> envelopeFault(const nlohmann::json& envelope);

}  // namespace dovede::devserver::WrittenTextRules
