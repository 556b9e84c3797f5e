#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The fields of a JSON body's top-level object, read without building anything from the
// rest, so a hostile body costs no more than its length. One rule for every reader of a
// body: a body that names a top-level field twice is refused (the server's screen answers
// 400 before any route reads it), because a parser keeps one of the two and another reader
// of the same body may take the other.
//
// The names are kept packed, side by side, and told apart by sorting them: no hash a
// client could aim at (the standard library's string hash has a fixed seed and can be
// inverted, so names of one hash would make a set of them cost the square of their number),
// and a few bytes beside each name's own, so memory stays within a small multiple of the body
// however many names it holds.
namespace dovede::devserver::JsonTopLevelFields {

// What telling the names apart cost: the comparisons of two names, and the bytes held for
// them at most. For the tests and benchmarks that hold the screen to its bounds.
struct NameWork {
    std::size_t names = 0;
    std::size_t comparisons = 0;
    std::size_t heldBytes = 0;
};

// Whether the body's top-level object names a field twice (as written, once unescaped).
bool namesAFieldTwice(std::string_view body, NameWork* work = nullptr);

// The text of the top-level field `name`: nothing when it is missing, not text, or the body
// names any field twice, or is not JSON.
std::optional<std::string> text(std::string_view body, std::string_view name);

}  // namespace dovede::devserver::JsonTopLevelFields
