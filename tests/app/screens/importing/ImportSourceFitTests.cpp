// The Import tab's source cards in the window at its real sizes: nothing in them is cut.
#include <QScrollArea>
#include <QtTest>

#include "app/kit/ShellCard.hpp"
#include "app/screens/importing/ImportPane.hpp"
#include "app/screens/importing/ImportPaneParts.hpp"
#include "app/screens/importing/ImportSourceSelectionView.hpp"
#include "app/screens/settings/SettingsScreen.hpp"
#include "app/support/LayoutFit.hpp"
#include "app/support/SampleMainWindow.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "core/stores/selection/SelectionStore.hpp"

using namespace dovede;

namespace import_source_fit_tests {

class ImportSourceFitTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theSourceCardsHoldTheirContentAtEachWindowSize_data() {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<bool>("detailsOpen");
        for (const auto& [size, name] : app_test_support::windowSizes()) {
            QTest::addRow("%s closed", name.constData()) << size << false;
            QTest::addRow("%s details open", name.constData()) << size << true;
        }
    }
    void theSourceCardsHoldTheirContentAtEachWindowSize() {
        QFETCH(QSize, window);
        QFETCH(bool, detailsOpen);
        app_test_support::SampleMainWindow sample;
        sample.open(window);
        // One turn of the event loop after each step, as a person sees the window a moment
        // later: what is drawn then must already hold, with no layout pushed by hand.
        const auto turn = [&sample] {
            sample.scheduler.advance(1.0, sample.queue);
            sample.queue.runUntilIdle();
            QCoreApplication::processEvents();
        };
        sample.store->selection().setSelectedNavigation(NavigationSection::settings);
        turn();
        auto* settings = sample.window->findChild<app::SettingsScreen*>();
        QVERIFY(settings != nullptr);
        settings->openTab(DovedeSettingsTab::import);
        turn();
        auto* pane = sample.window->findChild<app::ImportPane*>();
        QVERIFY(pane != nullptr);
        if (detailsOpen) {
            pane->sourceSelection()->todoistDetails()->setOpen(true);
            pane->sourceSelection()->genericDetails()->setOpen(true);
            turn();
        }

        for (const char* name : {"todoistCard", "genericCard"}) {
            auto* card = pane->findChild<app::ShellCard*>(name);
            QVERIFY2(card != nullptr, name);
            QVERIFY2(card->isVisible(), name);
            const QStringList squeezed = app_test_support::squeezedWidgets(card);
            QVERIFY2(squeezed.isEmpty(), qPrintable(QString(name) + ": " + squeezed.join("; ")));
        }
        const QStringList squeezed = app_test_support::squeezedWidgets(pane);
        QVERIFY2(squeezed.isEmpty(), qPrintable(squeezed.join("; ")));
        // What does not fit the window is scrolled to, not pressed into it.
        auto* area = qobject_cast<QScrollArea*>(settings->findChild<QScrollArea*>());
        QVERIFY(area != nullptr);
        QWidget* content = area->widget();
        QVERIFY(content->height() >= content->layout()->totalHeightForWidth(content->width()));
    }
};

}  // namespace import_source_fit_tests

using import_source_fit_tests::ImportSourceFitTests;

QTEST_MAIN(ImportSourceFitTests)
#include "ImportSourceFitTests.moc"
