#include <QFile>
#include <QList>
#include <QObject>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <optional>
#include <vector>

#include "app/platform/DesktopOpener.hpp"
#include "app/support/StandInDesktopOpener.hpp"
#include "core/support/concurrency/VirtualScheduler.hpp"

using namespace dovede;
using namespace dovede::app;

namespace {

using Answer = ExternalOpener::Answer;

// Opens `url` and keeps what it answers.
std::shared_ptr<std::optional<Answer>> openKeeping(DesktopOpener& opener, const QUrl& url, QObject& context) {
    auto answer = std::make_shared<std::optional<Answer>>();
    opener.open(url, &context, [answer](const Answer& given) { *answer = given; });
    return answer;
}

// The processes this thread started that are not yet collected, ended or not.
QList<pid_t> openerChildren() {
    QFile listed(QStringLiteral("/proc/self/task/%1/children").arg(::gettid()));
    if (!listed.open(QIODevice::ReadOnly)) return {};
    QList<pid_t> ids;
    for (const QByteArray& id : listed.readAll().split(' ')) {
        if (!id.trimmed().isEmpty()) ids.append(static_cast<pid_t>(id.trimmed().toLongLong()));
    }
    return ids;
}

}  // namespace

class DesktopOpenerTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The cap counts every opener of the program: an earlier test's are collected first.
    void init() { QTRY_COMPARE(DesktopOpener::runningInProgram(), std::size_t(0)); }

    // The opener's exit is the answer: only 0 is "opened"; xdg-open's "no method
    // available" (3) and "action failed" (4) are not, whatever started.
    void theOpenersExitSaysWhetherItOpened() {
        struct Case {
            const char* name;
            int exitCode;
            bool opened;
        };
        for (const Case& c : {Case{"opened", 0, true}, Case{"no method available", 3, false},
                              Case{"action failed", 4, false}}) {
            StandInDesktopOpener standIn(c.exitCode);
            DesktopOpener opener;
            QObject context;
            const auto answer = openKeeping(opener, QUrl(QStringLiteral("https://example.com/a?b=c")), context);
            QVERIFY2(!answer->has_value(), c.name);
            QTRY_VERIFY2(answer->has_value(), c.name);
            QVERIFY2((*answer)->opened() == c.opened, c.name);
            QVERIFY2((*answer)->failed() == !c.opened, c.name);
            QVERIFY2(!(*answer)->refusal.has_value(), c.name);
            QCOMPARE(standIn.arguments(), QStringList{QStringLiteral("https://example.com/a?b=c")});
        }
    }

    // A file goes over as its path, one argument however it is spelt: no shell reads it.
    void aFileIsHandedOverAsOneArgument() {
        StandInDesktopOpener standIn(0);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("stage layout; $(true) 'v2'.dvzq"));
        DesktopOpener opener;
        QObject context;
        const auto answer = openKeeping(opener, QUrl::fromLocalFile(path), context);
        QTRY_VERIFY(answer->has_value());
        QVERIFY((*answer)->opened());
        QCOMPARE(standIn.arguments(), QStringList{path});
    }

    // Without the opener program nothing opens, and the caller hears it after the call.
    void aMissingOpenerProgramIsNotOpened() {
        DesktopOpener opener(QStringLiteral("dovede-no-such-opener"));
        QObject context;
        const auto answer = openKeeping(opener, QUrl(QStringLiteral("https://example.com")), context);
        QVERIFY(!answer->has_value());
        QTRY_VERIFY(answer->has_value());
        QVERIFY((*answer)->failed());
    }

    // A caller gone before the answer hears nothing; the opener still runs to its end.
    void aCallerGoneBeforeTheAnswerHearsNothing() {
        StandInDesktopOpener standIn(3);
        DesktopOpener opener;
        bool heard = false;
        auto context = std::make_unique<QObject>();
        opener.open(QUrl(QStringLiteral("https://example.com")), context.get(), [&heard](const Answer&) { heard = true; });
        context.reset();
        QTRY_COMPARE(standIn.arguments().size(), qsizetype(1));
        QTRY_COMPARE(opener.runningCount(), std::size_t(0));
        QVERIFY(!heard);
    }

    // Outside a full desktop the opener waits for the viewer it started. Still running at
    // the bound, not before, it counts as started: no failure is said. It runs in a session
    // of its own, and neither the opener's end nor anything after it ends it or the viewer.
    void anOpenerStillRunningAtTheBoundIsStartedAndOutlivesTheOpener() {
        StandInDesktopOpener standIn(StandInDesktopOpener::neverExits);
        VirtualScheduler scheduler;
        auto opener = std::make_unique<DesktopOpener>(scheduler);
        QObject context;
        const auto answer = openKeeping(*opener, QUrl(QStringLiteral("https://example.com/slow")), context);
        QTRY_COMPARE(standIn.processIDs().size(), qsizetype(2));

        scheduler.advance(DesktopOpener::answerLimitSeconds - 0.5);
        QCoreApplication::processEvents();
        QVERIFY(!answer->has_value());
        scheduler.advance(0.5);
        QVERIFY(answer->has_value());
        QVERIFY((*answer)->result == Answer::Result::started);
        QVERIFY(!(*answer)->failed());
        QVERIFY(!(*answer)->refusal.has_value());
        QCOMPARE(opener->runningCount(), std::size_t(1));

        const auto ids = standIn.processIDs();
        const auto opened = static_cast<pid_t>(ids.front());
        QCOMPARE(::getsid(opened), opened);
        QVERIFY(::getpgid(opened) != ::getpgid(0));

        opener.reset();
        QCoreApplication::processEvents();
        for (const qint64 id : ids) QVERIFY2(!StandInDesktopOpener::isGone(id), qPrintable(QString::number(id)));
        QCOMPARE(DesktopOpener::runningInProgram(), std::size_t(1));
        // Once it ends on its own it is collected, its opener gone or not.
        for (const qint64 id : ids) ::kill(static_cast<pid_t>(id), SIGKILL);
        QTRY_COMPARE(DesktopOpener::runningInProgram(), std::size_t(0));
        for (const qint64 id : ids) QTRY_VERIFY2(StandInDesktopOpener::isGone(id), qPrintable(QString::number(id)));
    }

    // An opener ended while it still waits ends nothing: the caller hears nothing, and what
    // it was starting runs on.
    void endingTheOpenerWhileItWaitsEndsNothingAndSaysNothing() {
        StandInDesktopOpener standIn(StandInDesktopOpener::neverExits);
        VirtualScheduler scheduler;
        auto opener = std::make_unique<DesktopOpener>(scheduler);
        QObject context;
        const auto answer = openKeeping(*opener, QUrl(QStringLiteral("https://example.com/slow")), context);
        QTRY_COMPARE(standIn.processIDs().size(), qsizetype(2));
        opener.reset();
        scheduler.advance(DesktopOpener::answerLimitSeconds * 2);
        QCoreApplication::processEvents();
        QVERIFY(!answer->has_value());
        for (const qint64 id : standIn.processIDs()) QVERIFY2(!StandInDesktopOpener::isGone(id), qPrintable(QString::number(id)));
    }

    // At most a handful of openers run at once across targets and opener objects: another
    // target is then not handed over, and hears why, naming it; once one ends another may
    // start.
    void openersRunningAtOnceAreCapped() {
        StandInDesktopOpener standIn(StandInDesktopOpener::neverExits);
        VirtualScheduler scheduler;
        DesktopOpener first(scheduler);
        DesktopOpener second(scheduler);
        QObject context;
        for (std::size_t index = 0; index < DesktopOpener::maximumRunning; ++index) {
            DesktopOpener& opener = index % 2 == 0 ? first : second;
            openKeeping(opener, QUrl(QStringLiteral("https://example.com/%1").arg(index)), context);
        }
        QTRY_COMPARE(standIn.processIDs().size(), qsizetype(2 * DesktopOpener::maximumRunning));
        QCOMPARE(DesktopOpener::runningInProgram(), DesktopOpener::maximumRunning);

        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("plan.pdf"));
        const auto refused = openKeeping(second, QUrl::fromLocalFile(path), context);
        scheduler.advance(0);
        QVERIFY(refused->has_value());
        QVERIFY((*refused)->failed());
        QCOMPARE(QString::fromStdString((*refused)->refusal.value_or("")),
                 QStringLiteral("Dovede did not open \u2068plan.pdf\u2069: it is still waiting on 8 apps it started for "
                                "other files and links. Close one of them and try again."));
        QCOMPARE(standIn.arguments().size(), qsizetype(DesktopOpener::maximumRunning));
        // A target already running is no new opener: it hears its answer.
        const auto again = openKeeping(first, QUrl(QStringLiteral("https://example.com/0")), context);
        scheduler.advance(DesktopOpener::answerLimitSeconds);
        QVERIFY(again->has_value() && (*again)->result == Answer::Result::started);

        const auto ids = standIn.processIDs();
        ::kill(static_cast<pid_t>(ids.at(0)), SIGKILL);
        ::kill(static_cast<pid_t>(ids.at(1)), SIGKILL);
        QTRY_COMPARE(DesktopOpener::runningInProgram(), DesktopOpener::maximumRunning - 1);
        openKeeping(second, QUrl::fromLocalFile(path), context);
        QTRY_COMPARE(standIn.arguments().size(), qsizetype(DesktopOpener::maximumRunning + 1));
        QCOMPARE(standIn.arguments().back(), path);
    }

    // The cap counts openers that still run, not those that have ended and wait to be
    // collected: a burst of opens on one turn of the event loop, each opener already ended,
    // opens one more target than the cap, and every one of them is answered as opened.
    void openersThatHaveEndedDoNotCountTowardsTheCap() {
        // What earlier tests started is collected, so that every process left is this one's.
        QTRY_VERIFY(openerChildren().isEmpty());
        StandInDesktopOpener standIn(0);
        VirtualScheduler scheduler;
        DesktopOpener opener(scheduler);
        QObject context;
        std::vector<std::shared_ptr<std::optional<Answer>>> answers;
        for (std::size_t index = 0; index < DesktopOpener::maximumRunning; ++index) {
            answers.push_back(openKeeping(opener, QUrl(QStringLiteral("https://example.com/%1").arg(index)), context));
        }
        // Every opener has ended, none yet collected: no event has been handled since.
        const QList<pid_t> started = openerChildren();
        QCOMPARE(started.size(), qsizetype(DesktopOpener::maximumRunning));
        for (const pid_t id : started) {
            siginfo_t info{};
            QCOMPARE(::waitid(P_PID, static_cast<id_t>(id), &info, WEXITED | WNOWAIT), 0);
        }
        QCOMPARE(DesktopOpener::runningInProgram(), std::size_t(0));

        answers.push_back(openKeeping(opener, QUrl(QStringLiteral("https://example.com/more")), context));
        scheduler.advance(0);
        QVERIFY(!answers.back()->has_value());
        QCOMPARE(openerChildren().size(), qsizetype(DesktopOpener::maximumRunning + 1));
        for (const auto& answer : answers) {
            QTRY_VERIFY(answer->has_value());
            QVERIFY((*answer)->opened());
        }
        QCOMPARE(standIn.arguments().size(), qsizetype(DesktopOpener::maximumRunning + 1));
    }

    // Opens of one target while its opener waits share its one process and its answer.
    void opensOfOneTargetShareOneProcess() {
        StandInDesktopOpener standIn(0);
        DesktopOpener opener;
        QObject first;
        QObject second;
        const QUrl url(QStringLiteral("https://example.com/plan"));
        const std::vector answers{openKeeping(opener, url, first), openKeeping(opener, url, second),
                                  openKeeping(opener, url, first)};
        QCOMPARE(opener.runningCount(), std::size_t(1));
        for (const auto& answer : answers) {
            QTRY_VERIFY(answer->has_value());
            QVERIFY((*answer)->opened());
        }
        QCOMPARE(standIn.arguments(), QStringList{url.toString()});
    }

    // Once an opener has outlived its wait, another open of the same target starts nothing
    // and hears that it was started; another target starts a process of its own at once.
    void aTargetStillRunningStartsNoMoreButOthersStillOpen() {
        StandInDesktopOpener standIn(StandInDesktopOpener::neverExits);
        VirtualScheduler scheduler;
        DesktopOpener opener(scheduler);
        QObject context;
        const QUrl stuck(QStringLiteral("https://example.com/stuck"));
        const auto first = openKeeping(opener, stuck, context);
        QTRY_COMPARE(standIn.processIDs().size(), qsizetype(2));
        scheduler.advance(DesktopOpener::answerLimitSeconds);
        QVERIFY(first->has_value() && (*first)->result == Answer::Result::started);

        for (int again = 0; again < 3; ++again) {
            const auto answer = openKeeping(opener, stuck, context);
            QVERIFY(!answer->has_value());
            scheduler.advance(0);
            QVERIFY(answer->has_value());
            QVERIFY((*answer)->result == Answer::Result::started);
        }
        QCOMPARE(opener.runningCount(), std::size_t(1));

        const QUrl other(QStringLiteral("https://example.com/other"));
        const auto answer = openKeeping(opener, other, context);
        QCOMPARE(opener.runningCount(), std::size_t(2));
        QTRY_COMPARE(standIn.arguments(), (QStringList{stuck.toString(), other.toString()}));
        QVERIFY(!answer->has_value());
    }

    // What is not a full address or absolute path, or would read as an option, is never
    // handed to the program: the caller hears why, after the call.
    void addressesThatAreNotWholeOrReadAsOptionsAreRefused() {
        struct Case {
            const char* name;
            QUrl url;
            const char* refusal;
        };
        const QString notWhole = QStringLiteral(": it is not a full address or file path.");
        const QString option = QStringLiteral(": it would be read as an option, not as a file or an address.");
        const Case cases[] = {
            {"an option", QUrl(QStringLiteral("--help")), "option"},
            {"a relative address", QUrl(QStringLiteral("plan.pdf")), "whole"},
            {"a relative file", QUrl::fromLocalFile(QStringLiteral("notes/plan.pdf")), "whole"},
            {"a file that reads as an option", QUrl::fromLocalFile(QStringLiteral("-rf")), "option"},
            {"a file address without a path's root", QUrl(QStringLiteral("file:plan.pdf")), "whole"},
            {"nothing", QUrl(), "whole"},
        };
        StandInDesktopOpener standIn(0);
        VirtualScheduler scheduler;
        DesktopOpener opener(scheduler);
        QObject context;
        for (const Case& c : cases) {
            const auto answer = openKeeping(opener, c.url, context);
            QVERIFY2(!answer->has_value(), c.name);
            scheduler.advance(0);
            QVERIFY2(answer->has_value(), c.name);
            QVERIFY2((*answer)->failed(), c.name);
            QVERIFY2((*answer)->refusal.has_value(), c.name);
            const QString sentence = QString::fromStdString(*(*answer)->refusal);
            QVERIFY2(sentence.startsWith(QStringLiteral("Dovede did not open \u2068")), qPrintable(sentence));
            QVERIFY2(sentence.endsWith(QString(QLatin1String(c.refusal)) == QStringLiteral("option") ? option : notWhole),
                     qPrintable(sentence));
        }
        QCOMPARE(opener.runningCount(), std::size_t(0));
        QCOMPARE(standIn.arguments(), QStringList());
    }

    // An address given as text that does not read as one is refused naming the text as it
    // was given, bounded however long; a whole one is handed over as written.
    void anAddressGivenAsTextIsNamedAsGivenAndBounded() {
        StandInDesktopOpener standIn(0);
        VirtualScheduler scheduler;
        DesktopOpener opener(scheduler);
        QObject context;
        const std::string longAddress = "https://exa mple.com/" + std::string(1'000'000, 'a');
        const struct {
            std::string address;
            QString named;
        } cases[] = {
            {"http://[::1/plan", QStringLiteral("http://[::1/plan")},
            {"notes/plan.pdf", QStringLiteral("notes/plan.pdf")},
            {"-https://example.com", QStringLiteral("-https://example.com")},
            {longAddress, QStringLiteral("https://exa mple.com/aaaa")},
        };
        for (const auto& c : cases) {
            auto answer = std::make_shared<std::optional<Answer>>();
            opener.openAddress(c.address, &context, [answer](const Answer& given) { *answer = given; });
            QVERIFY(!answer->has_value());
            scheduler.advance(0);
            QVERIFY(answer->has_value());
            QVERIFY((*answer)->failed());
            const QString sentence = QString::fromStdString((*answer)->refusal.value_or(""));
            QVERIFY2(sentence.startsWith(QStringLiteral("Dovede did not open \u2068") + c.named), qPrintable(sentence.left(200)));
            QVERIFY2(sentence.size() < 600, qPrintable(QString::number(sentence.size())));
        }
        const auto answer = std::make_shared<std::optional<Answer>>();
        opener.openAddress("https://example.com/a?b=c", &context, [answer](const Answer& given) { *answer = given; });
        QTRY_VERIFY(answer->has_value());
        QVERIFY((*answer)->opened());
        QCOMPARE(standIn.arguments(), QStringList{QStringLiteral("https://example.com/a?b=c")});
    }
};

QTEST_MAIN(DesktopOpenerTests)
#include "DesktopOpenerTests.moc"
