#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/importing/plan/ImportCommitIntentV1.hpp"
#include "core/support/identity/Sha256.hpp"

// The import's stable identities: file fingerprints, row keys and the digest of an
// intent's content.
namespace dovede::ImportDigest {

// 64 lower-case hexadecimal characters.
std::string sha256(std::string_view bytes);
sha256::Digest sha256Bytes(std::string_view bytes);

// Compact, keys sorted at every depth, slashes bare, U+0000 to U+001F escaped as the
// development server's import route writes them: the bytes both sides hash.
std::string canonicalJSON(const ImportCommitIntentV1& intent);
// sha256 of the canonical JSON.
std::string normalizedContentDigest(const ImportCommitIntentV1& intent);

// "sha256:" + the fingerprint lower-cased + ":record:" + the record in decimal. Nothing is
// checked; the intent's reading is what refuses a malformed key.
std::string sourceRowKey(std::string_view sourceFingerprint, std::int64_t logicalRecord);

}  // namespace dovede::ImportDigest
