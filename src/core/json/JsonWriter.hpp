#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace dovede::json {

struct WriteOptions {
    // Line breaks and two-space indentation, "key" : value.
    bool pretty = false;
    // Forward slashes written as "\/", as the stored files have them.
    bool escapeSlashes = false;
    // With `pretty`, the nesting depth the value sits at, for a value spliced into a larger
    // document: its inner lines are indented as they would be there.
    int depth = 0;
};

// Appends the serialised value to `out`, as `serialize` would write it.
void serializeAppending(std::string& out, const nlohmann::json& value, WriteOptions options = {});

// Serialises with the keys of every object in ascending order at every depth.
std::string serialize(const nlohmann::json& value, WriteOptions options = {});

// Canonical JSON, where bytes are compared or hashed: compact, sorted keys, slashes
// not escaped.
std::string canonical(const nlohmann::json& value);

// Lower-case hex SHA-256 of the canonical bytes.
std::string canonicalSHA256(const nlohmann::json& value);

}  // namespace dovede::json
