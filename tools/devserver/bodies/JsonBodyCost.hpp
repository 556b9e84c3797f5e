#pragma once

#include <cstddef>
#include <string_view>

// What a JSON body would take in memory once parsed into a value, counted by reading it
// without building anything. The element cap bounds how many values a body holds, but not
// what they cost: parsed, a body of small objects takes some thirty times its size (each
// object a map, each member a tree node with its key), while its text and the cap allow it.
// Counting first lets the server refuse such a body before any handler parses it.
namespace dovede::devserver::JsonBodyCost {

// The bytes a parsed value may take for a body of `bodyBytes`: what ordinary bodies need
// (objects of a few text fields take five to seven times their text), and a fixed allowance
// so that small bodies are never refused for it.
std::size_t allowance(std::size_t bodyBytes);

// Whether parsing `text` would take at most `budget` bytes, as the general-purpose
// allocator counts them (each block rounded up with its header). Reading stops as soon as
// the count passes the budget. Text that is not JSON fits (its parse fails on its own,
// before building more than the count so far).
bool fits(std::string_view text, std::size_t budget);

// The count itself, for figures: the bytes parsing `text` would take (the part read when
// it is not JSON).
std::size_t estimate(std::string_view text);

}  // namespace dovede::devserver::JsonBodyCost
