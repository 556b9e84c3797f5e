#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/models/agents/tasks/AgentOperationRefusal.hpp"
#include "core/models/sharing/SharedWorkspaceAPIError.hpp"
#include "core/models/sharing/WorkspaceImportAPIError.hpp"
#include "core/models/sharing/WorkspaceImportOperation.hpp"
#include "core/services/workspaceapi/SharedWorkspaceAPIClienting.hpp"
#include "core/support/concurrency/Task.hpp"

// What the workspace server client sends and how it reads what comes back, as tables that
// any fixture can run: against a recording transport (every byte of the request is seen)
// or against a real server over HTTP (the server sees the same requests).
namespace dovede::testing::SharedWorkspaceWireCases {

// Identifiers the cases use, written in upper case: every path must show them in lower case.
extern const char* const workspaceText;
extern const char* const projectText;
extern const char* const otherText;
UUID workspace();
UUID project();
UUID other();

// Sample answers the operations read.
std::string workspaceJSON();
std::string envelopeJSON(std::int64_t sequence);
std::string teamJSON();
std::string momentumJSON();
std::string importResultJSON(const std::string& clientImportID, const std::string& digest);
// A consent request for the authorization `otherText`, one connection of the project,
// and the project's setup.
std::string agentConsentJSON();
std::string agentConnectionJSON();
std::string agentConnectionSetupJSON();

// One operation: its request on the wire and an answer it reads.
struct EndpointCase {
    std::string operation;
    std::string method;
    // Path and query, exactly as sent.
    std::string target;
    // The keys of the JSON body, sorted; none when the request carries no body (and so no
    // "Content-Type").
    std::optional<std::vector<std::string>> bodyKeys;
    // A 2xx body the operation reads (status 200).
    std::string reply;
    // Calls the operation with the token; true when it succeeded.
    std::function<Task<bool>(SharedWorkspaceAPIClienting&, std::string accessToken)> call;
};
std::vector<EndpointCase> endpointCases();

// A JSON-family answer outside 2xx and the error it must give.
struct ServerErrorCase {
    std::string name;
    long status = 0;
    std::string body;
    SharedWorkspaceAPIError error;
};
std::vector<ServerErrorCase> serverErrorCases();

// An agent-family answer and the refusal it must give.
struct AgentRefusalCase {
    std::string name;
    long status = 0;
    std::string body;
    AgentOperationRefusal refusal;
};
std::vector<AgentRefusalCase> agentRefusalCases();

// An import-family answer, for one operation, and the error it must give.
struct ImportErrorCase {
    std::string name;
    WorkspaceImportOperation operation = WorkspaceImportOperation::create;
    long status = 0;
    std::string body;
    std::optional<std::string> retryAfter;
    WorkspaceImportAPIError error;
};
std::vector<ImportErrorCase> importErrorCases();

// A storage answer outside 2xx and the error of the upload ("upload") or download.
struct StorageErrorCase {
    std::string name;
    std::string operation;
    long status = 0;
    std::string body;
    SharedWorkspaceAPIError error;
};
std::vector<StorageErrorCase> storageErrorCases();

}  // namespace dovede::testing::SharedWorkspaceWireCases
