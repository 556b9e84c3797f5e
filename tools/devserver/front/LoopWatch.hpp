#pragma once

namespace dovede::devserver {

// What the front end's event loop does for those who set a connection aside off it (a
// request waiting for a turn or a rest): the connection is watched only for its client
// hanging up, or no more; and the loop is woken to look again.
class LoopWatch {
public:
    virtual ~LoopWatch() = default;
    virtual void watchForHangUp(int fd) = 0;
    virtual void unwatch(int fd) = 0;
    virtual void wake() = 0;
};

}  // namespace dovede::devserver
