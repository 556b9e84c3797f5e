#pragma once

#include <compare>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "core/support/identity/IdentifierText.hpp"
#include "core/support/identity/KeyedTextHash.hpp"

namespace dovede {

// A typed identifier: exactly one text, with a distinct C++ type per kind so that a
// task's identifier can never be passed where a person's is expected. Any text is
// accepted; the whole identity is the text, held in place (`IdentifierText`) for the
// lengths this system mints.
template <typename Tag>
struct Identifier {
    IdentifierText rawValue;

    Identifier() = default;
    explicit Identifier(const std::string& raw) : rawValue(raw) {}
    explicit Identifier(const char* raw) : rawValue(raw) {}
    explicit Identifier(const IdentifierText& raw) : rawValue(raw) {}
    explicit Identifier(IdentifierText&& raw) noexcept : rawValue(std::move(raw)) {}

    friend bool operator==(const Identifier&, const Identifier&) = default;
    // Ordering by raw text, for sorted output only; it carries no domain meaning.
    friend auto operator<=>(const Identifier&, const Identifier&) = default;
};

}  // namespace dovede

// Deliberately not `noexcept`: a hash table of the standard library keeps each node's
// hash beside it only when hashing may throw or is slow to repeat, and identifier keys are
// long texts. With the hash kept, a look-up walks its bucket comparing stored hashes
// instead of hashing every key it passes and comparing every text,
// and growing a table moves nodes without hashing them again.
// Any text is an identifier, and most come from someone else (a shared project's history, a
// file imported), so they are hashed under the process's own key (`KeyedTextHash`): texts
// made to share the standard library's fixed-seed hash would pile into one bucket and make
// each insertion walk all of them.
template <typename Tag>
struct std::hash<dovede::Identifier<Tag>> {
    std::size_t operator()(const dovede::Identifier<Tag>& id) const {
        return dovede::KeyedTextHash{}(id.rawValue.view());
    }
};
