#pragma once

#include <string>

namespace dovede {

// Why a request got no answer. `description` is the sentence the user reads; it never
// holds a URL's query, user name or password.
struct HTTPTransportError {
    enum class Kind {
        // The URL could not be read.
        invalidURL,
        // The URL is neither https nor http to this computer: nothing was sent.
        insecureURL,
        timedOut,
        cannotConnect,
        cannotFindHost,
        tooManyRedirects,
        other,
    };

    Kind kind = Kind::other;
    std::string description;

    friend bool operator==(const HTTPTransportError&, const HTTPTransportError&) = default;
};

}  // namespace dovede
