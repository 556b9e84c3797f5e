#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "devserver/tables/WorkspaceConnection.hpp"

namespace dovede::devserver {

// Small records kept as JSON documents of a kind (teams' settings, availability, agent
// connections and tokens, world-model envelopes): a new kind of record needs no table.
class DocumentTables {
public:
    explicit DocumentTables(WorkspaceConnection& connection) : connection_(connection) {}

    bool putDocument(const std::string& kind, const std::string& id, const std::string& ownerID,
                     const std::string& body);
    std::optional<std::string> document(const std::string& kind, const std::string& id);
    std::vector<std::string> documents(const std::string& kind);
    std::vector<std::string> documentsOwnedBy(const std::string& kind, const std::string& ownerID);
    bool deleteDocument(const std::string& kind, const std::string& id);
    struct Document {
        std::string kind;
        std::string id;
        std::string ownerID;
        std::string body;
    };
    // Writes every document or none, in one transaction.
    bool putDocuments(const std::vector<Document>& documents);

private:
    WorkspaceConnection& connection_;
};

}  // namespace dovede::devserver
