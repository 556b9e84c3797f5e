#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "devserver/StoredMember.hpp"
#include "devserver/StoredProject.hpp"
#include "devserver/StoredWorkspace.hpp"
#include "devserver/tables/WorkspaceConnection.hpp"

namespace dovede::devserver {

// The receipts of imports, each kept with the workspace the import made.
class ImportTables {
public:
    explicit ImportTables(WorkspaceConnection& connection) : connection_(connection) {}

    struct ImportReceipt {
        std::string digest;
        std::string result;  // the reply's JSON text
    };
    std::optional<ImportReceipt> importReceipt(const std::string& userID, const std::string& clientImportID);
    // The workspace with its project and events, and the receipt, in one transaction.
    bool createImportedWorkspace(const StoredWorkspace& workspace, const StoredMember& owner,
                                 const StoredProject& project, const std::vector<std::string>& envelopes,
                                 const std::string& userID, const std::string& clientImportID,
                                 const ImportReceipt& receipt);

private:
    WorkspaceConnection& connection_;
};

}  // namespace dovede::devserver
