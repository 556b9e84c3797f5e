#pragma once

#include <optional>
#include <string>
#include <string_view>

// The fields of a JSON body's top-level object, read without building anything from the
// rest, so a hostile body costs no more than its length. One rule for every reader of a
// body: a body that names a top-level field twice is refused (the server's screen answers
// 400 before any route reads it), because a parser keeps one of the two and another reader
// of the same body may take the other.
namespace dovede::devserver::JsonTopLevelFields {

// Whether the body's top-level object names a field twice (as written, once unescaped).
bool namesAFieldTwice(std::string_view body);

// The text of the top-level field `name`: nothing when it is missing, not text, or the body
// names any field twice, or is not JSON.
std::optional<std::string> text(std::string_view body, std::string_view name);

}  // namespace dovede::devserver::JsonTopLevelFields
