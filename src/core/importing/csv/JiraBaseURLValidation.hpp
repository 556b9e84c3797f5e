#pragma once

#include <string>
#include <variant>

namespace dovede {

// The outcome of checking a typed Jira base URL: its clean form ("https://", the host and
// a typed port, no path, no trailing slash), nothing typed, or not acceptable.
struct JiraBaseURLValidation {
    struct Valid {
        std::string baseURL;
        friend bool operator==(const Valid&, const Valid&) = default;
    };
    struct Absent {
        friend bool operator==(const Absent&, const Absent&) = default;
    };
    struct Invalid {
        friend bool operator==(const Invalid&, const Invalid&) = default;
    };

    std::variant<Valid, Absent, Invalid> value;

    static JiraBaseURLValidation valid(std::string baseURL) { return {Valid{std::move(baseURL)}}; }
    static JiraBaseURLValidation absent() { return {Absent{}}; }
    static JiraBaseURLValidation invalid() { return {Invalid{}}; }

    friend bool operator==(const JiraBaseURLValidation&, const JiraBaseURLValidation&) = default;
};

}  // namespace dovede
