/*
 * Puts the workspace API together around one shared context, built from what the server supplies
 * and held in Impl. install hands that context to each area's installer, and the remaining methods
 * use it to answer the surrounding server's questions about membership and agent tokens, and to
 * pass account name changes on to the projects.
 */
#include "devserver/WorkspaceRoutes.hpp"

#include <httplib.h>

#include <nlohmann/json.hpp>

#include "devserver/people/AccountPersonWrites.hpp"
#include "devserver/WorkspaceAreaContext.hpp"
#include "devserver/WorkspaceRouteAreas.hpp"
#include "devserver/agents/AgentBearer.hpp"

namespace dovede::devserver {

struct WorkspaceRoutes::Impl {
    WorkspaceAreaContext shared;

    explicit Impl(WorkspaceRoutesContext context) : shared(std::move(context)) {}
};

WorkspaceRoutes::WorkspaceRoutes(WorkspaceRoutesContext context) : impl_(std::make_unique<Impl>(std::move(context))) {}
// Defined here, where Impl is complete: unique_ptr cannot delete the type that the header only
// declares.
WorkspaceRoutes::~WorkspaceRoutes() = default;

void WorkspaceRoutes::install(httplib::Server& server) {
    installWorkspaceEndpoints(server, impl_->shared);
    installInvitationEndpoints(server, impl_->shared);
    installCompanyEndpoints(server, impl_->shared);
    installImportEndpoints(server, impl_->shared);
    installTeamEndpoints(server, impl_->shared);
    installAvailabilityEndpoints(server, impl_->shared);
    installAgentTaskEndpoints(server, impl_->shared);
    installMomentumEndpoints(server, impl_->shared);
    installWorldModelEndpoints(server, impl_->shared);
    installAgentConnectionEndpoints(server, impl_->shared);
    installAgentAuthorizationEndpoints(server, impl_->shared);
    installMcpEndpoint(server, impl_->shared);
    installAttachmentEndpoints(server, impl_->shared);
}

bool WorkspaceRoutes::reachesWorkspace(const std::string& workspaceText, const StoredUser& user) {
    // The access check reports a refusal by filling in a response. Only its yes or no matters
    // here, so that response is dropped.
    httplib::Response unused;
    return impl_->shared.access(workspaceText, user, unused, true).has_value();
}

bool WorkspaceRoutes::holdsLiveAgentToken(std::string_view authorization) {
    return AgentBearer::holder(impl_->shared, authorization).has_value();
}

void WorkspaceRoutes::setAccountPeopleRight() { AccountPersonWrites::setRightEverywhere(impl_->shared.context); }

void WorkspaceRoutes::accountRenamed(const StoredUser& user) {
    AccountPersonWrites::accountRenamed(impl_->shared.context, user);
}

}  // namespace dovede::devserver
