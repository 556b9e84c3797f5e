/*
 * Turns a sync session snapshot, and separately a workspace's member roster, into JSON objects and
 * back. The session codec passes its project lists, freshness and cadence on as typed values, so a
 * change to one of the smaller codecs also changes the session's JSON. Each encode and decode pair
 * repeats its key strings by hand, so a key renamed on one side must be renamed on the other. What
 * encode puts out with writeIfPresent, decode takes in with readOptional; the rest pairs write
 * with readRequired. No state is kept between calls.
 */
#include "core/models/sync/SyncSessionProjectionJson.hpp"

#include "core/json/JsonCoding.hpp"
#include "core/support/text/IsolatedText.hpp"
#include "core/support/types/Overloaded.hpp"

// hand-written: the freshness is a union told apart by a "phase" member beside its fields
namespace dovede::json {

Json Codec<SyncFreshnessProjection>::encode(const SyncFreshnessProjection& value) {
    Json out = Json::object();
    // There is no catch-all handler, so a new alternative in the freshness variant fails to
    // compile until it gets a phase here. The if chain in decode has no such check and must be
    // extended by hand with the same phase string.
    std::visit(Overloaded{
                   [&](const SyncFreshnessProjection::UpToDate& c) {
                       write(out, "phase", std::string("upToDate"));
                       write(out, "since", c.since);
                   },
                   [&](const SyncFreshnessProjection::OfflineRetrying& c) {
                       write(out, "phase", std::string("offlineRetrying"));
                       write(out, "message", c.message);
                   },
                   [&](const SyncFreshnessProjection::AuthorizationRejected& c) {
                       write(out, "phase", std::string("authorizationRejected"));
                       write(out, "message", c.message);
                   },
                   [&](const SyncFreshnessProjection::Idle& c) {
                       write(out, "phase", std::string("idle"));
                       // An idle state without a reason becomes just {"phase":"idle"}, which
                       // decode turns back into Idle with no reason.
                       writeIfPresent(out, "reason", c.reason);
                   },
               },
               value.value);
    return out;
}

SyncFreshnessProjection Codec<SyncFreshnessProjection>::decode(const Json& json) {
    // Checked before any key is looked up, since everything below treats the value as an object.
    expectObject(json);
    // The phase has to be read first because it decides which other member is needed: "since" for
    // upToDate, "message" for the two failure cases. Members belonging to another phase are not
    // looked at.
    const auto phase = readRequired<std::string>(json, "phase");
    if (phase == "upToDate") return SyncFreshnessProjection::UpToDate{readRequired<Instant>(json, "since")};
    if (phase == "offlineRetrying") {
        return SyncFreshnessProjection::OfflineRetrying{readRequired<std::string>(json, "message")};
    }
    if (phase == "authorizationRejected") {
        return SyncFreshnessProjection::AuthorizationRejected{readRequired<std::string>(json, "message")};
    }
    // The one phase whose extra member may be missing, matching writeIfPresent in encode.
    if (phase == "idle") return SyncFreshnessProjection::Idle{readOptional<std::string>(json, "reason")};
    // Reached by a phase that matches none of the four strings exactly; the comparison is
    // case-sensitive, so "Idle" ends up here. Nothing is returned after this call, so it must not
    // come back.
    throwDataCorrupted("Cannot initialize SyncFreshnessProjection from invalid phase " + IsolatedText::quotedReason(phase));
}

Json Codec<SyncCadenceProjection>::encode(const SyncCadenceProjection& value) {
    Json out = Json::object();
    write(out, "deltaPollIntervalSeconds", value.deltaPollIntervalSeconds);
    write(out, "tickIntervalSeconds", value.tickIntervalSeconds);
    write(out, "sharedEditCommitSeconds", value.sharedEditCommitSeconds);
    return out;
}

SyncCadenceProjection Codec<SyncCadenceProjection>::decode(const Json& json) {
    expectObject(json);
    // The three doubles are matched to the fields by position, not by key. Swapping two of them,
    // here or in the struct's declaration, would still compile and would silently exchange the
    // intervals.
    return {readRequired<double>(json, "deltaPollIntervalSeconds"), readRequired<double>(json, "tickIntervalSeconds"),
            readRequired<double>(json, "sharedEditCommitSeconds")};
}

Json Codec<SharedProjectSyncProjection>::encode(const SharedProjectSyncProjection& value) {
    Json out = Json::object();
    write(out, "id", value.id);
    write(out, "workspaceID", value.workspaceID);
    write(out, "serverProjectID", value.serverProjectID);
    write(out, "workspaceName", value.workspaceName);
    write(out, "projectName", value.projectName);
    write(out, "boardMode", value.boardMode);
    write(out, "role", value.role);
    // Left out when unset, so a reader can tell "not stated" from an explicit false.
    writeIfPresent(out, "isSwitchable", value.isSwitchable);
    return out;
}

SharedProjectSyncProjection Codec<SharedProjectSyncProjection>::decode(const Json& json) {
    expectObject(json);
    // Filled by position in the struct's field order. The two UUIDs and the two names are
    // neighbours of the same type, so the compiler would not notice if either pair were exchanged.
    return {readRequired<ProjectID>(json, "id"),
            readRequired<UUID>(json, "workspaceID"),
            readRequired<UUID>(json, "serverProjectID"),
            readRequired<std::string>(json, "workspaceName"),
            readRequired<std::string>(json, "projectName"),
            readRequired<ProjectBoardMode>(json, "boardMode"),
            readRequired<SharedWorkspaceRole>(json, "role"),
            readOptional<bool>(json, "isSwitchable")};
}

Json Codec<UnboundSharedProjectProjection>::encode(const UnboundSharedProjectProjection& value) {
    Json out = Json::object();
    write(out, "id", value.id);
    write(out, "workspaceID", value.workspaceID);
    write(out, "serverProjectID", value.serverProjectID);
    write(out, "workspaceName", value.workspaceName);
    write(out, "projectName", value.projectName);
    return out;
}

UnboundSharedProjectProjection Codec<UnboundSharedProjectProjection>::decode(const Json& json) {
    expectObject(json);
    // Same positional rule as for the bound project above: the order of reads must follow the
    // struct's fields, with the ID pair and the name pair being the easy ones to mix up.
    return {readRequired<ProjectID>(json, "id"), readRequired<UUID>(json, "workspaceID"),
            readRequired<UUID>(json, "serverProjectID"), readRequired<std::string>(json, "workspaceName"),
            readRequired<std::string>(json, "projectName")};
}

Json Codec<SharedWorkspaceMemberProjection>::encode(const SharedWorkspaceMemberProjection& value) {
    Json out = Json::object();
    write(out, "userID", value.userID);
    writeIfPresent(out, "displayName", value.displayName);
    write(out, "role", value.role);
    return out;
}

SharedWorkspaceMemberProjection Codec<SharedWorkspaceMemberProjection>::decode(const Json& json) {
    expectObject(json);
    // A member without a display name still decodes; a missing user ID or role is not allowed for.
    return {readRequired<UUID>(json, "userID"), readOptional<std::string>(json, "displayName"),
            readRequired<SharedWorkspaceRole>(json, "role")};
}

Json Codec<SharedWorkspaceRosterProjection>::encode(const SharedWorkspaceRosterProjection& value) {
    Json out = Json::object();
    write(out, "workspaceID", value.workspaceID);
    write(out, "projectID", value.projectID);
    write(out, "members", value.members);
    return out;
}

SharedWorkspaceRosterProjection Codec<SharedWorkspaceRosterProjection>::decode(const Json& json) {
    expectObject(json);
    // Filled by field name, so reordering the struct's fields cannot misplace a value here.
    SharedWorkspaceRosterProjection roster;
    roster.workspaceID = readRequired<UUID>(json, "workspaceID");
    roster.projectID = readRequired<ProjectID>(json, "projectID");
    // Each element goes through the member codec above, so the members have to meet its rules as
    // well.
    roster.members = readRequired<std::vector<SharedWorkspaceMemberProjection>>(json, "members");
    return roster;
}

Json Codec<SyncSessionProjection>::encode(const SyncSessionProjection& value) {
    Json out = Json::object();
    write(out, "projects", value.projects);
    writeIfPresent(out, "activeProjectID", value.activeProjectID);
    write(out, "freshness", value.freshness);
    write(out, "cadence", value.cadence);
    writeIfPresent(out, "availableCount", value.availableCount);
    // Written without a presence test, like projects, because decode reads both lists with
    // readRequired; leaving out an empty list would make the output unreadable to it.
    write(out, "unboundProjects", value.unboundProjects);
    writeIfPresent(out, "cachedEventCount", value.cachedEventCount);
    writeIfPresent(out, "localEventLogPath", value.localEventLogPath);
    writeIfPresent(out, "serverLatestSequence", value.serverLatestSequence);
    writeIfPresent(out, "viewerPersonID", value.viewerPersonID);
    return out;
}

SyncSessionProjection Codec<SyncSessionProjection>::decode(const Json& json) {
    expectObject(json);
    // With ten fields, several sharing a type, assignment by name keeps each key beside the field
    // it fills. The order of these reads only decides which problem is met first when several
    // members are bad.
    SyncSessionProjection session;
    session.projects = readRequired<std::vector<SharedProjectSyncProjection>>(json, "projects");
    session.activeProjectID = readOptional<ProjectID>(json, "activeProjectID");
    session.freshness = readRequired<SyncFreshnessProjection>(json, "freshness");
    session.cadence = readRequired<SyncCadenceProjection>(json, "cadence");
    // Optional, as are the other two integers below, so an unknown number stays distinct from
    // zero.
    session.availableCount = readOptional<std::int64_t>(json, "availableCount");
    session.unboundProjects = readRequired<std::vector<UnboundSharedProjectProjection>>(json, "unboundProjects");
    session.cachedEventCount = readOptional<std::int64_t>(json, "cachedEventCount");
    session.localEventLogPath = readOptional<std::string>(json, "localEventLogPath");
    session.serverLatestSequence = readOptional<std::int64_t>(json, "serverLatestSequence");
    session.viewerPersonID = readOptional<std::string>(json, "viewerPersonID");
    return session;
}

}  // namespace dovede::json
