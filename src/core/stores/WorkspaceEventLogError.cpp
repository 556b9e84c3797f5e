#include "core/stores/WorkspaceEventLogError.hpp"

namespace dovede {

std::string WorkspaceEventLogError::errorDescription() const {
    struct Describe {
        std::string operator()(const UnsupportedSchemaVersion& error) const {
            return "Workspace data uses an unsupported schema version: " + std::to_string(error.version) + ".";
        }
        std::string operator()(const CorruptFile& error) const {
            return "Workspace data could not be read. The original file was left untouched. " + error.detail;
        }
        std::string operator()(const WriteFailed& error) const {
            return "Workspace changes could not be saved. " + error.detail;
        }
    };
    return std::visit(Describe{}, value);
}

}  // namespace dovede
