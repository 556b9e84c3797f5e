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

// A private folder for one input, where it is written before it is read, removed once it
// has been read: a run that ends between inputs, whether through exit() (a -runs count, a
// time limit) or _Exit() after a report, leaves no folder behind, and nothing one input
// left (a file moved aside) changes how the next is read. Only an input that crashes the
// reader leaves its folder, beside the crash's own report.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "dovede-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            std::abort();
        }
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace

#if !defined(__clang__)
// GCC's comparison hooks include floating-point ones, which libFuzzer's runtime does not
// define; the readers' floating-point comparisons give the mutations nothing to follow.
extern "C" void __sanitizer_cov_trace_cmpf(float, float) {}
extern "C" void __sanitizer_cov_trace_cmpd(double, double) {}
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const dovede::fuzz::Reader* const reader = dovede::fuzz::reader(DOVEDE_FUZZ_READER);
    if (reader == nullptr) std::abort();
    const ScratchFolder scratch;
    (void)reader->read(std::string_view(reinterpret_cast<const char*>(data), size), scratch.path());
    return 0;
}
