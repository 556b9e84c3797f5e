/*
 * Pins the JSON form of a pending workspace import in both directions. Both tests start from the
 * same well-formed record: one compares its canonical text exactly and reads it back, the other
 * encodes it, changes one field and checks whether the decoder accepts or refuses the result. Each
 * changed document differs from a valid one in a single field, so that field alone decides the
 * outcome.
 */
#include <gtest/gtest.h>

#include "core/importing/PendingWorkspaceImportV1Json.hpp"
#include "support/TestSupport.hpp"

namespace dovede {
namespace pending_workspace_import_v1_tests {

const std::string digest(64, 'a');
const std::string fingerprint = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";

PendingWorkspaceImportV1 receipt() {
    PendingWorkspaceImportV1 r;
    r.destinationIndex = 2;
    r.attemptID = ImportAttemptID{*UUID::parse("11111111-2222-3333-4444-555555555555")};
    // Parsed from lower case so that the upper-case text expected below proves the encoder's
    // casing; the digits of the attempt ID could not show it.
    r.clientImportID = *UUID::parse("aaaaaaaa-bbbb-cccc-dddd-eeeeeeeeeeee");
    r.normalizedContentDigest = digest;
    r.sourceFingerprint = fingerprint;
    r.destinationName = "Launch / Q3";
    // 801144000 seconds is 9272.5 days after 2001-01-01 UTC, hence the expected
    // 2026-05-22T12:00:00Z.
    r.recordedAt = Instant::fromReferenceSeconds(801144000);
    return r;
}

TEST(PendingWorkspaceImportV1, EncodesSnakeCaseKeysWithUpperCaseUUIDs) {
    // receipt() sets neither the contract version nor the status, so those two values come from
    // the record's own defaults or from the encoder.
    EXPECT_EQ(testing::canonicalJSON(receipt()),
              R"({"attempt_id":"11111111-2222-3333-4444-555555555555",)"
              R"("client_import_id":"AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE",)"
              R"("contract_version":"dovede.pending-workspace-import.v1","destination_index":2,)"
              R"("destination_name":"Launch / Q3","normalized_content_digest":")" + digest + R"(",)"
              R"("recorded_at":"2026-05-22T12:00:00Z","request_status":"submitting",)"
              R"("source_fingerprint":")" + fingerprint + R"("})");
    EXPECT_EQ(testing::roundTrip(receipt()), receipt());
    EXPECT_EQ(testing::roundTrip(receipt().checkingResult()).requestStatus,
              PendingWorkspaceImportRequestStatus::checkingResult);
}

TEST(PendingWorkspaceImportV1, ReadingRefusesOutOfBoundsValuesWithTheContractSentence) {
    struct Case {
        const char* label;
        std::function<void(nlohmann::json&)> change;
    };
    const Case cases[] = {
        {"older contract", [](auto& j) { j["contract_version"] = "dovede.pending-workspace-import.v0"; }},
        {"negative index", [](auto& j) { j["destination_index"] = -1; }},
        {"upper-case digest", [](auto& j) { j["normalized_content_digest"] = std::string(64, 'A'); }},
        {"short fingerprint", [](auto& j) { j["source_fingerprint"] = std::string(63, 'a'); }},
        {"empty name", [](auto& j) { j["destination_name"] = ""; }},
        {"long name", [](auto& j) { j["destination_name"] = std::string(256, 'n'); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto document = json::encode(receipt());
        c.change(document);
        auto decoded = json::decode<PendingWorkspaceImportV1>(document);
        ASSERT_FALSE(decoded);
        EXPECT_EQ(decoded.error().description, "Invalid pending workspace import contract");
        // The path names the contract version whichever field was changed, so it does not point at
        // the bad value.
        EXPECT_EQ(decoded.error().codingPath, "contract_version");
    }

    auto spaces = json::encode(receipt());
    // Blank is not empty: a name of spaces is accepted, not trimmed down to nothing and refused.
    spaces["destination_name"] = "   ";
    EXPECT_TRUE(json::decode<PendingWorkspaceImportV1>(spaces));
    std::string longest;
    for (int i = 0; i < 255; ++i) longest += "\u00e9";  // 255 scalars, 510 bytes
    spaces["destination_name"] = longest;
    EXPECT_TRUE(json::decode<PendingWorkspaceImportV1>(spaces));

    auto badStatus = json::encode(receipt());
    // The C++ spelling of the enumerator is not accepted as the JSON value.
    badStatus["request_status"] = "checkingResult";
    EXPECT_FALSE(json::decode<PendingWorkspaceImportV1>(badStatus));
}

}  // namespace pending_workspace_import_v1_tests
}  // namespace dovede
