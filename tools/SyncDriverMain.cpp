// dovede-sync: drives shared boards without the screens. One JSON command per line on
// standard input, one JSON answer per line on standard output; the end of the input ends
// the program. See the README for the commands.
#include <iostream>

#include "syncdriver/SyncDriverProtocol.hpp"
#include "syncdriver/SyncDriverSession.hpp"

int main() {
    dovede::SyncDriverSession session;
    dovede::SyncDriverProtocol::run(std::cin, std::cout, session);
    return 0;
}
