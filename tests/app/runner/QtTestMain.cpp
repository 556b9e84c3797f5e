#include "QtTestRegistry.hpp"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace dovede::testing {
namespace {

std::map<std::string, QtTestRun>& registry() {
    static std::map<std::string, QtTestRun> classes;
    return classes;
}

}  // namespace

bool registerQtTest(const char* className, QtTestRun run) {
    return registry().emplace(className, run).second;
}

}  // namespace dovede::testing

// dovede-app-tests CLASS [Qt Test options…] runs one test class; --list names them all.
int main(int argc, char* argv[]) {
    const auto& classes = dovede::testing::registry();
    if (argc >= 2 && std::strcmp(argv[1], "--list") == 0) {
        for (const auto& entry : classes) std::printf("%s\n", entry.first.c_str());
        return 0;
    }
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s CLASS [Qt Test options] (or --list)\n", argv[0]);
        return 2;
    }
    const auto found = classes.find(argv[1]);
    if (found == classes.end()) {
        std::fprintf(stderr, "no test class named %s; --list names them\n", argv[1]);
        return 2;
    }
    // The class's own name stands where the program's would, so Qt Test reads the rest.
    argv[1] = argv[0];
    return found->second(argc - 1, argv + 1);
}
