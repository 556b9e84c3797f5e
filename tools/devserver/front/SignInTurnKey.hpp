#pragma once

#include <string>
#include <string_view>

// Whom a request without an account's token speaks for, so that such requests, which every
// client on the one loopback address sends into one pool, take that pool's turns by it: a
// sign-in or a sign-up by the account its address names, a refresh by the session its
// token holds. One client flooding password checks against one account then holds one turn
// of the pool, and the others' sign-ins and refreshes keep theirs.
namespace dovede::devserver::SignInTurnKey {

// The key of a request to `routedPath` with this body: "" for any other route, or a body
// that names nobody or names a field twice (the server refuses it, cheaply). Reads only the
// body's top-level fields, building nothing from the rest, so a hostile body costs no more
// than its length.
std::string of(std::string_view routedPath, std::string_view body);

}  // namespace dovede::devserver::SignInTurnKey
