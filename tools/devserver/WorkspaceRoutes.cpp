#include "devserver/WorkspaceRoutes.hpp"

#include <httplib.h>

#include "devserver/WorkspaceAreaContext.hpp"
#include "devserver/WorkspaceRouteAreas.hpp"

namespace dovede::devserver {

struct WorkspaceRoutes::Impl {
    WorkspaceAreaContext shared;

    explicit Impl(WorkspaceRoutesContext context) : shared(std::move(context)) {}
};

WorkspaceRoutes::WorkspaceRoutes(WorkspaceRoutesContext context) : impl_(std::make_unique<Impl>(std::move(context))) {}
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

}  // namespace dovede::devserver
