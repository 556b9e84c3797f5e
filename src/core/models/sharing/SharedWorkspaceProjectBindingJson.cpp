/*
 * Converts a project binding to and from a JSON object, one key at a time. The two directions
 * share no table, so a key added or renamed in one must be changed by hand in the other.
 */
#include "core/models/sharing/SharedWorkspaceProjectBindingJson.hpp"

#include "core/json/JsonCoding.hpp"

// hand-written: a missing contract version follows the board mode read before it
namespace dovede::json {

Json Codec<SharedWorkspaceProjectBinding>::encode(const SharedWorkspaceProjectBinding& value) {
    Json out = Json::object();
    write(out, "localProjectID", value.localProjectID);
    write(out, "workspaceID", value.workspaceID);
    write(out, "serverProjectID", value.serverProjectID);
    write(out, "workspaceName", value.workspaceName);
    write(out, "projectName", value.projectName);
    write(out, "boardMode", value.boardMode);
    write(out, "eventContractVersion", value.eventContractVersion);
    write(out, "role", value.role);
    write(out, "lastServerSequence", value.lastServerSequence);
    return out;
}

SharedWorkspaceProjectBinding Codec<SharedWorkspaceProjectBinding>::decode(const Json& json) {
    expectObject(json);
    // Starts from the struct's defaults, but every field is assigned below, so none of them
    // survives into the result.
    SharedWorkspaceProjectBinding binding;
    binding.localProjectID = readRequired<ProjectID>(json, "localProjectID");
    binding.workspaceID = readRequired<UUID>(json, "workspaceID");
    binding.serverProjectID = readRequired<UUID>(json, "serverProjectID");
    binding.workspaceName = readRequired<std::string>(json, "workspaceName");
    binding.projectName = readRequired<std::string>(json, "projectName");
    binding.boardMode = readOr<ProjectBoardMode>(json, "boardMode", ProjectBoardMode::personal);
    // Must stay after the board mode is read, since the fallback is computed from it. With both
    // keys missing, the mode is first set to personal and the version is then the one for
    // personal, not the struct's initial 2.
    binding.eventContractVersion =
        readOr<std::int64_t>(json, "eventContractVersion", eventContractVersion(binding.boardMode));
    // No fallback is given here, although the struct itself starts out as member.
    binding.role = readRequired<SharedWorkspaceRole>(json, "role");
    binding.lastServerSequence = readRequired<std::int64_t>(json, "lastServerSequence");
    return binding;
}

}  // namespace dovede::json
