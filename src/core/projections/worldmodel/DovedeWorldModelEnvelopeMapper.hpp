#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/models/people/Person.hpp"
#include "core/models/worldmodel/WorldModelEnvelope.hpp"

namespace dovede {

struct WorkspaceEvent;

// Which workspace events leave the computer, and as what: seven kinds of event can give an
// envelope, carrying identifiers, statuses, kinds, codes and times only (never titles,
// summaries, notes, reason texts or attachments). Pure: the same inputs give the same
// envelope.
namespace DovedeWorldModelEnvelopeMapper {

// The envelope of one event, or none for an event that is not exported. The tenant id is
// used as given; the account e-mail is trimmed and lower-cased; a project id is trimmed and
// left out when blank.
std::optional<WorldModelEnvelope> envelope(const WorkspaceEvent& event, std::string_view tenantID,
                                           const std::optional<std::string>& projectID, const Person& actor,
                                           std::string_view accountEmail);

// The envelopes of the events that give one, in the events' order.
std::vector<WorldModelEnvelope> envelopes(std::span<const WorkspaceEvent> events, std::string_view tenantID,
                                          const std::optional<std::string>& projectID, const Person& actor,
                                          std::string_view accountEmail);

}  // namespace DovedeWorldModelEnvelopeMapper

}  // namespace dovede
