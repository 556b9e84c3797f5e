#pragma once

namespace dovede::devserver {

// From a route running on one of the front end's workers: this request's answer tells its
// client to send it again at once (a change based on a sequence the log has moved past).
// When the request took one of its account's turns of a kind (`HolderTurnRule`), its
// connection is due back: its next request of that kind takes the account's next turn,
// which waits for it a moment. False when the request is not answered by the front end's
// workers.
bool sendAgainFirst();

}  // namespace dovede::devserver
