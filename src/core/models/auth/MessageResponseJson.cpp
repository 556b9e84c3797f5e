#include "core/models/auth/MessageResponseJson.hpp"

#include "core/json/JsonCoding.hpp"

namespace dovede::json {

Json Codec<MessageResponse>::encode(const MessageResponse& value) {
    Json out = Json::object();
    write(out, "message", value.message);
    return out;
}

MessageResponse Codec<MessageResponse>::decode(const Json& json) {
    expectObject(json);
    return MessageResponse{readRequired<std::string>(json, "message")};
}

}  // namespace dovede::json
