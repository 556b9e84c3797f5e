/*
 * Checks the Qt side of the platform layer against the real thing: an event loop, a worker thread,
 * files in temporary folders, the icon theme and the MIME database. Each test builds its own
 * objects, so no state passes from one to the next. Callbacks from the queue and the scheduler
 * arrive when the event loop turns, so those tests first check that nothing has run yet and then
 * wait with the QTRY macros. The settings tests write through one object and read back through a
 * new one, which makes the file the only link between them. The last test uses a manual queue, a
 * virtual clock and an inline executor in place of the Qt versions.
 */
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "app/platform/JsonFileUserDefaults.hpp"
#include "app/platform/QtAttachmentContentTypes.hpp"
#include "app/platform/QtBackgroundExecutor.hpp"
#include "app/platform/QtMainQueue.hpp"
#include "app/platform/QtScheduler.hpp"
#include "app/platform/ReduceMotionSetting.hpp"
#include "app/platform/StoreBridge.hpp"
#include "app/platform/Symbols.hpp"
#include "core/projections/attachments/AttachmentPreviewClassifier.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "core/support/concurrency/InlineBackgroundExecutor.hpp"
#include "core/support/concurrency/ManualMainQueue.hpp"
#include "core/support/concurrency/VirtualScheduler.hpp"

#include <atomic>
#include <future>
#include "core/stores/selection/SelectionStore.hpp"
#include "core/stores/WorkspaceStoreConfiguration.hpp"

using namespace dovede;
using namespace dovede::app;

// Qt Test calls each private slot as a test of its own, except that a slot ending in _data
// supplies the rows for the slot of the same name without that ending.
class PlatformTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void mainQueueRunsLaterInPostedOrderAndNestedPostsWaitTheirTurn() {
        QtMainQueue queue;
        std::vector<int> ran;
        queue.post([&] {
            ran.push_back(1);
            // Posted while the first callback runs, when the second is already queued, so it lands
            // behind it and gives 1, 2, 3. A queue that ran nested posts at once would give 1, 3,
            // 2.
            queue.post([&] { ran.push_back(3); });
        });
        queue.post([&] { ran.push_back(2); });
        // The event loop has not turned since the posts, so a post that ran its callback inline
        // would show here.
        QVERIFY(ran.empty());
        // Turns the event loop until the size matches or the wait times out. The callbacks hold
        // references to these locals, so they have to be done before the test returns.
        QTRY_COMPARE(ran.size(), std::size_t(3));
        QCOMPARE(ran, (std::vector<int>{1, 2, 3}));
    }

    void schedulerFiresDueTimersInOrderAndNeverACancelledOne() {
        QtScheduler scheduler;
        std::vector<std::string> ran;
        TimerHandle first = scheduler.schedule(0, [&] { ran.push_back("first"); });
        TimerHandle cancelled = scheduler.schedule(0, [&] { ran.push_back("cancelled"); });
        // A negative delay counts as already due, but does not jump ahead of the zero delay
        // scheduled earlier.
        TimerHandle second = scheduler.schedule(-1, [&] { ran.push_back("second"); });
        // Even a zero delay does not fire inside schedule(), so there is still time to cancel
        // before the loop turns.
        cancelled.cancel();
        QVERIFY(ran.empty());
        QVERIFY(first.isPending());
        QTRY_COMPARE(ran.size(), std::size_t(2));
        QCOMPARE(ran, (std::vector<std::string>{"first", "second"}));
        QVERIFY(!first.isPending());
        // One more turn gives a cancelled timer that was merely late the chance to show up; the
        // size has to stay at 2.
        QCoreApplication::processEvents();
        QCOMPARE(ran.size(), std::size_t(2));
        const Instant before = scheduler.now();
        // Equal is allowed, since two readings can fall within the same clock tick.
        QVERIFY(scheduler.now() >= before);
    }

    void backgroundWorkComesBackThroughTheQueue() {
        QtMainQueue queue;
        QtBackgroundExecutor executor;
        // Written on the worker and read on the test's thread, hence atomic. The plain bool below
        // relies on the queue running its callback on the thread that reads it.
        std::atomic<bool> onWorker = false;
        bool delivered = false;
        executor.submit([&] {
            onWorker = QThread::currentThread() != QCoreApplication::instance()->thread();
            queue.post([&] { delivered = true; });
        });
        // The worker sets its flag before it posts, so once the delivery is seen the flag has its
        // final value.
        QTRY_VERIFY(delivered);
        QVERIFY(onWorker);
    }

    // A transfer still running when its owner ends posts its answer to the owner's main
    // queue; the executor's end waits for it, so the queue made before it is still there.
    void anExecutorsEndWaitsForTheWorkItStarted() {
        std::promise<void> gate;
        // A shared_future can be copied, so the closure that captures it by value can be copied
        // too; a plain future would make it move-only.
        std::shared_future<void> opened = gate.get_future().share();
        std::atomic<bool> finished = false;
        {
            QtBackgroundExecutor executor;
            executor.submit([opened, &finished] {
                opened.wait();
                finished = true;
            });
            // Opens the gate as the scope ends, just before the executor's own end.
            struct Opener {
                std::promise<void>& gate;
                // Locals are destroyed in reverse order, so the opener must be declared after the
                // executor. The other way round, the executor would wait for work that still waits
                // for the gate, and the test would hang.
                ~Opener() { gate.set_value(); }
            } opener{gate};
        }
        // Nothing waits at this point: the flag is set because the executor's destructor held the
        // scope open until the work had ended.
        QVERIFY(finished);
    }

    void userDefaultsRoundTripThroughAnAtomicFileAndSignalRealChanges() {
        QTemporaryDir folder;
        // Neither folder of this path exists yet, so the first write depends on their being made.
        const QString path = folder.filePath("config/Dovede");
        {
            JsonFileUserDefaults defaults(path);
            QSignalSpy changed(&defaults, &JsonFileUserDefaults::changed);
            QCOMPARE(defaults.boolean("dovede.celebrateDoneClearEnabled"), std::nullopt);
            defaults.setBool("dovede.celebrateDoneClearEnabled", false);
            defaults.setBool("dovede.celebrateDoneClearEnabled", false);
            defaults.setString("dovede.agentDoneWindow", "48h");
            // Three writes, two signals: going from unset to false is a change, writing false
            // again is not, and the string is the second change.
            QCOMPARE(changed.count(), 2);
            QCOMPARE(changed.at(0).at(0).toString(), QString("dovede.celebrateDoneClearEnabled"));
            QVERIFY(defaults.lastWriteError().isEmpty());
            // A Boolean is no string.
            QCOMPARE(defaults.string("dovede.celebrateDoneClearEnabled"), std::nullopt);
            defaults.setString("dovede.apiBaseURL", "https://example.com");
            defaults.remove("dovede.apiBaseURL");
            defaults.remove("dovede.apiBaseURL");
            // Setting the address and removing it add two signals to the earlier two; removing a
            // key that is already gone adds none.
            QCOMPARE(changed.count(), 4);
        }
        QVERIFY(QFile::exists(path + "/user-defaults.json"));
        // No temporary file is left behind.
        QCOMPARE(QDir(path).entryList(QDir::Files | QDir::Hidden).size(), 1);
        JsonFileUserDefaults reread(path);
        QCOMPARE(reread.boolean("dovede.celebrateDoneClearEnabled"), std::optional<bool>(false));
        QCOMPARE(reread.string("dovede.agentDoneWindow"), std::optional<std::string>("48h"));
        QCOMPARE(reread.string("dovede.apiBaseURL"), std::nullopt);
    }

    // A settings file cut in its last value is moved aside with its bytes, said once, and
    // never written over by the start's own writes.
    void anUnreadableDefaultsFileIsKeptAsideAndSaidOnce() {
        QTemporaryDir folder;
        // The text ends inside the last string, with no closing quote or brace. The address before
        // it is complete, yet it is not salvaged: the whole file counts as unreadable.
        const QByteArray cut = "{\n    \"dovede.apiBaseURL\": \"https://work.example.com\",\n    \"dovede.agentDoneWindow\": \"48";
        QFile file(folder.filePath("user-defaults.json"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(cut);
        // Closing flushes the buffered bytes, so the defaults object below meets the full text on
        // disk.
        file.close();
        const QString aside = folder.filePath("user-defaults.unreadable.json");
        {
            JsonFileUserDefaults defaults(folder.path());
            QCOMPARE(defaults.string("dovede.apiBaseURL"), std::nullopt);
            QVERIFY(defaults.resetNotice().has_value());
            QVERIFY(QString::fromStdString(*defaults.resetNotice()).contains(aside));
            // The start writes the production address; the old file is not touched.
            defaults.setString("dovede.apiBaseURL", "https://example.com");
            QVERIFY(defaults.lastWriteError().isEmpty());
        }
        QFile kept(aside);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), cut);
        // The next start reads the new file and has nothing to say.
        JsonFileUserDefaults reread(folder.path());
        QCOMPARE(reread.string("dovede.apiBaseURL"), std::optional<std::string>("https://example.com"));
        QCOMPARE(reread.resetNotice(), std::nullopt);
    }

    // A FIFO at the settings path is refused without waiting for a writer, and kept aside.
    void aFifoAtTheDefaultsPathDoesNotBlockTheStart() {
        QTemporaryDir folder;
        const QString path = folder.filePath("user-defaults.json");
        // Opening a FIFO for reading normally blocks until some process opens it for writing, and
        // here none does. A plain open in the constructor would hang the test rather than fail it.
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
        JsonFileUserDefaults defaults(folder.path());
        QCOMPARE(defaults.string("dovede.apiBaseURL"), std::nullopt);
        QVERIFY(defaults.resetNotice().has_value());
        // Looks the name up without opening it, so the FIFO now standing there cannot block the
        // test.
        QVERIFY(QFileInfo(folder.filePath("user-defaults.unreadable.json")).exists());
        defaults.setBool("dovede.celebrateDoneClearEnabled", false);
        // A second object reads the folder while the first still lives, so the value must already
        // be on disk when setBool returns.
        QCOMPARE(JsonFileUserDefaults(folder.path()).boolean("dovede.celebrateDoneClearEnabled"),
                 std::optional<bool>(false));
    }

    void reduceMotionReadsTheDesktopsSetting_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected");  // -1 none, 0 false, 1 true
        // The spaces around the digit are part of the case: the override is trimmed before it is
        // compared.
        QTest::addRow("override on") << "override" << " 1 " << 1;
        QTest::addRow("override off") << "override" << "false" << 0;
        QTest::addRow("override unset") << "override" << "" << -1;
        // The sense is inverted: GNOME's key says whether animations are enabled, so "false" means
        // reduced motion and gives 1. The trailing newline has to be ignored.
        QTest::addRow("gnome animations off") << "gnome" << "false\n" << 1;
        QTest::addRow("gnome animations on") << "gnome" << "true" << 0;
        QTest::addRow("gnome unknown") << "gnome" << "No such key" << -1;
        // A factor of 0 means reduced motion, while 0.5 in the next row only shortens animations
        // and gives 0. The group placed first makes the parser find [KDE] further down.
        QTest::addRow("kde factor zero") << "kde" << "[General]\nX=1\n[KDE]\nAnimationDurationFactor=0\n" << 1;
        QTest::addRow("kde factor half") << "kde" << "[KDE]\nAnimationDurationFactor=0.5" << 0;
        // The same key and value as the factor zero row, but under another group, so it must not
        // count.
        QTest::addRow("kde factor in another group") << "kde" << "[Other]\nAnimationDurationFactor=0" << -1;
        QTest::addRow("kde without factor") << "kde" << "[KDE]\nSingleClick=false" << -1;
    }
    void reduceMotionReadsTheDesktopsSetting() {
        QFETCH(QString, source);
        QFETCH(QString, text);
        QFETCH(int, expected);
        // Stays empty when the source is none of the three names below, and an empty result
        // compares as -1.
        std::optional<bool> result;
        if (source == "override") result = ReduceMotionSetting::parseOverride(text);
        if (source == "gnome") result = ReduceMotionSetting::fromGnomeEnableAnimations(text);
        if (source == "kde") result = ReduceMotionSetting::fromKdeGlobals(text);
        QCOMPARE(result.has_value() ? int(*result) : -1, expected);
    }

    void everySymbolOfTheTableIsInTheInstalledTheme() {
        Symbols::installTheme();
        const char* symbols[] = {"person", "person.2", "person.2.wave.2", "checkmark", "checkmark.circle",
                                 "chevron.up.chevron.down", "arrow.forward.circle", "arrow.triangle.branch",
                                 "exclamationmark.octagon", "exclamationmark.triangle", "questionmark.circle",
                                 "questionmark.bubble", "questionmark.document", "calendar", "lock.open",
                                 "tray.full", "doc.text", "link", "eye", "clock",
                                 "xmark", "desktopcomputer", "rectangle.3.group.fill", "person.2.fill"};
        for (const char* symbol : symbols) {
            // The symbol is passed as the failure message, since the line number alone would not
            // tell which turn of the loop failed.
            QVERIFY2(!Symbols::icon(symbol).isNull(), symbol);
            const QPixmap pixmap = Symbols::tinted(symbol, 16, QColor(46, 89, 120));
            QVERIFY2(!pixmap.isNull(), symbol);
            // A pixmap's size counts device pixels, so this expects the tint to be drawn at a
            // ratio of one.
            QCOMPARE(pixmap.size(), QSize(16, 16));
        }
        // An unknown symbol gives an empty name and a null pixmap, not a placeholder picture.
        QVERIFY(Symbols::themeIconName("no.such.symbol").isEmpty());
        QVERIFY(Symbols::tinted("no.such.symbol", 16, Qt::black).isNull());
        // The theme's question diamond looks like a font's missing-glyph box on a card.
        for (const char* symbol : {"questionmark.circle", "questionmark.bubble", "questionmark.document"}) {
            QVERIFY2(Symbols::themeIconName(symbol) != "dialog-question-symbolic", symbol);
        }
        // The theme's information icon is a light bulb; an "i" in a circle is its about icon.
        QVERIFY(!Symbols::icon("info.circle").isNull());
        QCOMPARE(Symbols::themeIconName("info.circle"), QString("help-about-symbolic"));
    }

    void attachmentTypesComeFromTheMimeDatabase() {
        QTemporaryDir folder;
        const QString textFile = folder.filePath("notes.docx");
        QFile file(textFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("plain words\n");
        file.close();
        QtAttachmentContentTypes types;
        // A failed QVERIFY leaves the test, so the next line dereferences a value known to be
        // present.
        QVERIFY(types.contentTypeForExtension("png").has_value());
        QVERIFY(types.contentTypeForExtension("png")->conformsToImage);
        QVERIFY(types.contentTypeForExtension("pdf")->conformsToPDF);
        QVERIFY(!types.contentTypeForExtension("zzqq").has_value());
        QVERIFY(!types.contentTypeOfFile(folder.filePath("missing.png").toStdString()).has_value());
        // The same missing path gave no type when asked for as a file, so the image type found
        // here must come from the name's extension.
        const auto [contentType, kind] =
            AttachmentPreviewClassifier::metadata(folder.filePath("missing.png").toStdString(), types);
        QCOMPARE(contentType, std::string("image/png"));
        QCOMPARE(kind, AttachmentPreviewKind::image);
    }

    void storeBridgeSignalsEachNotificationOfTheFieldsItListensTo() {
        ManualMainQueue queue;
        VirtualScheduler scheduler;
        InlineBackgroundExecutor executor;
        WorkspaceStore::Configuration configuration;
        // The clock holds the scheduler by reference, so the scheduler is declared before the
        // store and outlives it.
        configuration.clock = [&] { return scheduler.now(); };
        WorkspaceStore store(WorkspaceStore::Runtime{queue, scheduler, executor}, std::move(configuration));
        StoreBridge bridge(WorkspaceStoreNotifications(store), {WorkspaceStoreField::selectedNavigation, WorkspaceStoreField::displayMode});
        QSignalSpy changed(&bridge, &StoreBridge::changed);
        store.selection().setSelectedNavigation(NavigationSection::headsUp);
        // Compared at once, without draining the manual queue or turning an event loop, so the
        // signal has to be sent during the setter call.
        QCOMPARE(changed.count(), 1);
        // A field nobody listening shows is not passed on.
        store.setLastError(std::string("Something failed."));
        QCOMPARE(changed.count(), 1);
        // One notification of several fields is one signal.
        store.transact([&] {
            store.setLastError(std::nullopt);
            // Moves from headsUp to work, a real change of a field the bridge listens to. The
            // cleared error beside it would not signal by itself, so the count goes from 1 to 2.
            store.selection().setSelectedNavigation(NavigationSection::work);
        });
        QCOMPARE(changed.count(), 2);
        QVERIFY(bridge.notifications() == WorkspaceStoreNotifications(store));
    }
};

// Supplies main() with an application object, which the event loop and the thread check need. The
// moc include after it is there because a Q_OBJECT class is declared in a source file.
QTEST_MAIN(PlatformTests)
#include "PlatformTests.moc"
