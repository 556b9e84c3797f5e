/*
 * Computes the hashes and row keys that identify imported files, records and intents.
 */
#include "core/importing/plan/ImportDigest.hpp"

#include "core/importing/plan/ImportCommitIntentV1Json.hpp"
#include "core/json/JsonCoding.hpp"
#include "core/json/JsonWriter.hpp"

namespace dovede::ImportDigest {

// Before "::" only namespaces and types are looked up, so the call reaches the hashing namespace
// and not this function.
std::string sha256(std::string_view bytes) { return sha256::hexDigest(bytes); }

sha256::Digest sha256Bytes(std::string_view bytes) { return sha256::digest(bytes); }

std::string canonicalJSON(const ImportCommitIntentV1& intent) { return json::canonical(json::encode(intent)); }

std::string normalizedContentDigest(const ImportCommitIntentV1& intent) { return sha256(canonicalJSON(intent)); }

std::string sourceRowKey(std::string_view sourceFingerprint, std::int64_t logicalRecord) {
    std::string key = "sha256:";
    key.reserve(key.size() + sourceFingerprint.size() + 24);
    // Lowers ASCII letters only: "AB12" with record 7 gives "sha256:ab12:record:7".
    for (char c : sourceFingerprint) key.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    key += ":record:";
    key += std::to_string(logicalRecord);
    return key;
}

}  // namespace dovede::ImportDigest
