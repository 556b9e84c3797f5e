#pragma once

#include <memory>
#include <optional>

#include "core/models/sync/SharedWriteResult.hpp"
#include "core/support/concurrency/OneShotValue.hpp"

namespace dovede {

// The user's shared edits as a gesture meets them: they go before it, so a gesture never
// overtakes what was typed. The shared-edit session answers it. Main thread only.
class SharedEditHandoff {
public:
    // The answer of one shared edit's send: given once, awaited by anyone.
    using EditWrite = std::shared_ptr<OneShotValue<SharedWriteResult>>;

    virtual ~SharedEditHandoff() = default;

    // Sends the owed edits now; none when nothing was sent.
    virtual std::optional<EditWrite> sendSharedEditDraft() = 0;
    virtual std::optional<EditWrite> sharedEditInFlight() const = 0;
};

}  // namespace dovede
