#pragma once

#include <filesystem>
#include <span>
#include <string_view>

// The readers of the files in a data folder, each reachable from bytes alone, so that a
// fuzzer and the regular test run drive them the same way: the bytes are written where the
// reader expects its file inside a scratch folder, then the reader's own load runs.
namespace dovede::fuzz {

// What a reader made of the bytes. Either is fine; a crash, a hang or an exception escaping
// the reader is the fault being looked for.
enum class Outcome { value, error };

struct Reader {
    // Also the folder name of its corpus: tests/fixtures/fuzz-corpus/<name>/.
    std::string_view name;
    Outcome (*read)(std::string_view bytes, const std::filesystem::path& scratch);
};

std::span<const Reader> readers();
// The reader of that name, or nullptr.
const Reader* reader(std::string_view name);

}  // namespace dovede::fuzz
