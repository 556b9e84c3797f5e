#pragma once

// The browser's part of an agent application's authorization on the development server:
// forms sent as a browser sends them, without following the answer's redirect (so a test
// sees where the browser would go), and the query of the address it is sent to.
// Header-only: only tests that link the server include it.

#include <httplib.h>

#include <cctype>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "support/DevServerHarness.hpp"

namespace dovede::testing {

inline std::string formEncoded(const std::map<std::string, std::string>& fields) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (const auto& [key, value] : fields) {
        if (!out.empty()) out += '&';
        out += key + "=";
        for (const char c : value) {
            const auto byte = static_cast<unsigned char>(c);
            if (std::isalnum(byte) || c == '-' || c == '.' || c == '_' || c == '~') {
                out += c;
            } else {
                out += '%';
                out += hex[byte >> 4];
                out += hex[byte & 0xF];
            }
        }
    }
    return out;
}

// The query parameters of an address, decoded.
inline std::map<std::string, std::string> queryOf(const std::string& url) {
    std::map<std::string, std::string> out;
    const std::size_t question = url.find('?');
    if (question == std::string::npos) return out;
    std::istringstream pairs(url.substr(question + 1));
    for (std::string pair; std::getline(pairs, pair, '&');) {
        const std::size_t equals = pair.find('=');
        std::string value = equals == std::string::npos ? "" : pair.substr(equals + 1);
        std::string decoded;
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (value[i] == '%' && i + 2 < value.size()) {
                decoded += static_cast<char>(std::stoi(value.substr(i + 1, 2), nullptr, 16));
                i += 2;
            } else {
                decoded += value[i] == '+' ? ' ' : value[i];
            }
        }
        out[pair.substr(0, equals)] = decoded;
    }
    return out;
}

// A form posted to `path` of the server at `baseURL`, as a browser sends it.
inline DevServerAnswer browserForm(const std::string& baseURL, const std::string& path,
                                   const std::map<std::string, std::string>& fields) {
    httplib::Client browser(baseURL);
    auto answer = browser.Post(path, formEncoded(fields), "application/x-www-form-urlencoded");
    if (!answer) return DevServerAnswer{-1, nlohmann::json(), "no answer", {}};
    DevServerAnswer out{answer->status, nlohmann::json::parse(answer->body, nullptr, false), answer->body, {}};
    for (const auto& [name, value] : answer->headers) out.headers.emplace_back(name, value);
    return out;
}

// The sign-in on the authorization form, with the fields of the address the application
// printed: the answer sends the browser on to the app's consent review, or back with an
// error.
inline DevServerAnswer signInToAuthorize(const std::string& baseURL, std::map<std::string, std::string> fields,
                                         const std::string& email, const std::string& password = "correct horse") {
    fields["email"] = email;
    fields["password"] = password;
    return browserForm(baseURL, "/authorize", fields);
}

}  // namespace dovede::testing
