#pragma once

#include <string>
#include <string_view>

// What the user reads when the desktop did not open a file or a link handed to it.
namespace dovede::OpenFailurePresentation {

// "No app could open " + the file's name or the address + ".", the name in an isolate of
// its own: it is someone else's text and cannot reorder the sentence around it.
std::string noApplication(std::string_view name);

}  // namespace dovede::OpenFailurePresentation
