#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace dovede {

// What a failed stop or reopen tells the owner: each kind has a sentence per command.
enum class AgentOperationFailure { signedOut, network, noAccess, agentsOff, updateRequired, serverTooOld, other };

// The kind of a refusal by its status and code; codes match exactly, case included.
// `network` never comes from here: it is the kind of a request that got no answer.
AgentOperationFailure agentOperationFailure(std::int64_t status, const std::optional<std::string>& code);

}  // namespace dovede
