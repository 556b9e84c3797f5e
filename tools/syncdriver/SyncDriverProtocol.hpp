#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "syncdriver/SyncDriverCommands.hpp"

namespace dovede::SyncDriverProtocol {

// Answers one input line with one JSON line (without its line break): the request's "id"
// when it has one, "ok", and either the command's answer members or "error" with the
// sentence. A line that is not a JSON object, names no or an unknown command, or lacks a
// field is answered with an error and changes nothing. Nothing of the request but its
// "id" and its command name is ever echoed, so a token never leaves in an answer.
std::string answer(std::string_view line, SyncDriverCommands& commands);

// What the program takes: how it is run and its commands with their fields, one a line.
std::string usage();

// What the program's arguments ask for: the text to print, whether it goes to standard
// error, and the exit status; nothing when there are none, and the commands are read
// from standard input. "--help" and "-h" ask for the usage; anything else is refused with it.
struct CommandLineAnswer {
    std::string text;
    bool isError = false;
    int exitStatus = 0;
};
std::optional<CommandLineAnswer> commandLine(const std::vector<std::string>& arguments);

// Reads one JSON command per line until the end of the input and writes one answer line
// each, flushed at once; blank lines are passed over.
void run(std::istream& input, std::ostream& output, SyncDriverCommands& commands);

}  // namespace dovede::SyncDriverProtocol
