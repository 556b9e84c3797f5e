// dovede-sync: drives shared boards without the screens. One JSON command per line on
// standard input, one JSON answer per line on standard output; the end of the input ends
// the program. See the README for the commands; "--help" lists them.
#include <iostream>
#include <string>
#include <vector>

#include "syncdriver/SyncDriverProtocol.hpp"
#include "syncdriver/SyncDriverSession.hpp"

int main(int argc, char** argv) {
    if (const auto asked = dovede::SyncDriverProtocol::commandLine(std::vector<std::string>(argv + 1, argv + argc))) {
        (asked->isError ? std::cerr : std::cout) << asked->text << std::flush;
        return asked->exitStatus;
    }
    dovede::SyncDriverSession session;
    dovede::SyncDriverProtocol::run(std::cin, std::cout, session);
    return 0;
}
