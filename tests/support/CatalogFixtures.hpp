/*
 * Makes time and identifiers predictable for code that takes a WorkspaceClock or a
 * WorkspaceIDGenerating. Both classes also count calls, so a test can check how often the code
 * asked.
 */
#pragma once

#include <deque>
#include <stdexcept>
#include <string>

#include "core/models/workspace/WorkspaceIDGenerating.hpp"
#include "core/support/time/WorkspaceClock.hpp"

namespace dovede::testing {

// A clock that reads whatever the test set last.
class SettableClock final : public WorkspaceClock {
public:
    explicit SettableClock(Instant start) : now_(start) {}
    Instant now() const override {
        // Counts in a const method, which is why `reads` is mutable.
        ++reads;
        return now_;
    }
    void set(Instant instant) { now_ = instant; }
    void advance(double seconds) { now_ = now_.addingSeconds(seconds); }

    mutable int reads = 0;

private:
    Instant now_;
};

// Hands out project identifiers from a script, then "project.generated.N"; every other
// kind counts up with its prefix.
class ScriptedIDGenerator final : public WorkspaceIDGenerating {
public:
    std::deque<std::string> projectIDs;
    int projectCalls = 0;

    WorkspaceCommandID commandID() override { return WorkspaceCommandID(next("command.")); }
    WorkspaceEventID eventID() override { return WorkspaceEventID(next("event.")); }
    ProjectID projectID() override {
        // Counts scripted and generated answers alike.
        ++projectCalls;
        if (!projectIDs.empty()) {
            // Copied before pop_front, which destroys the front element.
            std::string id = projectIDs.front();
            projectIDs.pop_front();
            return ProjectID(id);
        }
        return ProjectID(next("project.generated."));
    }
    WorkItemID workItemID() override { return WorkItemID(next("work.")); }
    PersonID personID() override { return PersonID(next("person.")); }
    MeetingID meetingID() override { return MeetingID(next("meeting.")); }
    AssumptionID assumptionID() override { return AssumptionID(next("assumption.")); }
    ChallengeID challengeID() override { return ChallengeID(next("challenge.")); }
    ThreadEntryID threadEntryID() override { return ThreadEntryID(next("thread.")); }
    AttachmentID attachmentID() override { return AttachmentID(next("attachment.")); }
    AttachmentBlobID attachmentBlobID() override { return AttachmentBlobID(next("attachment-blob.")); }

private:
    // One counter serves all prefixes, so numbers follow call order across kinds: commandID() then
    // eventID() gives "command.1" and "event.2". Scripted project identifiers leave it untouched,
    // so adding a call anywhere shifts every later number.
    std::string next(const std::string& prefix) { return prefix + std::to_string(++counter_); }
    int counter_ = 0;
};

}  // namespace dovede::testing
