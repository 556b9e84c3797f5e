/*
 * Checks how an import intent, the request that carries it and the receipt kept for it are written
 * to JSON and read back. The tests build on one small valid intent, change one thing at a time,
 * and compare the exact error text, because that text also shows which check ran first. An intent
 * is turned into canonical JSON and hashed; the request wraps the intent with that digest and an
 * import id; the receipt copies the identities out of the request. Reading goes the other way and
 * refuses whatever breaks a bound, the size limit or the digest. The last test covers the waits
 * between reconciliation attempts.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/importing/ImportLimits.hpp"
#include "core/importing/ImportReconciliationBackoff.hpp"
#include "core/importing/PendingWorkspaceImport.hpp"
#include "core/importing/PendingWorkspaceImportV1Json.hpp"
#include "core/importing/plan/BoundedWorkspaceImportRequest.hpp"
#include "core/importing/plan/ImportCommitIntentV1Json.hpp"
#include "core/importing/plan/ImportDigest.hpp"
#include "core/importing/plan/ImportSourceJson.hpp"
#include "core/support/identity/Sha256.hpp"
#include "support/TestSupport.hpp"

namespace dovede {
namespace import_contract_tests {

using Json = nlohmann::json;

// Exactly 64 lower-case hex digits, the only form the reader accepts. Tests derive bad ones from
// it, such as substr(1) for 63 characters.
const std::string fingerprint = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";
// Well formed on its own, so a row key that uses it can be refused only for not matching the
// intent's source.
const std::string otherFingerprint(64, 'b');
// Parsed from lower-case text on purpose: the canonical form below expects the same id in upper
// case.
const UUID team = *UUID::parse("aaaaaaaa-bbbb-cccc-dddd-eeeeeeeeeeee");
const UUID importID = *UUID::parse("11111111-2222-3333-4444-555555555555");

// Builds the row key from the shared fingerprint, so it agrees with the source that intent() sets:
// record 2 becomes "sha256:0123...cdef:record:2". The record number is not checked here.
ImportCommitTaskV1 task(std::int64_t record, std::string title = "Task", std::string summary = "") {
    return ImportCommitTaskV1{ImportDigest::sourceRowKey(fingerprint, record), std::move(title), std::move(summary),
                              ImportInitialStatus::backlog};
}

// The default value passes every reading bound: a personal board with no team, and records 2 and 3
// in rising order. Tests rely on this, since a change to it must be the sole reason for a failure.
ImportCommitIntentV1 intent(std::vector<ImportCommitTaskV1> tasks = {task(2), task(3)}) {
    ImportCommitIntentV1 out;
    out.source = ImportSource{ImportSourceKind::genericCSV, ImportAdapterVersion::customV1, fingerprint};
    out.destination = ImportCommitDestinationV1{"Launch", std::nullopt, ProjectBoardMode::personal};
    out.tasks = std::move(tasks);
    return out;
}

// The description of reading the document, "" when it reads.
std::string readingFailure(const Json& document) {
    auto decoded = json::decode<ImportCommitIntentV1>(document);
    return decoded ? std::string() : decoded.error().description;
}

// A kind and an adapter are each valid alone but must also belong together, and one message covers
// both a bad pair and a bad fingerprint.
TEST(ImportSource, ReadingChecksTheAdapterAndTheFingerprint) {
    const std::string refused = "Invalid import source adapter or fingerprint";
    struct Case {
        const char* label;
        std::string kind, version, fingerprint;
        std::string expected;
    };
    // The last row has a bad kind and a bad fingerprint, and the kind is the one reported, so the
    // members are decoded before the source is checked as a whole. Its message wraps the value in
    // the invisible characters U+2068 and U+2069, which a comparison must include.
    const Case cases[] = {
        {"custom generic", "generic_csv", "generic_csv.custom.v1", fingerprint, ""},
        {"jira generic", "generic_csv", "generic_csv.jira.v1", fingerprint, ""},
        {"todoist", "todoist_csv", "todoist_csv.v1", fingerprint, ""},
        {"todoist with a jira adapter", "todoist_csv", "generic_csv.jira.v1", fingerprint, refused},
        {"generic with the todoist adapter", "generic_csv", "todoist_csv.v1", fingerprint, refused},
        {"63 characters", "generic_csv", "generic_csv.custom.v1", fingerprint.substr(1), refused},
        {"65 characters", "generic_csv", "generic_csv.custom.v1", fingerprint + "0", refused},
        {"upper-case hex", "generic_csv", "generic_csv.custom.v1", std::string(63, 'a') + "A", refused},
        {"a letter g", "generic_csv", "generic_csv.custom.v1", std::string(63, 'a') + "g", refused},
        {"unknown kind fails first", "csv", "todoist_csv.v1", "x",
         "Cannot initialize ImportSourceKind from invalid String value \u2068csv\u2069"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const Json document = {{"kind", c.kind}, {"adapter_version", c.version}, {"source_fingerprint", c.fingerprint}};
        auto decoded = json::decode<ImportSource>(document);
        EXPECT_EQ(decoded ? std::string() : decoded.error().description, c.expected);
    }
}

TEST(ImportCommitIntentV1, ReadingChecksEveryBoundOfVersionOne) {
    const std::string bounds = "Import intent is outside v1 refinement bounds";
    // These helpers return a change to be run later from the case table. They capture by value
    // because their parameter is gone by then; a reference would dangle.
    const auto titled = [](std::string title) { return [title](Json& j) { j["tasks"][0]["title"] = title; }; };
    // Rewrites the last task, whose record must stay above the first task's 2. In "an extra piece"
    // the final 3 would be in order, so the shape of the key is what gets refused.
    const auto keyed = [](std::string key) { return [key](Json& j) { j["tasks"].back()["source_row_key"] = key; }; };
    const auto named = [](std::string name) { return [name](Json& j) { j["destination"]["project_name"] = name; }; };
    // Replaces the whole list. The cases show that records must strictly rise but may have gaps:
    // 3, 5, 7 reads, while 3, 3 and 5, 3 do not.
    const auto records = [](std::vector<int> numbers) {
        return [numbers](Json& j) {
            j["tasks"] = Json::array();
            for (int n : numbers) j["tasks"].push_back(json::encode(task(n)));
        };
    };
    // An "e" followed by the combining acute accent U+0301: 6 bytes, where the composed spelling
    // of the same word takes 5.
    std::string decomposed = "Cafe\xCC\x81";
    struct Case {
        const char* label;
        std::function<void(Json&)> change;
        // "" means the document reads, "NOT EMPTY" means any failure will do, and other text must
        // match exactly.
        std::string expected;
    };
    const Case cases[] = {
        {"as written", [](Json&) {}, ""},
        {"another contract", [](Json& j) { j["contract_version"] = "dovede.workspace-import-request.v1"; },
         "Unsupported import intent contract"},
        {"a later version", [](Json& j) { j["contract_version"] = "dovede.workspace-import-intent.v2"; },
         "Unsupported import intent contract"},
        {"wrong version and no tasks: the member first",
         [](Json& j) {
             // Two faults at once show the order: a missing member is reported before the contract
             // version is looked at.
             j["contract_version"] = "x";
             j.erase("tasks");
         },
         "No value associated with key \"tasks\"."},
        {"destination without owner_team_id", [](Json& j) { j["destination"].erase("owner_team_id"); },
         "Import destination requires owner_team_id, including null"},
        {"lower-case team id", [](Json& j) { j["destination"]["owner_team_id"] = "aaaaaaaa-bbbb-cccc-dddd-eeeeeeeeeeee"; },
         ""},
        {"team id that is no UUID", [](Json& j) { j["destination"]["owner_team_id"] = "team"; }, "NOT EMPTY"},
        {"collective without a team", [](Json& j) { j["destination"]["board_mode"] = "collective"; }, bounds},
        {"collective with a team",
         [](Json& j) {
             // A collective board is accepted only with a team, so both members change together
             // here; a personal board reads with or without one.
             j["destination"]["board_mode"] = "collective";
             j["destination"]["owner_team_id"] = "AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE";
         },
         ""},
        {"personal with a team", [](Json& j) { j["destination"]["owner_team_id"] = "AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE"; },
         ""},
        {"name with a leading space", named(" Launch"), bounds},
        {"name of spaces", named("   "), bounds},
        {"name of 255 scalars", named(std::string(255, 'n')), ""},
        {"name of 256 scalars", named(std::string(256, 'n')), bounds},
        {"decomposed name", named(decomposed), ""},
        {"no tasks", records({}), bounds},
        {"records 3, 5, 7", records({3, 5, 7}), ""},
        {"records 3, 3", records({3, 3}), bounds},
        {"records 5, 3", records({5, 3}), bounds},
        {"record 0", keyed("sha256:" + fingerprint + ":record:0"), bounds},
        {"record 007", keyed("sha256:" + fingerprint + ":record:007"), bounds},
        {"empty record", keyed("sha256:" + fingerprint + ":record:"), bounds},
        {"largest record", keyed("sha256:" + fingerprint + ":record:9223372036854775807"), ""},
        {"record past 64 bits", keyed("sha256:" + fingerprint + ":record:9223372036854775808"), bounds},
        {"an extra piece", keyed("sha256:" + fingerprint + ":record:2:3"), bounds},
        {"capital first piece", keyed("SHA256:" + fingerprint + ":record:2"), bounds},
        {"capital fingerprint", keyed("sha256:0123456789ABCDEF0123456789abcdef0123456789abcdef0123456789abcdef:record:2"),
         bounds},
        {"another source's fingerprint", keyed("sha256:" + otherFingerprint + ":record:2"), bounds},
        {"CR LF after the record", keyed("sha256:" + fingerprint + ":record:2\r\n"), bounds},
        {"title with a trailing line feed", titled("Task\n"), bounds},
        {"empty title", titled(""), bounds},
        {"title of 1,000 scalars", titled(std::string(1000, 't')), ""},
        {"title of 1,001 scalars", titled(std::string(1001, 't')), bounds},
        {"empty summary", [](Json& j) { j["tasks"][0]["composed_summary"] = ""; }, ""},
        {"summary of 65,536 bytes", [](Json& j) { j["tasks"][0]["composed_summary"] = std::string(65'536, 's'); }, ""},
        {"summary of 65,537 bytes", [](Json& j) { j["tasks"][0]["composed_summary"] = std::string(65'537, 's'); },
         bounds},
        {"unknown members are ignored",
         [](Json& j) {
             // Adds one unknown member at each of three levels: the intent, its destination and a
             // task.
             j["extra"] = 1;
             j["destination"]["extra"] = true;
             j["tasks"][0]["extra"] = "x";
         },
         ""},
        {"snake-case status", [](Json& j) { j["tasks"][0]["initial_status"] = "in_motion"; },
         "Cannot initialize ImportInitialStatus from invalid String value \u2068in_motion\u2069"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Encoded anew for each case, so one case's change can't leak into the next.
        Json document = json::encode(intent());
        c.change(document);
        const std::string failure = readingFailure(document);
        if (c.expected == "NOT EMPTY") {
            EXPECT_NE(failure, "");
        } else {
            EXPECT_EQ(failure, c.expected);
        }
    }

    // The task limit is inclusive: records 2 to 2,001 make 2,000 tasks and read. The extra task
    // has record 5,000, which keeps the order rising, so the count alone causes the refusal.
    Json tooMany = json::encode(intent());
    tooMany["tasks"] = Json::array();
    for (int n = 2; n < 2 + 2'000; ++n) tooMany["tasks"].push_back(json::encode(task(n)));
    EXPECT_EQ(readingFailure(tooMany), "");
    tooMany["tasks"].push_back(json::encode(task(5'000)));
    EXPECT_EQ(readingFailure(tooMany), bounds);

    // The name is kept as written, not replaced by its composed form.
    Json document = json::encode(intent());
    document["destination"]["project_name"] = decomposed;
    // Strings compare byte by byte, so a composed name of 5 bytes would not equal the 6 bytes that
    // went in.
    EXPECT_EQ(json::decode<ImportCommitIntentV1>(document)->destination.projectName, decomposed);
    // Writing tests nothing.
    auto unwritable = intent({});
    // Now the intent breaks two reading bounds, having no tasks and a collective board without a
    // team, and it still encodes. The rules are applied on reading only, so a caller can't take a
    // written intent as proof of a valid one.
    unwritable.destination.boardMode = ProjectBoardMode::collective;
    EXPECT_EQ(json::encode(unwritable)["destination"]["owner_team_id"], nullptr);
}

// Empty pieces between colons are dropped before the last one is taken, so "a:b:12::" gives 12.
// The result is -1 when no piece is left or the last one is not a number. The rest of the key is
// not examined and "+7" counts as 7, so a number coming back does not mean the key is well formed.
TEST(ImportCommitIntentV1, RowKeyRecordsAreTheLastNonEmptyPiece) {
    EXPECT_EQ(ImportCommitIntentRules::logicalRecord("sha256:abc:record:12"), 12);
    EXPECT_EQ(ImportCommitIntentRules::logicalRecord("a:b:12::"), 12);
    EXPECT_EQ(ImportCommitIntentRules::logicalRecord(":::"), -1);
    EXPECT_EQ(ImportCommitIntentRules::logicalRecord("a:x1"), -1);
    EXPECT_EQ(ImportCommitIntentRules::logicalRecord("a:+7"), 7);
}

TEST(ImportDigest, CanonicalFormOfASmallIntent) {
    // Picks characters that JSON writers treat differently: a tab, a control character, the line
    // separator U+2028 and a slash.
    ImportCommitIntentV1 small = intent({task(2, "Tab\there", "ctl\x01 and \xE2\x80\xA8 and a/b")});
    small.destination.ownerTeamID = team;
    EXPECT_EQ(ImportDigest::canonicalJSON(small),
              R"({"contract_version":"dovede.workspace-import-intent.v1",)"
              R"("destination":{"board_mode":"personal","owner_team_id":"AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE",)"
              R"("project_name":"Launch"},)"
              R"("source":{"adapter_version":"generic_csv.custom.v1","kind":"generic_csv",)"
              R"("source_fingerprint":")" + fingerprint + R"("},)"
              R"("tasks":[{"composed_summary":"ctl\u0001 and )" "\xE2\x80\xA8" R"( and a/b",)"
              R"("initial_status":"backlog","source_row_key":"sha256:)" + fingerprint + R"(:record:2",)"
              R"("title":"Tab\there"}]})");
    EXPECT_EQ(ImportDigest::normalizedContentDigest(small), sha256::hexDigest(ImportDigest::canonicalJSON(small)));
    EXPECT_EQ(testing::roundTrip(small), small);
}

TEST(ImportDigest, DigestsAndRowKeys) {
    // The well-known SHA-256 of empty input, in lower-case hex; its first byte, e3, is checked
    // next in the raw form.
    EXPECT_EQ(ImportDigest::sha256(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(ImportDigest::sha256Bytes("").front(), 0xe3);
    // The fingerprint is lowered but otherwise taken as given, and so is the record: 0 and -4 are
    // written although reading an intent refuses record 0.
    EXPECT_EQ(ImportDigest::sourceRowKey("ABC", 12), "sha256:abc:record:12");
    EXPECT_EQ(ImportDigest::sourceRowKey("abc", 0), "sha256:abc:record:0");
    EXPECT_EQ(ImportDigest::sourceRowKey("abc", -4), "sha256:abc:record:-4");

    const std::string base = ImportDigest::normalizedContentDigest(intent());
    auto changed = intent();
    changed.destination.ownerTeamID = team;
    EXPECT_NE(ImportDigest::normalizedContentDigest(changed), base);
    // Task order is part of the digest. The swapped intent could not be read back, yet it can be
    // hashed, because hashing applies no bounds.
    EXPECT_NE(ImportDigest::normalizedContentDigest(intent({task(3), task(2)})), base);
}

TEST(BoundedWorkspaceImportRequest, CarriesTheDigestAndTheBodyItMeasured) {
    // Has slashes but no spaces in any value, so the later search for a space can find only
    // formatting between tokens.
    auto slashes = intent({task(2, "a/b", "c/d/e")});
    auto request = BoundedWorkspaceImportRequest::make(importID, slashes);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->contractVersion(), "dovede.workspace-import-request.v1");
    EXPECT_EQ(request->normalizedContentDigest(), ImportDigest::normalizedContentDigest(slashes));
    // The two forms differ here: the canonical form keeps "/" plain, while the body sent writes it
    // as "\/". The digest is taken from the first and the size from the second.
    EXPECT_EQ(ImportDigest::canonicalJSON(slashes).find("\\/"), std::string::npos);
    const std::string& body = request->encodedBody();
    EXPECT_NE(body.find(R"("title":"a\/b")"), std::string::npos);
    EXPECT_NE(body.find(R"("client_import_id":"11111111-2222-3333-4444-555555555555")"), std::string::npos);
    EXPECT_EQ(body.find(' '), std::string::npos);

    // The import id lies outside the digest, so the same intent under a new id keeps its digest.
    auto other = BoundedWorkspaceImportRequest::make(UUID::random(), slashes);
    EXPECT_EQ(other->normalizedContentDigest(), request->normalizedContentDigest());

    auto read = BoundedWorkspaceImportRequest::decodeText(body);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, *request);
}

// The control-character text is split into two literals because "b" is a hex digit and would
// otherwise be read as part of the \x01 escape.
TEST(BoundedWorkspaceImportRequest, TheServerRecomputesTheSameDigestFromTheSentBody) {
    // What the development server's import route does: parse the body, take the intent,
    // hash its canonical form. Control characters, separators, slashes and non-ASCII text
    // must come out the same on both sides.
    const auto intentWithEverything = intent({task(2, "Tab\there \xC3\xA9", "a\x01" "b\x1F\xE2\x80\xA8" "c/d\\e\"f\r\n")});
    const auto request = BoundedWorkspaceImportRequest::make(importID, intentWithEverything);
    ASSERT_TRUE(request);
    const auto body = json::parse(request->encodedBody());
    ASSERT_TRUE(body);
    // Parsing undoes the "\/" escapes, so hashing the parsed intent gives the digest that was
    // computed before the body was written.
    EXPECT_EQ(json::canonicalSHA256((*body)["intent"]), request->normalizedContentDigest());
}

TEST(BoundedWorkspaceImportRequest, TheSizeLimitIsInclusiveAndCountsEscapedSlashes) {
    std::vector<ImportCommitTaskV1> tasks;
    // The summaries alone take 2,000 x 12,900 = 25,800,000 bytes, which leaves 414,400 below the
    // limit for keys, row keys and the envelope.
    for (int n = 2; n < 2 + 2'000; ++n) tasks.push_back(task(n, "T", std::string(12'900, 's')));
    auto probe = BoundedWorkspaceImportRequest::make(importID, intent(tasks));
    ASSERT_TRUE(probe);
    const auto missing = ImportLimits::maximumRequestBytes - static_cast<std::int64_t>(probe->encodedBody().size());
    // The difference is cast to an unsigned size below, so it must be positive.
    ASSERT_GT(missing, 2);
    // Each "s" is one byte in the body, so adding exactly the missing number lands on the limit,
    // which is still accepted.
    tasks.back().composedSummary += std::string(static_cast<std::size_t>(missing), 's');
    auto exact = BoundedWorkspaceImportRequest::make(importID, intent(tasks));
    ASSERT_TRUE(exact);
    EXPECT_EQ(static_cast<std::int64_t>(exact->encodedBody().size()), ImportLimits::maximumRequestBytes);

    // One slash in place of one letter adds one byte: the "\/" escape.
    tasks.back().composedSummary.back() = '/';
    auto over = BoundedWorkspaceImportRequest::make(importID, intent(tasks));
    ASSERT_FALSE(over);
    // The failure carries the measured size, here one byte over, and the limit. The limit is
    // spelled out as a number so that changing the constant makes this test fail.
    EXPECT_EQ(over.error(), (ImportRequestBuildFailure{ImportLimits::maximumRequestBytes + 1, 26'214'400}));
}

TEST(BoundedWorkspaceImportRequest, ReadingChecksMembersThenVersionThenSizeThenDigest) {
    const Json valid = json::parse(BoundedWorkspaceImportRequest::make(importID, intent())->encodedBody()).value();
    // Reading can fail in two ways, held in a variant: a decoding error, which has a description,
    // or a size failure, given here as "too large".
    const auto description = [](const Json& document) -> std::string {
        auto read = BoundedWorkspaceImportRequest::decodeText(document.dump());
        if (read) return "";
        if (const auto* error = std::get_if<json::DecodingError>(&read.error())) return error->description;
        return "too large";
    };
    EXPECT_EQ(description(valid), "");

    Json upper = valid;
    std::string digest = upper["normalized_content_digest"];
    // The cast to unsigned char is needed because toupper is undefined for negative values other
    // than EOF.
    for (char& c : digest) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    upper["normalized_content_digest"] = digest;
    // The right digest in upper case is refused: the comparison is on the exact text, not on the
    // value of the hex.
    EXPECT_EQ(description(upper), "Import request digest does not match its intent");

    Json later = valid;
    later["contract_version"] = "dovede.workspace-import-request.v2";
    EXPECT_EQ(description(later), "Unsupported import request contract");
    // The wrong version stays in place, so the missing intent being reported shows that members
    // are read before the version is checked.
    later.erase("intent");
    EXPECT_EQ(description(later), "No value associated with key \"intent\".");

    Json badIntent = valid;
    // Emptying the tasks also makes the digest wrong, but the intent's own bounds are reported,
    // because the intent is decoded before its digest is compared.
    badIntent["intent"]["tasks"] = Json::array();
    EXPECT_EQ(description(badIntent), "Import intent is outside v1 refinement bounds");

    // An intent within its own bounds whose request is over the limit.
    std::vector<ImportCommitTaskV1> tasks;
    for (int n = 2; n < 2 + 2'000; ++n) tasks.push_back(task(n, "T", std::string(14'000, 's')));
    const auto large = intent(tasks);
    // Put together by hand because make() would refuse this size: 2,000 x 14,000 is 28,000,000
    // bytes of summaries. Each summary is within its own 65,536 bytes and the digest is right, so
    // only the size check can fail.
    Json huge = {{"contract_version", "dovede.workspace-import-request.v1"},
                 {"client_import_id", importID.uuidString()},
                 {"normalized_content_digest", ImportDigest::normalizedContentDigest(large)},
                 {"intent", json::encode(large)}};
    auto read = BoundedWorkspaceImportRequest::decodeText(huge.dump());
    ASSERT_FALSE(read);
    ASSERT_TRUE(std::holds_alternative<ImportRequestBuildFailure>(read.error()));
    EXPECT_GT(std::get<ImportRequestBuildFailure>(read.error()).actualBytes, ImportLimits::maximumRequestBytes);
}

TEST(PendingWorkspaceImport, AReceiptMadeFromARequestHoldsItsIdentitiesAndNothingOfItsTasks) {
    auto named = intent({task(2, "Secret title", "Secret summary")});
    named.destination.projectName = "Launch plan";
    const auto request = *BoundedWorkspaceImportRequest::make(importID, named);
    // Differs from the import id, so a receipt that mixed up the two ids would fail below.
    const ImportAttemptID attempt{*UUID::parse("99999999-8888-7777-6666-555555555555")};
    const Instant at = Instant::fromReferenceSeconds(801144000);
    const auto receipt = PendingWorkspaceImportV1::made(3, attempt, request,
                                                        PendingWorkspaceImportRequestStatus::submitting, at);
    EXPECT_EQ(receipt.contractVersion, "dovede.pending-workspace-import.v1");
    EXPECT_EQ(receipt.destinationIndex, 3);
    EXPECT_EQ(receipt.attemptID, attempt);
    EXPECT_EQ(receipt.clientImportID, importID);
    EXPECT_EQ(receipt.normalizedContentDigest, request.normalizedContentDigest());
    EXPECT_EQ(receipt.sourceFingerprint, fingerprint);
    EXPECT_EQ(receipt.destinationName, "Launch plan");
    EXPECT_EQ(receipt.recordedAt, at);
    const std::string written = testing::canonicalJSON(receipt);
    EXPECT_EQ(written.find("Secret"), std::string::npos);
    // Row keys contain ":record:", so its absence shows that none were stored. The source
    // fingerprint is kept, so searching for that would prove nothing.
    EXPECT_EQ(written.find(":record:"), std::string::npos);

    // The constructor builds the receipt itself with the submitting status, so it must equal the
    // one made directly above.
    const PendingWorkspaceImport fresh(3, attempt, request, at, 0);
    EXPECT_EQ(fresh.receipt, receipt);
    EXPECT_EQ(fresh.destinationIndex(), 3);
    EXPECT_EQ(fresh.attemptID(), attempt);
    // Each call returns a new value and leaves the old one alone, which is what allows chaining.
    // It moves the status to checkingResult and adds one to the count, but keeps the first
    // recorded time and the request.
    const auto twice = fresh.nextReconciliationAttempt().nextReconciliationAttempt();
    EXPECT_EQ(twice.receipt.requestStatus, PendingWorkspaceImportRequestStatus::checkingResult);
    EXPECT_EQ(twice.reconciliationAttempt, 2);
    EXPECT_EQ(twice.receipt.recordedAt, at);
    EXPECT_EQ(twice.request, request);

    // A pending import can exist from its receipt alone, without the request. A negative count
    // becomes 0, so the next attempt is number 1 and not -2.
    const PendingWorkspaceImport restored(receipt, std::nullopt, -3);
    EXPECT_EQ(restored.reconciliationAttempt, 0);
    const auto next = restored.nextReconciliationAttempt();
    EXPECT_FALSE(next.request);
    EXPECT_EQ(next.reconciliationAttempt, 1);
    EXPECT_NE(next, restored);
}

// Unlike the intent and the request, the receipt checks its version partway through its members,
// so the error depends on which side of that check a missing member falls.
TEST(PendingWorkspaceImport, ReadingTheReceiptChecksBeforeTheLaterMembers) {
    const auto request = *BoundedWorkspaceImportRequest::make(importID, intent());
    const auto receipt = PendingWorkspaceImportV1::made(0, ImportAttemptID{importID}, request,
                                                        PendingWorkspaceImportRequestStatus::submitting,
                                                        Instant::fromReferenceSeconds(801144000));
    // attempt_id is read after the version check, so the bad version hides that it is missing.
    Json wrongVersionNoAttempt = json::encode(receipt);
    wrongVersionNoAttempt["contract_version"] = "x";
    wrongVersionNoAttempt.erase("attempt_id");
    EXPECT_EQ(json::decode<PendingWorkspaceImportV1>(wrongVersionNoAttempt).error().description,
              "Invalid pending workspace import contract");
    // destination_name is read before the version check, so its absence is reported even though
    // the version is wrong too.
    Json noName = json::encode(receipt);
    noName["contract_version"] = "x";
    noName.erase("destination_name");
    EXPECT_EQ(json::decode<PendingWorkspaceImportV1>(noName).error().description,
              "No value associated with key \"destination_name\".");
}

// Attempts below 1 wait as long as the first. The waits double from 1 to 8 and then go to 15 and
// 30 rather than 16 and 32. INT64_MAX checks that a huge attempt number stays at the ceiling and
// does not overflow.
TEST(ImportReconciliationBackoff, WaitsGrowToAThirtySecondCeiling) {
    const std::pair<std::int64_t, std::int64_t> cases[] = {{-5, 1}, {0, 1}, {1, 1}, {2, 2},  {3, 4},
                                                           {4, 8},  {5, 15}, {6, 30}, {100, 30}, {INT64_MAX, 30}};
    for (auto [attempt, seconds] : cases) EXPECT_EQ(ImportReconciliationBackoff::seconds(attempt), seconds) << attempt;
}

}  // namespace import_contract_tests
}  // namespace dovede
