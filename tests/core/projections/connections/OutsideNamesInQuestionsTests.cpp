/*
 * Runs one hostile name through the builders of questions, titles and notices and compares each
 * result, character for character, with the text expected. A table row wraps one builder as a
 * function from name to sentence and holds the app's words on either side of the name. The loop
 * passes `hostile` to that function and expects `before + held + after`, then searches the result
 * again for raw controls. `held` is written out by hand rather than computed from `hostile`, so
 * the two constants must change together.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/models/connections/AgentConnectionsCopy.hpp"
#include "core/projections/attachments/AttachmentRowPresentation.hpp"
#include "core/projections/blockers/UnblockingConfirmationPresentation.hpp"
#include "core/projections/connections/AgentConnectionWait.hpp"
#include "core/projections/connections/AgentConnectionsListPresentation.hpp"
#include "core/projections/connections/AgentConsentReview.hpp"
#include "core/projections/projects/ProjectLifecyclePresentation.hpp"
#include "core/projections/projects/WorkspaceOwnerMoveProjection.hpp"

namespace dovede {
namespace outside_names_in_questions_tests {

// A name made to reverse what follows it: a right-to-left override, a closing quote and
// question mark of its own, and a tab.
const std::string hostile = "Launch\u202E\u201D?\tyaw eht";
// The name as every sentence must hold it: in an isolate, its controls written out.
const std::string held = "\u2068Launch[U+202E]\u201D?[U+0009]yaw eht\u2069";

// Searches for U+202A to U+202E, U+2066, U+2067, tab and newline. U+2068 and U+2069 are not in the
// list because a correct sentence holds them around the name; adding them would make every row
// fail.
bool holdsARawControl(const std::string& text) {
    for (const char* control : {"\u202A", "\u202B", "\u202C", "\u202D", "\u202E", "\u2066", "\u2067", "\t", "\n"}) {
        if (text.find(control) != std::string::npos) return true;
    }
    return false;
}

// Every question and title that quotes a name from outside the app keeps the name in an
// isolate of its own, so an override in the name cannot pull the app's own words into it:
// the sentence reads, in order, its own words, the name, and its own words again.
TEST(OutsideNamesInQuestions, AnOverrideInANameCannotReorderTheSentence) {
    struct Case {
        const char* name;
        // The builders take different arguments, so each row adapts its own to the same shape:
        // name in, sentence out. Fixed arguments such as "Offline." then turn up in the expected
        // words.
        std::function<std::string(const std::string&)> sentence;
        // The app's quotation marks belong to `before` and `after`, outside the isolate. In the
        // disconnect row the name's own closing quote and question mark stay inside it, and the
        // app's pair follows.
        std::string before;
        std::string after;
    };
    const std::vector<Case> cases = {
        {"turn on agent reporting", [](const std::string& n) { return AgentConnectionsCopy::turnOnTitle(n); },
         "Turn on agent reporting for \u201C", "\u201D?"},
        {"created without reporting",
         [](const std::string& n) { return AgentConnectionsCopy::createdHereWithoutReporting(n, "Offline."); },
         "\u201C", "\u201D was created, but agent reporting couldn't be turned on yet: Offline."},
        {"created elsewhere without reporting",
         [](const std::string& n) { return AgentConnectionsCopy::createdElsewhereWithoutReporting(n, "Offline."); },
         "\u201C",
         "\u201D was created, but agent reporting couldn't be turned on: Offline. You can turn it on from Settings "
         "\u2192 Connections."},
        {"disconnect",
         [](const std::string& n) {
             AgentConnection connection;
             // The title names the app by its client kind, so this value is what puts "Claude" in
             // the expected words.
             connection.clientKind = AgentConnectionClientKind::claude;
             connection.projectName = n;
             return AgentConnectionsListPresentation::disconnectTitle(connection);
         },
         "Disconnect Claude from \u201C", "\u201D?"},
        {"connections heading",
         [](const std::string& n) { return *AgentConnectionsListPresentation::heading(n); }, "Apps that report to \u201C",
         "\u201D"},
        {"connection detail", [](const std::string& n) { return AgentConnectionsListPresentation::reportsTo(n); },
         "Reports to \u201C", "\u201D"},
        {"connect sheet",
         [](const std::string& n) { return AgentConnectSheetPresentation::title(AgentConnectionClientKind::codex, n); },
         "Connect Codex to \u201C", "\u201D"},
        {"consent project", [](const std::string& n) { return AgentConsentCopy::project(n); }, "Project: ", ""},
        {"delete project", [](const std::string& n) { return ProjectLifecyclePresentation::deleteTitle(n); }, "Delete ",
         "?"},
        {"invite to project", [](const std::string& n) { return ProjectLifecyclePresentation::inviteTitle(n); },
         "Invite to ", ""},
        {"transfer project", [](const std::string& n) { return ProjectLifecyclePresentation::transferTitle(n); },
         "Transfer ", ""},
        {"move project",
         [](const std::string& n) {
             SharedWorkspace workspace;
             workspace.name = n;
             return WorkspaceOwnerMoveProjection::moveAffordance(workspace, std::nullopt).confirmTitle;
         },
         "Move ", ""},
        {"attachment not opened",
         [](const std::string& n) {
             // The hostile name has no file extension, so this type is what marks the file as a
             // script. The next line needs a refusal to come back, since dereferencing an empty
             // optional is undefined behaviour.
             const std::vector<std::string> types{"application/x-shellscript"};
             return *AttachmentRowPresentation::openRefusal(n, types);
         },
         "\u201C", "\u201D was not opened: it is a program or script, and Dovede never runs files."},
        {"unblocking, the finished task",
         [](const std::string& n) { return UnblockingConfirmationPresentation::make(n, "Story", std::nullopt).message; },
         "\u201C", "\u201D is done. Mark \u201C\u2068Story\u2069\u201D as unblocked?"},
        {"unblocking, the owner",
         [](const std::string& n) { return UnblockingConfirmationPresentation::make("Ship", "Story", n).title; },
         "Notify ", "?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string sentence = c.sentence(hostile);
        // For the delete row this is "Delete ", the held name, then "?". A name that is escaped
        // but not isolated fails here, and so does one that is isolated but not escaped.
        EXPECT_EQ(sentence, c.before + held + c.after);
        // Guards the table itself: if a raw control were pasted into an expected text, equality
        // alone could still pass.
        EXPECT_FALSE(holdsARawControl(sentence));
    }
}

}  // namespace outside_names_in_questions_tests
}  // namespace dovede
