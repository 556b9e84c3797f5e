#pragma once

#include <string>

#include "core/services/workspaceapi/AgentConnectionsClienting.hpp"
#include "core/services/workspaceapi/AgentTasksClienting.hpp"
#include "core/services/workspaceapi/MomentumClienting.hpp"
#include "core/services/workspaceapi/SharedAttachmentsClienting.hpp"
#include "core/services/workspaceapi/SharedInvitationsClienting.hpp"
#include "core/services/workspaceapi/SharedTeamsClienting.hpp"
#include "core/services/workspaceapi/SharedWorkspaceAPIResult.hpp"
#include "core/services/workspaceapi/SharedWorkspacesClienting.hpp"
#include "core/services/workspaceapi/TimeAwayClienting.hpp"
#include "core/services/workspaceapi/WorkspaceImportsClienting.hpp"

namespace dovede {

// The whole workspace server, for the parts that reach every area of it (the store holds
// one, made for the account's server address). A part that uses one area takes that area's
// port instead, and a fake of it implements only that port.
//
// Every operation runs on the main thread and is pure virtual: an implementation says what
// each one does. Implementations hold no cache: a new base URL applies to requests built
// afterwards.
//
// The ports are virtual bases, so an implementation may take each area's operations from
// a class that implements that port alone (the HTTP client is its area clients together).
class SharedWorkspaceAPIClienting : public virtual SharedWorkspacesClienting,
                                    public virtual SharedInvitationsClienting,
                                    public virtual SharedTeamsClienting,
                                    public virtual SharedAttachmentsClienting,
                                    public virtual WorkspaceImportsClienting,
                                    public virtual TimeAwayClienting,
                                    public virtual AgentTasksClienting,
                                    public virtual MomentumClienting,
                                    public virtual AgentConnectionsClienting {
public:
    // Every port names the same alias; this one settles which the composite means.
    template <typename T>
    using Result = SharedWorkspaceAPIResult<T>;

    ~SharedWorkspaceAPIClienting() override = default;

    virtual std::string baseURL() const = 0;
    virtual void setBaseURL(std::string baseURL) = 0;
};

}  // namespace dovede
