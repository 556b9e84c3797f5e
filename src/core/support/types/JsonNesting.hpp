#pragma once

#include <cstddef>
#include <string_view>

// A bound on how deeply the JSON text read from files may nest. Parsing itself keeps its
// own stack, but copying, comparing, walking and decoding parsed values recurse once per
// level, so a file of a few hundred thousand "[" would overflow the thread's stack. Every
// reader of stored or received JSON checks the text first and refuses deeper text as not
// JSON.
namespace dovede::JsonNesting {

// Far deeper than anything this application writes (its deepest documents nest about a
// dozen levels), and shallow enough for any recursion over the value.
inline constexpr std::size_t maximumDepth = 256;

// Whether no array or object in the text lies more than `limit` levels deep. Only brackets
// outside strings count; text that is not JSON may pass, and is then refused by the parser
// before it reaches any deeper than this scan did.
bool isWithinLimit(std::string_view text, std::size_t limit = maximumDepth);

// How deep the text nests and how many elements it holds, counted from its brackets and
// commas outside strings (each array or object, and each element after a first), which
// bounds what parsing it would build. The scan stops at the first bracket deeper than
// `limit`, so a deeper text reports `limit + 1`.
struct Extent {
    std::size_t depth = 0;
    std::size_t elements = 0;
};
Extent extent(std::string_view text, std::size_t limit = maximumDepth);

// The same count kept piece by piece, for text counted as it is read: a reader stops
// reading once the text is past its bounds.
class Scanner {
public:
    explicit Scanner(std::size_t limit = maximumDepth) : limit_(limit) {}

    // Counts `piece`, the text after the pieces already counted. Once deeper than the limit,
    // nothing more is counted.
    void scan(std::string_view piece);
    // What the text counted so far holds, as `extent` reports it.
    const Extent& extent() const { return found_; }

private:
    std::size_t limit_;
    Extent found_;
    std::size_t depth_ = 0;
    bool inString_ = false;
    bool escaped_ = false;
};

}  // namespace dovede::JsonNesting
