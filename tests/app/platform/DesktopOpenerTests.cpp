#include <QObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <optional>

#include "app/platform/DesktopOpener.hpp"
#include "app/support/StandInDesktopOpener.hpp"

using namespace dovede::app;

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
            std::optional<bool> answer;
            opener.open(QUrl(QStringLiteral("https://example.com/a?b=c")), &context, [&answer](bool opened) { answer = opened; });
            QVERIFY2(!answer.has_value(), c.name);
            QTRY_VERIFY2(answer.has_value(), c.name);
            QVERIFY2(*answer == c.opened, c.name);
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
        std::optional<bool> answer;
        opener.open(QUrl::fromLocalFile(path), &context, [&answer](bool opened) { answer = opened; });
        QTRY_VERIFY(answer.has_value());
        QVERIFY(*answer);
        QCOMPARE(standIn.arguments(), QStringList{path});
    }

    // Without the opener program nothing opens, and the caller hears it after the call.
    void aMissingOpenerProgramIsNotOpened() {
        DesktopOpener opener(QStringLiteral("dovede-no-such-opener"));
        QObject context;
        std::optional<bool> answer;
        opener.open(QUrl(QStringLiteral("https://example.com")), &context, [&answer](bool opened) { answer = opened; });
        QVERIFY(!answer.has_value());
        QTRY_VERIFY(answer.has_value());
        QVERIFY(!*answer);
    }

    // A caller gone before the answer hears nothing; the opener still runs to its end.
    void aCallerGoneBeforeTheAnswerHearsNothing() {
        StandInDesktopOpener standIn(3);
        DesktopOpener opener;
        bool heard = false;
        auto context = std::make_unique<QObject>();
        opener.open(QUrl(QStringLiteral("https://example.com")), context.get(), [&heard](bool) { heard = true; });
        context.reset();
        QTRY_COMPARE(standIn.arguments().size(), qsizetype(1));
        // The process's end has been delivered once its record is gone.
        QTRY_VERIFY(QCoreApplication::instance()->findChildren<QProcess*>().isEmpty());
        QVERIFY(!heard);
    }
};

QTEST_MAIN(DesktopOpenerTests)
#include "DesktopOpenerTests.moc"
