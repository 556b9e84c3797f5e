// dovede-event-log-scaler SOURCE OUTPUT --multiplier N [--respread-days D]
//
// Prints the run's report on success. On failure prints one line describing it on
// standard error and exits with 1; a malformed command line exits with 2.

#include <charconv>
#include <cstdint>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/scaler/WorkspaceEventLogScaler.hpp"

namespace {

constexpr std::string_view usage = "usage: dovede-event-log-scaler SOURCE OUTPUT --multiplier N [--respread-days D]";

// The whole text must be one decimal number: "12" gives 12, while "12x" stops before the end and
// gives nothing, as do "", "+5" and a value too large for 64 bits. A minus sign is read, so "-3"
// passes here as a number.
std::optional<std::int64_t> integer(std::string_view text) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Hands back the exit status instead of exiting, so that main can refuse in a single return
// statement.
int refuseCommandLine(std::string_view problem) {
    std::cerr << problem << "\n" << usage << "\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    namespace Scaler = dovede::WorkspaceEventLogScaler;
    std::vector<std::string_view> positional;
    std::optional<std::int64_t> multiplier;
    std::optional<std::int64_t> respreadDays;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--multiplier" || argument == "--respread-days") {
            if (i + 1 >= argc) return refuseCommandLine(std::string(argument) + " needs a whole number.");
            // Steps onto the value, so the loop does not meet it again as a path, and argv[i]
            // below names the refused text. In "--multiplier --respread-days 3" the second option
            // is taken as the value of the first and refused. An option given twice keeps its last
            // value.
            const auto value = integer(argv[++i]);
            if (!value) return refuseCommandLine(std::string(argument) + " needs a whole number, got " + argv[i] + ".");
            (argument == "--multiplier" ? multiplier : respreadDays) = value;
        } else if (argument.starts_with("--")) {
            return refuseCommandLine("unknown option " + std::string(argument) + ".");
        } else {
            positional.push_back(argument);
        }
    }
    if (positional.size() != 2) return refuseCommandLine("expected a source and an output path.");
    if (!multiplier) return refuseCommandLine("--multiplier is required.");

    // An absent --respread-days is passed on as an empty optional, not as zero.
    const auto report = Scaler::scale(Scaler::Options{std::string(positional[0]), std::string(positional[1]),
                                                      *multiplier, respreadDays});
    if (!report) {
        std::cerr << report.error().errorDescription() << "\n";
        return 1;
    }
    std::cout << Scaler::describe(*report);
    return 0;
}
