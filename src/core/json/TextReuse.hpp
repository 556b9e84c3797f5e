#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "core/support/text/SharedText.hpp"

namespace dovede::json {

// While one is alive on a thread, the shared texts that thread decodes reuse the block of
// a text it decoded shortly before with the same characters, instead of each making its
// own. A history repeats its texts close together: an event that carries a whole task (a
// details update, a deletion and its restoration) carries the task's title, summary and
// suggestion again, and each update of a blocker its reason. Only a fixed table of recent
// texts is kept (not every text read), so a document of distinct texts costs one hash per
// text and a few kilobytes. Values are unchanged: a shared text is its characters,
// however many hold its block.
//
//   ScopedTextReuse reuse;   // around the decoding of a long document
class ScopedTextReuse {
public:
    ScopedTextReuse();
    ~ScopedTextReuse();
    ScopedTextReuse(const ScopedTextReuse&) = delete;
    ScopedTextReuse& operator=(const ScopedTextReuse&) = delete;

    // A shared text holding `characters`: a recent one with the same characters, or a new
    // one that is remembered in its place.
    SharedText text(std::string_view characters);

    // The reuse in force on this thread, or none.
    static ScopedTextReuse* current();

private:
    // A power of two: a text's slot is the low bits of its hash.
    static constexpr std::size_t slotCount = 4096;

    std::vector<SharedText> recent_;
    ScopedTextReuse* previous_;
};

}  // namespace dovede::json
