// One libFuzzer target per reader: the same source built once per reader name (see
// CMakeLists.txt), driving the entry point the regular tests replay the corpus through.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "ProcessScratchFolder.hpp"
#include "ReaderEntryPoints.hpp"

#ifndef DOVEDE_FUZZ_READER
#error "DOVEDE_FUZZ_READER names the reader this target drives"
#endif

namespace {

// Every input is written in a folder of its own, inside one private folder for the run, and
// that folder is emptied once the input has been read: nothing one input left (a file moved
// aside) changes how the next is read. The run's folder is removed when the run ends,
// whichever way: a -runs count or a time limit (exit), a report of a timeout, an
// out-of-memory stop or an interrupt (_Exit), a crash or a kill. An input that crashes the
// reader is kept by libFuzzer itself, as its crash artifact where the run was told to put
// them; nothing of any input stays in the temporary folder.
const dovede::fuzz::ProcessScratchFolder* runFolder = nullptr;

}  // namespace

#if !defined(__clang__)
// GCC's comparison hooks include floating-point ones, which libFuzzer's runtime does not
// define; the readers' floating-point comparisons give the mutations nothing to follow.
extern "C" void __sanitizer_cov_trace_cmpf(float, float) {}
extern "C" void __sanitizer_cov_trace_cmpd(double, double) {}
#endif

// Made before libFuzzer starts its threads: the run's folder forks its watcher.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    auto folder = dovede::fuzz::ProcessScratchFolder::make("dovede-fuzz-");
    if (!folder) {
        std::fprintf(stderr, "No scratch folder for the run: %s\n", folder.error().c_str());
        std::abort();
    }
    // Kept to the end of the run; its end removes the folder, by whichever road.
    runFolder = new dovede::fuzz::ProcessScratchFolder(std::move(*folder));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const dovede::fuzz::Reader* const reader = dovede::fuzz::reader(DOVEDE_FUZZ_READER);
    if (reader == nullptr || runFolder == nullptr) std::abort();
    const std::filesystem::path input = runFolder->path() / "input";
    std::error_code error;
    std::filesystem::create_directory(input, error);
    if (error) std::abort();
    (void)reader->read(std::string_view(reinterpret_cast<const char*>(data), size), input);
    std::filesystem::remove_all(input, error);
    return 0;
}
