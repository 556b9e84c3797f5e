/*
 * Joins fixed English text with the caller's name or address, which passes through
 * `IsolatedText::bounded` in each sentence.
 */
#include "core/projections/text/OpenFailurePresentation.hpp"

#include "core/support/text/IsolatedText.hpp"

namespace dovede::OpenFailurePresentation {

std::string noApplication(std::string_view name) { return "No app could open " + IsolatedText::bounded(name) + "."; }

std::optional<std::string> refusal(std::string_view argument, bool whole) {
    // Tested before `whole`, so a leading dash is refused even for an argument the caller calls
    // whole.
    if (argument.starts_with('-')) {
        return "Dovede did not open " + IsolatedText::bounded(argument) +
               ": it would be read as an option, not as a file or an address.";
    }
    // An empty argument is refused whatever `whole` says.
    if (!whole || argument.empty()) {
        return "Dovede did not open " + IsolatedText::bounded(argument) + ": it is not a full address or file path.";
    }
    return std::nullopt;
}

std::string tooManyRunning(std::string_view name, std::size_t running) {
    return "Dovede did not open " + IsolatedText::bounded(name) + ": it is still waiting on " + std::to_string(running) +
           " apps it started for other files and links. Close one of them and try again.";
}

}  // namespace dovede::OpenFailurePresentation
