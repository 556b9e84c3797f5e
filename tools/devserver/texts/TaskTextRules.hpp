#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/models/commands/WorkspaceCommand.hpp"
#include "core/models/events/WorkspaceEvent.hpp"
#include "devserver/AppendRefusal.hpp"

// How long a task's title and summary the server takes, on every road that writes one
// (commands, uploaded histories, imports, agents): the import's own limits
// (`WorkItemTextLimits`). A teammate's window lays out what the server keeps, so text past
// them is refused with a sentence naming the limit, never stored. Histories already stored
// with longer text still load.
namespace dovede::devserver::TaskTextRules {

// The sentence refusing a title and a summary as they would be stored, if either is too long.
std::optional<std::string> fault(std::string_view title, std::string_view summary);

// Why a client's command may not be recorded for its task texts, if it may not: each as the
// reducer stores it (trimmed). 422 "COMMAND_INVALID" with the sentence.
std::optional<AppendRefusal> refusal(const WorkspaceCommand& command);

// Why an uploaded history's event may not be kept, if it may not: a task's title or
// summary too long, in a task it creates, loads or restores or in a change of its texts.
std::optional<std::string> uploadedFault(const WorkspaceEvent& event);

}  // namespace dovede::devserver::TaskTextRules
