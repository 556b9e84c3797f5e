#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

#include "syncdriver/SyncDriverCommands.hpp"

namespace dovede::SyncDriverProtocol {

// Answers one input line with one JSON line (without its line break): the request's "id"
// when it has one, "ok", and either the command's answer members or "error" with the
// sentence. A line that is not a JSON object, names no or an unknown command, or lacks a
// field is answered with an error and changes nothing. Nothing of the request but its
// "id" and its command name is ever echoed, so a token never leaves in an answer.
std::string answer(std::string_view line, SyncDriverCommands& commands);

// Reads one JSON command per line until the end of the input and writes one answer line
// each, flushed at once; blank lines are passed over.
void run(std::istream& input, std::ostream& output, SyncDriverCommands& commands);

}  // namespace dovede::SyncDriverProtocol
