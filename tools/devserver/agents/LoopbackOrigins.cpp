/*
 * Works out the server's two loopback origins from the canonical one and compares request headers
 * against them. Both reachedAt and isOwn go through own, so they agree on which names count.
 */
#include "devserver/agents/LoopbackOrigins.hpp"

#include <algorithm>
#include <cctype>

namespace dovede::devserver::LoopbackOrigins {

namespace {

// Host names are matched without regard to case.
std::string lowered(std::string_view text) {
    std::string out(text);
    std::ranges::transform(out, out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

}  // namespace

std::vector<std::string> own(const std::string& canonical) {
    const auto port = canonical.rfind(':');
    return {canonical, "http://localhost" + (port == std::string::npos ? std::string() : canonical.substr(port))};
}

std::string reachedAt(const std::string& canonical, std::string_view hostHeader) {
    const std::string origin = "http://" + lowered(hostHeader);
    for (const auto& candidate : own(canonical)) {
        // Returns the server's own spelling, so no text from the Host header reaches the result.
        if (candidate == origin) return candidate;
    }
    return canonical;
}

bool isOwn(const std::string& canonical, std::string_view origin) {
    const auto origins = own(canonical);
    return std::ranges::find(origins, lowered(origin)) != origins.end();
}

}  // namespace dovede::devserver::LoopbackOrigins
