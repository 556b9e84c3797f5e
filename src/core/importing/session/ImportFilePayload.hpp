#pragma once

#include <variant>

#include "core/importing/plan/NonEmptyArray.hpp"
#include "core/importing/session/ImportFileBytes.hpp"

namespace dovede {

// The raw bytes of the chosen files: one file, or two or more in selection order. A single
// file never equals a batch, whatever the bytes.
struct ImportFilePayload {
    struct Single {
        ImportFileBytes bytes;
        friend bool operator==(const Single&, const Single&) = default;
    };
    struct Batch {
        NonEmptyArray<ImportFileBytes> files;
        friend bool operator==(const Batch&, const Batch&) = default;
    };

    std::variant<Single, Batch> value;

    static ImportFilePayload single(ImportFileBytes bytes) { return {Single{std::move(bytes)}}; }
    static ImportFilePayload batch(NonEmptyArray<ImportFileBytes> files) { return {Batch{std::move(files)}}; }

    friend bool operator==(const ImportFilePayload&, const ImportFilePayload&) = default;
};

}  // namespace dovede
