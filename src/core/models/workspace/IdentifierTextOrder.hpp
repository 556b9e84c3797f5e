#pragma once

#include <string_view>

namespace dovede::identifier_text_order {

// Whether `lhs` sorts before `rhs` when identifier texts are ordered: by Unicode code
// point of their canonically composed forms. UTF-8 byte order is code-point order, so
// texts that are pure ASCII (every identifier the program mints) are compared as bytes
// without composing them.
bool less(std::string_view lhs, std::string_view rhs);

// Three-way form of `less`: negative, zero or positive.
int compare(std::string_view lhs, std::string_view rhs);

// Whether the text is pure ASCII, so that `less` on two such texts is their byte order.
bool isASCII(std::string_view text);

}  // namespace dovede::identifier_text_order
