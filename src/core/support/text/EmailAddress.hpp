#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/support/identity/Hashing.hpp"

namespace dovede {

// An e-mail address in the one form in which it is stored, compared and used as a key:
// without the white space (as Unicode classes it, line breaks included) around it, and
// lower-cased without regard to locale. Account folders, account keys and people's
// addresses all go through here so that one address never gets two spellings.
class EmailAddress {
public:
    // The normalised text of any input, empty when the input is only white space. For
    // callers that key or name things by whatever text they were given.
    static std::string normalized(std::string_view text);
    // The same in place: a text whose trimmed part is plain ASCII is not copied at all.
    static void normalize(std::string& text);

    // The address, or nothing when nothing is left after trimming.
    static std::optional<EmailAddress> from(std::string_view text);

    const std::string& text() const { return text_; }

    friend bool operator==(const EmailAddress&, const EmailAddress&) = default;
    std::size_t hashValue() const;

private:
    explicit EmailAddress(std::string normalizedText) : text_(std::move(normalizedText)) {}

    std::string text_;
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::EmailAddress);
