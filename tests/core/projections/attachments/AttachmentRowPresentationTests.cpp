/*
 * Drives AttachmentRowPresentation's static functions through tables of cases and compares the
 * exact text, symbol names and flags they return. The first tests pass loose values such as kind,
 * storage and whether the file exists; the later ones pass a whole AttachmentRowState, from which
 * the detail, open button, icon and middle button must agree. The cases share no mutable state, so
 * each row of a table can be changed or run alone. A change of wording in the presentation code
 * has to be repeated here, because the strings are compared whole.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/projections/attachments/AttachmentRowPresentation.hpp"

using namespace dovede;

namespace attachment_row_presentation_tests {

// The text and the permission to open are kept as separate expectations because neither follows
// from the other. The "pending" case reads like a healthy file, "12 KB · PDF", yet must not open.
struct DetailCase {
    const char* name;
    AttachmentPreviewKind kind;
    AttachmentStorageKind storage;
    bool fileExists;
    std::string detail;
    bool opens;
};

class AttachmentRowDetail : public ::testing::TestWithParam<DetailCase> {};

// The size arrives as finished text, so this covers how the parts are joined and not how a byte
// count is formatted. Both functions get the same storage and fileExists, but canOpen never sees
// the preview kind.
TEST_P(AttachmentRowDetail, SaysWhereTheFileIsAndOpensOnlyWhatIsHere) {
    const auto& row = GetParam();
    EXPECT_EQ(AttachmentRowPresentation::detail("12 KB", row.kind, row.storage, row.fileExists), row.detail);
    EXPECT_EQ(AttachmentRowPresentation::canOpen(row.storage, row.fileExists), row.opens);
}

// The detail is the size and the kind joined by " · ", with " · Remote" added for remoteAvailable
// storage when no file is here. So the unsupported kind gives "12 KB · File · Remote", while the
// same storage with a file present drops the suffix and opens. "File missing" replaces the whole
// text, size included. The name of each case becomes part of the test's name, so it must be unique
// and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Rows, AttachmentRowDetail,
    ::testing::Values(
        DetailCase{"localImage", AttachmentPreviewKind::image, AttachmentStorageKind::local, true, "12 KB · Image", true},
        DetailCase{"localPdf", AttachmentPreviewKind::pdf, AttachmentStorageKind::local, true, "12 KB · PDF", true},
        DetailCase{"nativeApp", AttachmentPreviewKind::nativeApp, AttachmentStorageKind::local, true, "12 KB · App", true},
        DetailCase{"localMissing", AttachmentPreviewKind::text, AttachmentStorageKind::local, false, "File missing", false},
        DetailCase{"remoteNotHere", AttachmentPreviewKind::unsupported, AttachmentStorageKind::remoteAvailable, false,
                   "12 KB · File · Remote", false},
        DetailCase{"remoteHere", AttachmentPreviewKind::text, AttachmentStorageKind::remoteAvailable, true,
                   "12 KB · Text", true},
        // A blob still uploading elsewhere, or lost on the server, is not opened even if a
        // stale copy lies here.
        DetailCase{"pending", AttachmentPreviewKind::pdf, AttachmentStorageKind::remotePending, true, "12 KB · PDF", false},
        DetailCase{"remoteMissing", AttachmentPreviewKind::pdf, AttachmentStorageKind::remoteMissing, false,
                   "File missing", false}),
    [](const auto& info) { return std::string(info.param.name); });

// The types are a list because a file can match several at once: its specific type comes first and
// the more general ones it inherits follow. An empty list stands for a file whose type is unknown.
struct OpenCase {
    const char* name;
    std::vector<std::string> types;
    bool refused;
};

class AttachmentOpenRefusal : public ::testing::TestWithParam<OpenCase> {};

// An empty optional means the file may be opened; a value is the sentence that explains the
// refusal. The text is searched only when there is one, since an empty optional must not be
// dereferenced. U+2068 and U+2069 open and close a bidirectional isolate, which keeps a
// right-to-left file name from reordering the words around it. The quotation marks stand outside
// the isolate.
TEST_P(AttachmentOpenRefusal, NeverHandsOnAFileThatRuns) {
    const auto& row = GetParam();
    const auto refusal = AttachmentRowPresentation::openRefusal("run.me", row.types);
    EXPECT_EQ(refusal.has_value(), row.refused);
    // The name is the sender's text, in an isolate of its own inside the sentence.
    if (refusal) { EXPECT_NE(refusal->find("“\u2068run.me\u2069”"), std::string::npos); }
}

// One runnable type anywhere in the list is enough to refuse. {"text/plain"} alone passes, but
// {"application/x-desktop", "text/plain"} does not, so a check that stopped at the first harmless
// type would fail here. Python is caught through text/ types, which shows that the application/
// prefix cannot be the test. An empty list is let through.
INSTANTIATE_TEST_SUITE_P(
    Types, AttachmentOpenRefusal,
    ::testing::Values(OpenCase{"pdf", {"application/pdf"}, false},
                      OpenCase{"plainText", {"text/plain"}, false},
                      OpenCase{"png", {"image/png"}, false},
                      OpenCase{"elf", {"application/x-executable"}, true},
                      OpenCase{"desktopLauncher", {"application/x-desktop", "text/plain"}, true},
                      // A script reads as text too: the inherited text type does not let it through.
                      OpenCase{"shellScript", {"application/x-shellscript", "application/x-executable", "text/plain"}, true},
                      OpenCase{"windowsProgram", {"application/x-ms-dos-executable"}, true},
                      OpenCase{"pythonInherited", {"text/x-python3", "text/x-python", "text/plain"}, true},
                      OpenCase{"noTypeKnown", {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A task's own row: what its open and replace buttons offer, by kind and by storage.
TEST(AttachmentRowControls, OpenAndReplaceFollowTheKindAndTheStorage) {
    // The views point at string literals, which live as long as the program, so copying a Case is
    // harmless.
    struct Case {
        AttachmentPreviewKind kind;
        std::string_view symbol;
        std::string_view tooltip;
    };
    // Only nativeApp gets the "Open" wording. An unsupported kind still offers "Preview" with the
    // eye, the same as an image.
    for (const auto& c : std::vector<Case>{{AttachmentPreviewKind::image, "eye", "Preview"},
                                           {AttachmentPreviewKind::text, "eye", "Preview"},
                                           {AttachmentPreviewKind::pdf, "eye", "Preview"},
                                           {AttachmentPreviewKind::unsupported, "eye", "Preview"},
                                           {AttachmentPreviewKind::nativeApp, "arrow.up.right.square", "Open"}}) {
        SCOPED_TRACE(std::string(title(c.kind)));
        EXPECT_EQ(AttachmentRowPresentation::openSymbol(c.kind), c.symbol);
        EXPECT_EQ(AttachmentRowPresentation::openTooltip(c.kind), c.tooltip);
    }
    // Only storage decides here: a file kept remotely can't be replaced from the row, whether or
    // not a copy has been downloaded.
    EXPECT_TRUE(AttachmentRowPresentation::canReplace(AttachmentStorageKind::local));
    for (auto remote : {AttachmentStorageKind::remoteAvailable, AttachmentStorageKind::remotePending,
                        AttachmentStorageKind::remoteMissing}) {
        EXPECT_FALSE(AttachmentRowPresentation::canReplace(remote));
    }
    // The state table further down shows the same two wordings following fileExists: a present
    // file is replaced, an absent one has to be located.
    EXPECT_EQ(AttachmentRowPresentation::replaceTooltip(true), "Replace");
    EXPECT_EQ(AttachmentRowPresentation::replaceTooltip(false), "Locate Replacement");
}

}  // namespace attachment_row_presentation_tests

namespace attachment_row_state_tests {

using Middle = AttachmentRowPresentation::MiddleButton;

// The middle button is a single slot that holds either replace or sync, so its kind is checked
// beside its tooltip and enabled flag. The open button's symbol, tooltip and enabled flag are
// likewise separate, since a disabled button still shows both.
struct RowCase {
    const char* name;
    AttachmentRowState state;
    std::string detail;
    std::string symbol;
    std::string tooltip;
    bool openEnabled;
    bool criticalIcon;
    Middle::Kind middle;
    std::string middleTooltip;
    bool middleEnabled;
};

// The kind is fixed to image, which is why the details built from it say "Image". Flags not set
// here keep the defaults of AttachmentRowState, and the plain cases rely on those defaults meaning
// that nothing is in progress or has failed.
AttachmentRowState state(AttachmentStorageKind storage, bool exists) {
    AttachmentRowState made;
    made.previewKind = AttachmentPreviewKind::image;
    made.storageKind = storage;
    made.fileExists = exists;
    return made;
}

// The state is taken by value, so the change touches a copy and the result can be used inline in
// the table. The parameter is a plain function pointer: it fixes the type behind the lambdas'
// auto&, and a lambda with captures would not convert to it.
AttachmentRowState with(AttachmentRowState made, void (*change)(AttachmentRowState&)) {
    change(made);
    return made;
}

class AttachmentRowStates : public ::testing::TestWithParam<RowCase> {};

// Each state a task's row can be in, as the section shows it: with replacement allowed,
// local files creatable and no shared work running.
TEST_P(AttachmentRowStates, ShowTheirDetailIconAndButtons) {
    const auto& row = GetParam();
    EXPECT_EQ(AttachmentRowPresentation::rowDetail(row.state, "12 KB"), row.detail);
    EXPECT_EQ(AttachmentRowPresentation::openButtonSymbol(row.state), row.symbol);
    EXPECT_EQ(AttachmentRowPresentation::openButtonTooltip(row.state), row.tooltip);
    EXPECT_EQ(AttachmentRowPresentation::openButtonEnabled(row.state), row.openEnabled);
    EXPECT_EQ(AttachmentRowPresentation::iconIsCritical(row.state), row.criticalIcon);
    const auto middle = AttachmentRowPresentation::middleButton(row.state, true, true, false);
    EXPECT_EQ(middle.kind, row.middle);
    EXPECT_EQ(middle.tooltip, row.middleTooltip);
    EXPECT_EQ(middle.enabled, row.middleEnabled);
}

// For a remoteAvailable file that is not here, the open button becomes a download: enabled at
// rest, disabled while resolving, and enabled again as "Retry Download" after a failure. A local
// file that is gone disables the button and turns the icon critical, but replacing stays enabled
// so that the user can locate it. A failed download leaves the icon uncritical even though its
// detail text counts as critical in the last test of this file. With opensExternallyOnly set, an
// image too gets the "Open" wording.
INSTANTIATE_TEST_SUITE_P(
    Rows, AttachmentRowStates,
    ::testing::Values(
        RowCase{"local", state(AttachmentStorageKind::local, true), "12 KB · Image", "eye", "Preview", true, false,
                Middle::Kind::replace, "Replace", true},
        RowCase{"pendingSync",
                with(state(AttachmentStorageKind::local, true), [](auto& s) { s.canPromoteToRemote = true; }),
                "12 KB · Image · Pending sync", "eye", "Preview", true, false, Middle::Kind::syncToTeam,
                "Sync to Team", true},
        RowCase{"syncing",
                with(state(AttachmentStorageKind::local, true),
                     [](auto& s) {
                         // Both flags are set because a promotion starts from a promotable file.
                         // The button stays syncToTeam while it runs and only its tooltip and
                         // enabled flag change, so it does not flip back to replace midway.
                         s.canPromoteToRemote = true;
                         s.isPromoting = true;
                     }),
                "12 KB · Image · Syncing", "eye", "Preview", true, false, Middle::Kind::syncToTeam, "Syncing to Team",
                false},
        RowCase{"remote", state(AttachmentStorageKind::remoteAvailable, false), "12 KB · Image · Remote",
                "arrow.down.circle", "Download", true, false, Middle::Kind::replace, "Locate Replacement", false},
        RowCase{"remoteHere", state(AttachmentStorageKind::remoteAvailable, true), "12 KB · Image", "eye", "Preview",
                true, false, Middle::Kind::replace, "Replace", false},
        RowCase{"downloading",
                with(state(AttachmentStorageKind::remoteAvailable, false), [](auto& s) { s.isResolving = true; }),
                "Downloading...", "arrow.down.circle", "Download", false, false, Middle::Kind::replace,
                "Locate Replacement", false},
        RowCase{"downloadFailed",
                with(state(AttachmentStorageKind::remoteAvailable, false), [](auto& s) { s.hasDownloadFailure = true; }),
                "Download failed · Retry", "arrow.down.circle", "Retry Download", true, false, Middle::Kind::replace,
                "Locate Replacement", false},
        RowCase{"fileMissing", state(AttachmentStorageKind::local, false), "File missing", "eye", "Preview", false, true,
                Middle::Kind::replace, "Locate Replacement", true},
        RowCase{"remotePending", state(AttachmentStorageKind::remotePending, false), "File missing", "eye", "Preview",
                false, true, Middle::Kind::replace, "Locate Replacement", false},
        RowCase{"externalOnly",
                with(state(AttachmentStorageKind::local, true), [](auto& s) { s.opensExternallyOnly = true; }),
                "12 KB · Image", "arrow.up.right.square", "Open", true, false, Middle::Kind::replace, "Replace", true}),
    [](const auto& info) { return std::string(info.param.name); });

// Each call moves one of the three flags after the state away from the true, true, false used
// above. Other shared work disables sync, local files that can't be created disable replace, and
// replacement not being allowed removes the button altogether instead of greying it out.
TEST(AttachmentRowButtons, SyncWaitsForOtherSharedWorkAndReplaceNeedsLocalStorage) {
    auto pending = state(AttachmentStorageKind::local, true);
    pending.canPromoteToRemote = true;
    EXPECT_FALSE(AttachmentRowPresentation::middleButton(pending, true, true, true).enabled);
    const auto local = state(AttachmentStorageKind::local, true);
    EXPECT_FALSE(AttachmentRowPresentation::middleButton(local, true, false, false).enabled);
    EXPECT_EQ(AttachmentRowPresentation::middleButton(local, false, true, false).kind, Middle::Kind::none);
}

}  // namespace attachment_row_state_tests

namespace attachment_row_detail_colour_tests {

// Red is kept for what is wrong: a file not yet downloaded from the team is not.
TEST(AttachmentRowPresentation, OnlyAMissingFileOrAFailedDownloadIsShownAsCritical) {
    struct Case {
        const char* name;
        AttachmentStorageKind storage;
        bool exists;
        bool resolving;
        bool failed;
        bool critical;
    };
    // The four flags of each row are exists, resolving, failed and critical. An absent file is
    // critical for local, remotePending and remoteMissing storage, but for remoteAvailable it
    // takes a failed download as well.
    const Case cases[] = {
        {"local and present", AttachmentStorageKind::local, true, false, false, false},
        {"remote, not downloaded yet", AttachmentStorageKind::remoteAvailable, false, false, false, false},
        {"remote, downloading", AttachmentStorageKind::remoteAvailable, false, true, false, false},
        {"remote, download failed", AttachmentStorageKind::remoteAvailable, false, false, true, true},
        {"remote, downloaded", AttachmentStorageKind::remoteAvailable, true, false, false, false},
        {"local file missing", AttachmentStorageKind::local, false, false, false, true},
        {"remote upload pending elsewhere", AttachmentStorageKind::remotePending, false, false, false, true},
        {"remote copy missing", AttachmentStorageKind::remoteMissing, false, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The preview kind is left at its default, so the colour is checked on storage, presence
        // and download state alone.
        AttachmentRowState state;
        state.storageKind = c.storage;
        state.fileExists = c.exists;
        state.isResolving = c.resolving;
        state.hasDownloadFailure = c.failed;
        EXPECT_EQ(AttachmentRowPresentation::detailIsCritical(state), c.critical);
    }
}

}  // namespace attachment_row_detail_colour_tests
