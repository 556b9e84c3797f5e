/*
 * Writes and reads the viewer's projection key by key; a nested person goes through the
 * PersonReferenceProjection codec.
 */
#include "core/models/people/ViewerProjectionJson.hpp"

#include "core/json/JsonCoding.hpp"
#include "core/models/people/PersonReferenceProjectionJson.hpp"

namespace dovede::json {

Json Codec<ViewerProjection>::encode(const ViewerProjection& value) {
    Json out = Json::object();
    write(out, "personID", value.personID);
    // With no person the key is left out, which decode accepts because it reads "person" as
    // optional.
    writeIfPresent(out, "person", value.person);
    write(out, "resolution", value.resolution);
    write(out, "isAccountGrounded", value.isAccountGrounded);
    return out;
}

ViewerProjection Codec<ViewerProjection>::decode(const Json& json) {
    expectObject(json);
    // The values fill the struct by position, so their order must match its field declarations.
    return ViewerProjection{
        readRequired<PersonID>(json, "personID"),
        readOptional<PersonReferenceProjection>(json, "person"),
        readRequired<WorkspaceViewer::Resolution>(json, "resolution"),
        readRequired<bool>(json, "isAccountGrounded"),
    };
}

}  // namespace dovede::json
