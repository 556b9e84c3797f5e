#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/models/workspace/TextField.hpp"

namespace dovede {

struct WorkspaceCommand;
struct WorkspaceEvent;

// The free texts a command or an event writes into a project, each under its field, so that
// every road that takes one holds it to the field's bound and control rule (TextFieldLimits). People's names
// and roles keep the person rules' own bound and files' names the attachments'; agents'
// reports keep the agent tools'.
namespace WrittenTexts {

struct Written {
    TextField field;
    // Views into the command or event: valid while it is.
    std::string_view text;
    // Whether the text is kept as it is written. The name a command carries for a person a
    // blocker waits on is not (her own record names her): it keeps the bound alone.
    bool kept = true;
};

// Each text of a command as the reducer keeps it (trimmed).
std::vector<Written> ofCommand(const WorkspaceCommand& command);
// Each text of an event as it stands, the copies of a task's texts a blocker keeps included.
std::vector<Written> ofEvent(const WorkspaceEvent& event);

// The sentence refusing the first text past its bound or holding a control character its
// field does not keep (`TextFieldLimits::holdsRefusedControl`), naming its field.
std::optional<std::string> fault(const std::vector<Written>& texts);

}  // namespace WrittenTexts
}  // namespace dovede
