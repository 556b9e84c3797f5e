#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace dovede::devserver {

// The addresses this server answers at on this computer. It listens on 127.0.0.1 only,
// and "localhost" names the same place: an agent given either must find its way through
// the authorization with the name it was given, so the addresses a request is sent
// (metadata, challenge, setup) are built from the name the request itself came by when
// that is one of these two, and from the canonical 127.0.0.1 address otherwise. A
// browser page of any other origin is refused.
namespace LoopbackOrigins {

// "http://127.0.0.1:PORT" (the canonical one, as given) and "http://localhost:PORT".
std::vector<std::string> own(const std::string& canonical);

// The origin a request with this Host header reached the server at: one of `own`.
std::string reachedAt(const std::string& canonical, std::string_view hostHeader);

// Whether a browser's Origin header names this server.
bool isOwn(const std::string& canonical, std::string_view origin);

}  // namespace LoopbackOrigins

}  // namespace dovede::devserver
