#pragma once

#include <optional>
#include <string>
#include <string_view>

// What the user reads when the desktop did not open a file or a link handed to it.
namespace dovede::OpenFailurePresentation {

// "No app could open " + the file's name or the address + ".", the name in an isolate of
// its own: it is someone else's text and cannot reorder the sentence around it.
std::string noApplication(std::string_view name);

// Why `argument` (the one argument another program would be given: a file's path or an
// address) is not handed over at all, or none when it may be. `whole` says whether it is a
// full address with its scheme or an absolute path. An argument that begins with "-" would
// be read as an option by the program and is never handed over; nor is anything that is
// not whole, which the program would resolve against a folder nobody chose.
std::optional<std::string> refusal(std::string_view argument, bool whole);

}  // namespace dovede::OpenFailurePresentation
