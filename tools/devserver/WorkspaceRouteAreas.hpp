#pragma once

namespace httplib {
class Server;
}  // namespace httplib

// The areas of the workspace API, each adding its own routes. Within the server's
// router a literal segment never collides with a UUID capture, so the areas may be
// installed in any order.
namespace dovede::devserver {

class WorkspaceAreaContext;

// Workspaces, their projects and event logs, and a workspace's life.
void installWorkspaceEndpoints(httplib::Server& server, WorkspaceAreaContext& shared);
// Workspace invitations and notifications.
void installInvitationEndpoints(httplib::Server& server, WorkspaceAreaContext& shared);
// Yondel company invitations, and the test-only route that makes a company with them.
void installCompanyEndpoints(httplib::Server& server, WorkspaceAreaContext& shared);
// Teams, and moving a workspace between its owner and a team.
void installTeamEndpoints(httplib::Server& server, WorkspaceAreaContext& shared);
// Attachments and their presigned storage transfers.
void installAttachmentEndpoints(httplib::Server& server, WorkspaceAreaContext& shared);
// Imports and their receipts.
void installImportEndpoints(httplib::Server& server, WorkspaceAreaContext& shared);
// Each account's time away and a workspace's view of it.
void installAvailabilityEndpoints(httplib::Server& server, WorkspaceAreaContext& shared);
// A project's agent reporting: turning it on, a task's agent work and the owner's operations.
void installAgentTaskEndpoints(httplib::Server& server, WorkspaceAreaContext& shared);
// A workspace's momentum views.
void installMomentumEndpoints(httplib::Server& server, WorkspaceAreaContext& shared);
// The world-model ingest.
void installWorldModelEndpoints(httplib::Server& server, WorkspaceAreaContext& shared);
// Agent consent requests and their decisions, the user's agent connections and a
// project's connection setup.
void installAgentConnectionEndpoints(httplib::Server& server, WorkspaceAreaContext& shared);

// How an agent application authorizes itself: the metadata documents, registration, the
// sign-in form that leaves a consent request, and the token endpoint.
void installAgentAuthorizationEndpoints(httplib::Server& server, WorkspaceAreaContext& shared);

// Each project's MCP endpoint for connected agents, and the test-only token route.
void installMcpEndpoint(httplib::Server& server, WorkspaceAreaContext& shared);

}  // namespace dovede::devserver
