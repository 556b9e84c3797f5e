/*
 * Checks the export group of the General settings pane against a fake source instead of a real
 * store. The group reads its state through four callbacks and sends a switch change or an export
 * request through two more, so the tests set the fake's fields, act on the group and compare what
 * it shows with what the fake holds. A table covers the fixed states, one test follows live
 * changes including explicit refreshes, and one opens the details inside a pane.
 */
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <optional>
#include <string>

#include "app/kit/SettingsForm.hpp"
#include "app/screens/settings/general/ExportDataGroup.hpp"
#include "app/screens/settings/general/GeneralPane.hpp"

using namespace dovede;

namespace export_data_group_tests {

// What the group reads, changed by the test, and what it asked for.
struct FakeExport {
    bool signedIn = true;
    bool shared = false;
    bool enabled = false;
    std::optional<std::string> status;
    std::vector<bool> switched;
    int exports = 0;

    // The callbacks hold a pointer to this fake, so it must stay at the same address and outlive
    // the group; each test therefore declares it first. They are positional: four readers, then
    // the switch, then the export.
    app::ExportDataGroup::Source source() {
        return {[this] { return signedIn; },
                [this] { return shared; },
                [this] { return enabled; },
                [this] { return status; },
                [this](bool on) {
                    switched.push_back(on);
                    // Changing enabled and status here imitates a store that accepts the switch at
                    // once, so the group can show the result without the test calling refresh.
                    enabled = on;
                    status = "Export enabled";
                },
                [this] { ++exports; }};
    }
};

class ExportDataGroupTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void eachStateShowsItsSwitchStatusAndButton() {
        struct Row {
            const char* name;
            bool signedIn;
            bool shared;
            bool enabled;
            std::optional<std::string> status;
            bool switchEnabled;
            const char* statusText;
            bool exportNow;
        };
        // An enabled export alone is not enough for the button: signed out with export on gives
        // false, a shared project with export on gives false, and only the local rows with export
        // on give true. The shared row also shows its own sentence in place of the stored status.
        const std::vector<Row> rows = {
            {"signed out", false, false, true, std::string("Export enabled"), false, "Export enabled", false},
            {"shared project", true, true, true, std::string("Last exported today"), true,
             "The open project is shared, so it's already on the server.", false},
            {"local, off, never", true, false, false, std::nullopt, true, "Not exported yet", false},
            {"local, on, failing", true, false, true, std::string("Data export rejected 2 event(s)."), true,
             "Data export rejected 2 event(s).", true},
            {"server text is plain", true, false, true, std::string("<b>boom</b>"), true, "<b>boom</b>", true},
        };
        for (const auto& row : rows) {
            FakeExport fake{row.signedIn, row.shared, row.enabled, row.status};
            app::ExportDataGroup group(fake.source());
            QVERIFY2(group.exportRow()->isEnabled() == row.switchEnabled, row.name);
            QVERIFY2(group.exportRow()->isOn() == row.enabled, row.name);
            QCOMPARE(group.statusLabel()->text(), QString::fromUtf8(row.statusText));
            // As plain text the label shows "<b>boom</b>" character by character; rich text would
            // swallow the tags and show a bold boom.
            QCOMPARE(group.statusLabel()->textFormat(), Qt::PlainText);
            QVERIFY2(group.exportNowButton()->isEnabled() == row.exportNow, row.name);
        }
    }

    void theSwitchAndExportNowReachTheStoreAndTheLineFollows() {
        FakeExport fake;
        app::ExportDataGroup group(fake.source());
        QVERIFY(!group.exportNowButton()->isEnabled());
        group.exportRow()->setOn(true);
        QCOMPARE(fake.switched, std::vector<bool>{true});
        QCOMPARE(group.statusLabel()->text(), QString("Export enabled"));
        QVERIFY(group.exportNowButton()->isEnabled());
        group.exportNowButton()->click();
        group.exportNowButton()->click();
        QCOMPARE(fake.exports, 2);
        fake.status = "Last exported 5 Mar 2026, 14:07";
        group.refresh();
        QCOMPARE(group.statusLabel()->text(), QString("Last exported 5 Mar 2026, 14:07"));
        // A refresh shows the store's switch without asking the store again.
        fake.enabled = false;
        group.refresh();
        QVERIFY(!group.exportRow()->isOn());
        QCOMPARE(fake.switched.size(), std::size_t{1});
    }

    void theDisclosureStartsClosedAndOpens() {
        FakeExport fake;
        app::GeneralPane pane(nullptr);
        auto* group = new app::ExportDataGroup(fake.source());
        pane.addGroup(group);
        pane.resize(700, 900);
        pane.show();
        QVERIFY(!group->detailsPanel()->isVisible());
        group->detailsButton()->click();
        QVERIFY(group->detailsPanel()->isVisible());
        const auto labels = group->detailsPanel()->findChildren<QLabel*>();
        QVERIFY(std::ranges::any_of(labels, [](QLabel* label) { return label->text() == "Never sent"; }));
        // The picture is written only when the variable names a folder; otherwise this block does
        // nothing, and no check depends on it.
        if (const QByteArray folder = qgetenv("DOVEDE_SHOT_DIR"); !folder.isEmpty()) {
            pane.grab().save(QString::fromUtf8(folder) + "/general-pane-data.png");
        }
    }
};

}  // namespace export_data_group_tests

using export_data_group_tests::ExportDataGroupTests;

QTEST_MAIN(ExportDataGroupTests)
#include "ExportDataGroupTests.moc"
