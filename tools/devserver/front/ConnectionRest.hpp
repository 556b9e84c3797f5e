#pragma once

#include <chrono>

namespace dovede::devserver {

// From a route running on one of the front end's workers: once this request's answer is
// sent, its connection's next request is read only after `rest` has passed (the client's
// bytes wait in its socket meanwhile, and the connection holds no worker). For answers
// that tell a client to come back later: one that sends again at once from the same
// connection then waits as it was told, instead of costing the server a request a turn.
// The rest holds the request's account too: until it is over, its requests of the same
// method and path wait on the loop, unread by any worker, on whatever connection they come
// (a client opening a new connection per request is held to it as well). A resting
// connection whose client hangs up is closed at once.
// False when the request is not answered by the front end's workers; a later call for the
// same request replaces the rest.
bool restConnectionAfterAnswer(std::chrono::milliseconds rest);

}  // namespace dovede::devserver
