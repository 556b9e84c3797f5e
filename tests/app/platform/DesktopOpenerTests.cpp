#include <QObject>
#include <QTemporaryDir>
#include <QtTest>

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

}  // namespace

class DesktopOpenerTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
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
            QVERIFY2((*answer)->opened == c.opened, c.name);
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
        QVERIFY((*answer)->opened);
        QCOMPARE(standIn.arguments(), QStringList{path});
    }

    // Without the opener program nothing opens, and the caller hears it after the call.
    void aMissingOpenerProgramIsNotOpened() {
        DesktopOpener opener(QStringLiteral("dovede-no-such-opener"));
        QObject context;
        const auto answer = openKeeping(opener, QUrl(QStringLiteral("https://example.com")), context);
        QVERIFY(!answer->has_value());
        QTRY_VERIFY(answer->has_value());
        QVERIFY(!(*answer)->opened);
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

    // An opener that never exits is given up at the bound, not before, and said as not
    // opened; its process is left to run, and the group it leads (with the program it
    // started) is ended once the opener is.
    void anOpenerThatNeverAnswersIsGivenUpAtTheBound() {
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
        QVERIFY(!(*answer)->opened);
        QVERIFY(!(*answer)->refusal.has_value());
        QCOMPARE(opener->runningCount(), std::size_t(1));
        for (const qint64 id : standIn.processIDs()) QVERIFY(!StandInDesktopOpener::isGone(id));

        opener.reset();
        for (const qint64 id : standIn.processIDs()) QTRY_VERIFY2(StandInDesktopOpener::isGone(id), qPrintable(QString::number(id)));
    }

    // Ending the opener (the application's quit) while an opener still waits ends its whole
    // group, and the caller hears nothing of it.
    void endingWhileAnOpenerWaitsEndsItsGroupUnheard() {
        StandInDesktopOpener standIn(StandInDesktopOpener::neverExits);
        VirtualScheduler scheduler;
        DesktopOpener opener(scheduler);
        QObject context;
        const auto answer = openKeeping(opener, QUrl(QStringLiteral("https://example.com/slow")), context);
        QTRY_COMPARE(standIn.processIDs().size(), qsizetype(2));
        opener.endAll();
        QCOMPARE(opener.runningCount(), std::size_t(0));
        for (const qint64 id : standIn.processIDs()) QTRY_VERIFY2(StandInDesktopOpener::isGone(id), qPrintable(QString::number(id)));
        scheduler.advance(DesktopOpener::answerLimitSeconds * 2);
        QCoreApplication::processEvents();
        QVERIFY(!answer->has_value());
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
            QVERIFY((*answer)->opened);
        }
        QCOMPARE(standIn.arguments(), QStringList{url.toString()});
    }

    // Once an opener has outlived its wait, another open of the same target starts nothing
    // and is not opened; another target starts a process of its own at once.
    void aStuckTargetStartsNoMoreButOthersStillOpen() {
        StandInDesktopOpener standIn(StandInDesktopOpener::neverExits);
        VirtualScheduler scheduler;
        DesktopOpener opener(scheduler);
        QObject context;
        const QUrl stuck(QStringLiteral("https://example.com/stuck"));
        const auto first = openKeeping(opener, stuck, context);
        QTRY_COMPARE(standIn.processIDs().size(), qsizetype(2));
        scheduler.advance(DesktopOpener::answerLimitSeconds);
        QVERIFY(first->has_value() && !(*first)->opened);

        for (int again = 0; again < 3; ++again) {
            const auto answer = openKeeping(opener, stuck, context);
            QVERIFY(!answer->has_value());
            scheduler.advance(0);
            QVERIFY(answer->has_value());
            QVERIFY(!(*answer)->opened);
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
            QVERIFY2(!(*answer)->opened, c.name);
            QVERIFY2((*answer)->refusal.has_value(), c.name);
            const QString sentence = QString::fromStdString(*(*answer)->refusal);
            QVERIFY2(sentence.startsWith(QStringLiteral("Dovede did not open \u2068")), qPrintable(sentence));
            QVERIFY2(sentence.endsWith(QString(QLatin1String(c.refusal)) == QStringLiteral("option") ? option : notWhole),
                     qPrintable(sentence));
        }
        QCOMPARE(opener.runningCount(), std::size_t(0));
        QCOMPARE(standIn.arguments(), QStringList());
    }
};

QTEST_MAIN(DesktopOpenerTests)
#include "DesktopOpenerTests.moc"
