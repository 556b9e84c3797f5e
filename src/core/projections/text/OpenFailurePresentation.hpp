#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// What the user reads when the desktop did not open a file or a link handed to it. Each
// sentence names the file or address as it was given, in an isolate of its own (it is
// someone else's text and cannot reorder the sentence around it) and bounded (a page-long
// address costs the sentence no more than a long name).
namespace dovede::OpenFailurePresentation {

// "No app could open " + the file's name or the address + ".".
std::string noApplication(std::string_view name);

// Why `argument` (the one argument another program would be given: a file's path or an
// address, or the text an address was read from) is not handed over at all, or none when
// it may be. `whole` says whether it is a full address with its scheme or an absolute path.
// An argument that begins with "-" would be read as an option by the program and is never
// handed over; nor is anything that is not whole, which the program would resolve against a
// folder nobody chose.
std::optional<std::string> refusal(std::string_view argument, bool whole);

// Why `name` was not handed over while `running` openers it started earlier still run: "Dovede
// did not open <name>: it is still waiting on <running> apps it started for other files and
// links. Close one of them and try again."
std::string tooManyRunning(std::string_view name, std::size_t running);

}  // namespace dovede::OpenFailurePresentation
