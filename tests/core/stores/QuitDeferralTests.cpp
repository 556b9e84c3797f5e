/*
 * Checks how quitting waits for unsent shared edits and how the update controller reports what its
 * updater finds. A quit request either goes ahead at once or starts one send and is confirmed when
 * the edits settle or the time limit passes, whichever comes first; what is unsent is kept before
 * the confirmation. The fake sender settles through the same virtual scheduler that drives the
 * deferral, so both ends are exact in virtual seconds. The update tests play both sides of the
 * controller: a fake updater counts the checks it is asked for, and the test calls the controller
 * as its listener with the outcomes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/services/workspaceapi/UnsentSharedEditsSending.hpp"
#include "core/stores/updates/AppUpdateController.hpp"
#include "core/stores/QuitDeferral.hpp"
#include "core/support/concurrency/VirtualScheduler.hpp"

namespace dovede {
namespace quit_deferral_tests {

// Sends through the scheduler: the edits settle after `sendSeconds`, or never.
class FakeSender final : public UnsentSharedEditsSending {
public:
    FakeSender(VirtualScheduler& scheduler, bool unsent, std::optional<double> sendSeconds)
        : scheduler_(scheduler), unsent_(unsent), sendSeconds_(sendSeconds) {}

    bool hasUnsentSharedEdits() const override { return unsent_; }
    // Without a number of seconds the callback is dropped and never runs, which leaves the time
    // limit as the only way for the quit to be confirmed.
    void sendPendingSharedEdits(std::function<void()> settled) override {
        ++sends;
        if (sendSeconds_) {
            timer_ = scheduler_.schedule(*sendSeconds_, [settled = std::move(settled)] { settled(); });
        }
    }

    // Counts only; the edits still read as unsent afterwards, because unsent_ never changes.
    void keepUnsentSharedEdits() override { ++keeps; }

    int sends = 0;
    int keeps = 0;

private:
    VirtualScheduler& scheduler_;
    bool unsent_;
    std::optional<double> sendSeconds_;
    TimerHandle timer_;
};

TEST(QuitDeferral, ConfirmsWhenDrainedOrAtTheLimit) {
    struct Case {
        const char* name;
        bool hasSender;
        bool unsent;
        std::optional<double> sendSeconds;
        QuitDeferral::Reply reply;
        // Seconds after the request at which the quit is confirmed; absent: never.
        std::optional<double> confirmedAt;
        // How often what is still unsent was kept for the next start.
        int keeps;
    };
    // Without a sender nothing can be kept, hence 0 in the first row; with one, keeping happens
    // once even when nothing is unsent. A send of 2 s confirms at 2, one that never settles at the
    // limit of 5, and one of 7 s also at 5.
    const Case cases[] = {
        {"no workspace yet", false, true, 1, QuitDeferral::Reply::terminateNow, std::nullopt, 0},
        {"nothing unsent", true, false, 1, QuitDeferral::Reply::terminateNow, std::nullopt, 1},
        {"drained at 2 s", true, true, 2, QuitDeferral::Reply::terminateLater, 2, 1},
        {"given up at 5 s", true, true, std::nullopt, QuitDeferral::Reply::terminateLater, 5, 1},
        {"drained just after the limit", true, true, 7, QuitDeferral::Reply::terminateLater, 5, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VirtualScheduler scheduler;
        // The sender is declared before the deferral, which is given its address, so it is still
        // alive when the deferral is destroyed.
        FakeSender sender(scheduler, c.unsent, c.sendSeconds);
        QuitDeferral deferral(scheduler);
        if (c.hasSender) {
            deferral.setSender(&sender);
        }
        const auto start = scheduler.now();
        std::vector<double> confirmations;
        // The callback belongs to the delayed reply. With terminateNow it must not run, since the
        // caller has its answer already.
        const auto reply = deferral.requestTermination([&] {
            // Kept before the application is let go.
            EXPECT_EQ(sender.keeps, 1);
            confirmations.push_back(scheduler.now().secondsSince(start));
        });
        EXPECT_EQ(reply, c.reply);
        // Ten seconds go past both the limit at 5 s and the slowest send at 7 s, so a late
        // settling that confirmed a second time would show up as a second entry.
        scheduler.advance(10);
        if (c.confirmedAt) {
            ASSERT_EQ(confirmations.size(), 1u);
            EXPECT_DOUBLE_EQ(confirmations[0], *c.confirmedAt);
            EXPECT_EQ(sender.sends, 1);
        } else {
            EXPECT_TRUE(confirmations.empty());
            EXPECT_EQ(sender.sends, 0);
        }
        EXPECT_EQ(sender.keeps, c.keeps);
        EXPECT_FALSE(deferral.isWaiting());
    }
}

// The send begun by the first request settles at 3 s. The second request comes at 1 s, starts no
// send of its own, and both callbacks run when the first send is done.
TEST(QuitDeferral, ASecondRequestJoinsTheWaitingOne) {
    VirtualScheduler scheduler;
    FakeSender sender(scheduler, true, 3);
    QuitDeferral deferral(scheduler);
    deferral.setSender(&sender);
    int confirmed = 0;
    EXPECT_EQ(deferral.requestTermination([&] { ++confirmed; }), QuitDeferral::Reply::terminateLater);
    scheduler.advance(1);
    EXPECT_EQ(deferral.requestTermination([&] { ++confirmed; }), QuitDeferral::Reply::terminateLater);
    scheduler.advance(10);
    EXPECT_EQ(confirmed, 2);
    EXPECT_EQ(sender.sends, 1);
}

TEST(QuitDeferral, NothingConfirmsAfterItIsGone) {
    VirtualScheduler scheduler;
    FakeSender sender(scheduler, true, 2);
    int confirmed = 0;
    {
        // The inner scope destroys the deferral while the sender's timer for 2 s still stands.
        // That timer fires during the advance and calls the settled callback, which must then
        // neither confirm nor touch the destroyed deferral.
        QuitDeferral deferral(scheduler);
        deferral.setSender(&sender);
        deferral.requestTermination([&] { ++confirmed; });
    }
    scheduler.advance(10);
    EXPECT_EQ(confirmed, 0);
}

class FakeUpdater final : public SoftwareUpdating {
public:
    explicit FakeUpdater(bool automatic) : automatic_(automatic) {}
    bool automaticallyChecksForUpdates() const override { return automatic_; }
    void checkForUpdatesInBackground() override { ++backgroundChecks; }
    void checkForUpdates() override { ++userChecks; }
    int backgroundChecks = 0;
    int userChecks = 0;

private:
    bool automatic_;
};

// The updater is built by the first start and not by the constructor; a second start neither
// builds another nor repeats the launch check or the log lines.
TEST(AppUpdateController, StartsOnceAndRemembersTheFoundVersion) {
    for (bool automatic : {true, false}) {
        SCOPED_TRACE(automatic);
        std::vector<std::string> lines;
        // Borrowed: the controller receives ownership through the unique pointer, and the test
        // reads the counters while the controller is alive.
        FakeUpdater* updater = nullptr;
        int built = 0;
        AppUpdateController controller(
            [&](SoftwareUpdateListening&) {
                ++built;
                auto made = std::make_unique<FakeUpdater>(automatic);
                updater = made.get();
                return made;
            },
            [&](const LogRecord& record) {
                EXPECT_EQ(record.category, "updates");
                lines.push_back(record.message);
            });
        EXPECT_EQ(built, 0);
        controller.start();
        controller.start();
        EXPECT_EQ(built, 1);
        EXPECT_EQ(updater->backgroundChecks, automatic ? 1 : 0);
        std::vector<std::string> expected{std::string("Updater started; automatic checks: ") +
                                          (automatic ? "true" : "false")};
        // With automatic checks off, start makes no background check and writes just the first
        // line.
        if (automatic) {
            expected.push_back("Starting launch update check");
        }
        EXPECT_EQ(lines, expected);

        // Three changes are expected: 2.0 found, 2.1 found in its place, and the version cleared
        // when no update is found. Asking for a check changes nothing by itself.
        int changes = 0;
        controller.setOnChange([&] { ++changes; });
        controller.checkForUpdates();
        EXPECT_EQ(updater->userChecks, 1);
        controller.didFindValidUpdate("2.0");
        controller.didFindValidUpdate("2.1");
        EXPECT_EQ(controller.availableVersion(), "2.1");
        controller.didNotFindUpdate("up to date");
        EXPECT_EQ(controller.availableVersion(), std::nullopt);
        EXPECT_EQ(changes, 3);
    }
}

// A check the person asked for is answered once, in the updater's own words; a
// background check answers nobody.
TEST(AppUpdateController, AnswersTheChecksThePersonAskedFor) {
    struct Case {
        const char* name;
        std::function<void(SoftwareUpdateListening&)> outcome;
        std::string answer;
    };
    // An outcome with words of its own is passed on unchanged; the empty message of the second row
    // is answered with the standard sentence, and a found version is put into a sentence.
    const std::vector<Case> cases = {
        {"no feed", [](SoftwareUpdateListening& l) { l.didNotFindUpdate("No update feed is configured for this build."); },
         "No update feed is configured for this build."},
        {"up to date", [](SoftwareUpdateListening& l) { l.didNotFindUpdate(""); }, "You're up to date."},
        {"failed", [](SoftwareUpdateListening& l) { l.didNotFindUpdate("The update feed could not be read."); },
         "The update feed could not be read."},
        {"found", [](SoftwareUpdateListening& l) { l.didFindValidUpdate("2.0"); },
         "Dovede 2.0 is available. Choose Update Now in the Help menu to install it."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppUpdateController controller([](SoftwareUpdateListening&) { return std::make_unique<FakeUpdater>(false); },
                                       {});
        std::vector<std::string> answers;
        controller.setOnUserCheckAnswered([&](const std::string& answer) { answers.push_back(answer); });
        // The same outcome is sent three times. Before any check was asked for it stays
        // unanswered; after checkForUpdates the first one is answered and uses up the request, so
        // the next is silent again and one answer remains.
        c.outcome(controller);
        EXPECT_TRUE(answers.empty()) << "a background outcome answers nobody";
        controller.checkForUpdates();
        c.outcome(controller);
        c.outcome(controller);
        EXPECT_EQ(answers, std::vector<std::string>{c.answer});
    }
}

}  // namespace quit_deferral_tests
}  // namespace dovede
