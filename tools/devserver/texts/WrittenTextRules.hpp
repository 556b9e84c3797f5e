#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/models/commands/WorkspaceCommand.hpp"
#include "core/models/events/WorkspaceEvent.hpp"
#include <nlohmann/json_fwd.hpp>

#include "devserver/AppendRefusal.hpp"

// How long the texts a teammate writes may be, and which characters they may hold, on every
// road into the server (commands, uploaded histories, imports, agents, the world-model
// ingest): the bounds and control rule of one table (`TextFieldLimits`). A teammate's window
// lays out what the server keeps, so text past them, or holding a control character (a
// terminal escape, NUL, a direction override) other than the line breaks and tab a text of
// many lines keeps, is refused with a sentence naming the field, never stored. Histories
// already stored with such text still load: only what comes in is checked.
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
// bound, or, for a member named as a long text is (a summary, a description), the long one,
// or holding a control character other than line breaks and tabs. The sentence names the
// member by its path ("payload.title").
std::optional<std::string> envelopeFault(const nlohmann::json& envelope);

}  // namespace dovede::devserver::WrittenTextRules
