// One libFuzzer target per reader: the same source built once per reader name (see
// CMakeLists.txt), driving the entry point the regular tests replay the corpus through.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "ReaderEntryPoints.hpp"

#ifndef DOVEDE_FUZZ_READER
#error "DOVEDE_FUZZ_READER names the reader this target drives"
#endif

namespace {

std::filesystem::path& scratchPath() {
    static std::filesystem::path path;
    return path;
}

void removeScratch() {
    std::error_code ignored;
    if (!scratchPath().empty()) std::filesystem::remove_all(scratchPath(), ignored);
}

// A private folder for the process, where each input is written before it is read. It goes
// when the process exits: libFuzzer ends a run (a -runs count, a time limit) through exit().
std::filesystem::path scratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "dovede-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        std::abort();
    }
    scratchPath() = pattern;
    std::atexit(removeScratch);
    return pattern;
}

// Empties the folder before each input: what one input left (a file moved aside, a folder)
// neither changes how the next is read nor piles up, and a run ended without exit() (a
// crash, a timeout) leaves at most one input's files behind.
void emptyScratch(const std::filesystem::path& scratch) {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(scratch, ignored)) {
        std::filesystem::remove_all(entry.path(), ignored);
    }
}

}  // namespace

#if !defined(__clang__)
// GCC's comparison hooks include floating-point ones, which libFuzzer's runtime does not
// define; the readers' floating-point comparisons give the mutations nothing to follow.
extern "C" void __sanitizer_cov_trace_cmpf(float, float) {}
extern "C" void __sanitizer_cov_trace_cmpd(double, double) {}
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const dovede::fuzz::Reader* const reader = dovede::fuzz::reader(DOVEDE_FUZZ_READER);
    static const std::filesystem::path scratch = scratchFolder();
    if (reader == nullptr) std::abort();
    emptyScratch(scratch);
    (void)reader->read(std::string_view(reinterpret_cast<const char*>(data), size), scratch);
    return 0;
}
