/*
 * Drives an AttachmentsSection widget without showing it and checks what a user would see and
 * trigger. Each test builds its own section, feeds it saved files, drafts, upload progress or
 * drops, then reads the result through the section's text accessors or through row widgets looked
 * up by object name. Clicks and drag events are sent straight to the widgets, and the signals they
 * cause are collected by spies or lambdas connected beforehand. No state passes from one test to
 * the next.
 */
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QUrl>
#include <QtTest>

#include <functional>
#include <vector>

#include "app/screens/tasks/inspector/AttachmentsSection.hpp"

// QSignalSpy keeps signal arguments as QVariant, so reading one back with value<TaskAttachment>()
// needs this declaration. It stays outside the namespaces because the macro specialises a Qt
// template.
Q_DECLARE_METATYPE(dovede::TaskAttachment)

namespace attachments_section_tests {

using namespace dovede;
using namespace dovede::app;

// Both ids come from the name, so file("plan.pdf", ...) has the id "attachment.plan.pdf" and the
// blob id "blob.plan.pdf", and two files of one name get equal ids. The preview kind is image
// whatever the extension.
TaskAttachment file(const char* name, AttachmentStorageKind storage) {
    TaskAttachment attachment;
    attachment.id = AttachmentID(std::string("attachment.") + name);
    attachment.workItemID = WorkItemID("work.1");
    attachment.blobID = AttachmentBlobID(std::string("blob.") + name);
    attachment.filename = name;
    attachment.byteSize = 2048;
    attachment.previewKind = AttachmentPreviewKind::image;
    attachment.storageKind = storage;
    return attachment;
}

// The widget of one row of the section by its object name.
template <typename T>
T* inRow(AttachmentsSection& section, const QString& filename, const char* objectName) {
    // Rows are told apart by their accessible name, which is the shown file name; the first match
    // wins, so a test must not give two rows the same name.
    for (auto* row : section.findChildren<QWidget*>("attachmentRow")) {
        if (row->accessibleName() == filename) return row->findChild<T*>(objectName);
    }
    // Null means no such row, but findChild above also gives null when the row exists without that
    // widget. A caller using null to prove a button absent should first find something else in the
    // same row.
    return nullptr;
}

class AttachmentsSectionTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each state a saved file's row can be in: its detail, the open button's tooltip and
    // whether it may be pressed, and the button between open and remove.
    void eachRowStateShowsItsDetailAndButtons() {
        struct Case {
            const char* name;
            AttachmentStorageKind storage;
            // Runs last on the row's state, so it overrides the defaults set in the loop below,
            // such as fileExists being true.
            std::function<void(AttachmentRowState&)> change;
            // Compared with the end of the detail only, so text ahead of it may change without
            // failing a case.
            QString detailEnd;
            QString openTip;
            bool openEnabled;
            // The button between open and remove has a different object name by state:
            // attachmentSync when the file can be promoted, attachmentReplace otherwise.
            QString middleObject;
            QString middleTip;
        };
        const std::vector<Case> cases{
            {"local", AttachmentStorageKind::local, [](auto&) {}, "Image", "Preview", true, "attachmentReplace", "Replace"},
            {"pending sync", AttachmentStorageKind::local, [](auto& s) { s.canPromoteToRemote = true; }, "· Pending sync",
             "Preview", true, "attachmentSync", "Sync to Team"},
            {"syncing", AttachmentStorageKind::local,
             [](auto& s) {
                 s.canPromoteToRemote = true;
                 // Promoting is set on top of canPromoteToRemote: the sync button stays, and only
                 // its tooltip and the detail differ from the pending case.
                 s.isPromoting = true;
             },
             "· Syncing", "Preview", true, "attachmentSync", "Syncing to Team"},
            {"remote", AttachmentStorageKind::remoteAvailable, [](auto& s) { s.fileExists = false; }, "· Remote",
             "Download", true, "attachmentReplace", "Locate Replacement"},
            {"downloading", AttachmentStorageKind::remoteAvailable,
             [](auto& s) {
                 s.fileExists = false;
                 // A download under way is the one remote case here whose open button is disabled;
                 // after a failure it can be pressed again as a retry.
                 s.isResolving = true;
             },
             "Downloading...", "Download", false, "attachmentReplace", "Locate Replacement"},
            {"download failed", AttachmentStorageKind::remoteAvailable,
             [](auto& s) {
                 s.fileExists = false;
                 s.hasDownloadFailure = true;
             },
             "Download failed · Retry", "Retry Download", true, "attachmentReplace", "Locate Replacement"},
            {"file missing", AttachmentStorageKind::local, [](auto& s) { s.fileExists = false; }, "File missing",
             "Preview", false, "attachmentReplace", "Locate Replacement"},
        };
        for (const auto& c : cases) {
            // A new section for each case, since every case names its file photo.png and a row
            // left from an earlier one would be found first.
            AttachmentsSection section;
            const auto attachment = file("photo.png", c.storage);
            section.setAttachments(
                {attachment},
                [&](const TaskAttachment& shown) {
                    // The section asks for each row's state through this callback. It starts as a
                    // plain file present on disk, then the case changes it: "file missing" keeps
                    // local storage but turns fileExists to false.
                    AttachmentRowState state;
                    state.previewKind = shown.previewKind;
                    state.storageKind = shown.storageKind;
                    state.fileExists = true;
                    c.change(state);
                    return state;
                },
                AttachmentsSection::Offers{});
            // Added to the failure messages, because the line number alone doesn't tell which case
            // of the loop failed.
            const QString context = c.name;
            auto* detail = inRow<QLabel>(section, "photo.png", "attachmentDetail");
            QVERIFY2(detail && detail->text().endsWith(c.detailEnd), qPrintable(context + ": " + detail->text()));
            auto* open = inRow<QToolButton>(section, "photo.png", "attachmentOpen");
            QCOMPARE(open->toolTip(), c.openTip);
            QVERIFY2(open->isEnabled() == c.openEnabled, qPrintable(context));
            auto* middle = inRow<QToolButton>(section, "photo.png", qPrintable(c.middleObject));
            // Uses isHidden() instead of isVisible(): the section is never shown, so isVisible()
            // would be false for every child, even one meant to be seen.
            QVERIFY2(!middle->isHidden(), qPrintable(context));
            QCOMPARE(middle->toolTip(), c.middleTip);
            QCOMPARE(inRow<QToolButton>(section, "photo.png", "attachmentRemove")->toolTip(), QString("Remove"));
        }
    }

    // The buttons report their file: sync, remove.
    void theRowsButtonsReportTheirFile() {
        AttachmentsSection section;
        const auto attachment = file("plan.pdf", AttachmentStorageKind::local);
        section.setAttachments(
            {attachment},
            [](const TaskAttachment& shown) {
                AttachmentRowState state;
                state.storageKind = shown.storageKind;
                state.fileExists = true;
                // Needed for the sync button to be the one in the middle of the row, as in the
                // "pending sync" case above.
                state.canPromoteToRemote = true;
                return state;
            },
            AttachmentsSection::Offers{});
        // The spies must exist before the clicks, as they record only what is emitted after they
        // connect.
        QSignalSpy promotions(&section, &AttachmentsSection::promoteRequested);
        QSignalSpy removals(&section, &AttachmentsSection::removeRequested);
        QTest::mouseClick(inRow<QToolButton>(section, "plan.pdf", "attachmentSync"), Qt::LeftButton);
        QTest::mouseClick(inRow<QToolButton>(section, "plan.pdf", "attachmentRemove"), Qt::LeftButton);
        QCOMPARE(promotions.size(), 1);
        QCOMPARE(removals.size(), 1);
        // First emission, first argument: the whole attachment is compared, not just its id.
        QCOMPARE(removals.at(0).at(0).value<TaskAttachment>(), attachment);
    }

    // A file picked for a task still to be created: its name ("attachment" for a path that
    // names none), the line saying when it attaches, and a remove button that hands back
    // its own draft; where files cannot be attached the draft section takes none.
    void draftRowsSayWhenTheyAttachAndRemoveTheirOwnDraft() {
        AttachmentsSection section;
        const auto plan = DraftTaskAttachment::make("/tmp/picked/plan.pdf");
        // The path ends in a slash, so its last component is empty and the row falls back to the
        // title "attachment".
        const auto nameless = DraftTaskAttachment::make("/tmp/picked/");
        section.setDraftAttachments({plan, nameless});
        QCOMPARE(section.rowTitles(), (QStringList{"plan.pdf", "attachment"}));
        QCOMPARE(section.countText(), QString("2 files"));
        QCOMPARE(section.emptyNoticeText(), QString());
        for (const QString name : {"plan.pdf", "attachment"}) {
            QCOMPARE(inRow<QLabel>(section, name, "attachmentDetail")->text(),
                     QString("Will attach when the task is created"));
            auto* remove = inRow<QToolButton>(section, name, "draftAttachmentRemove");
            QVERIFY(remove && remove->isEnabled());
            QCOMPARE(remove->toolTip(), QString("Remove"));
            // The detail and remove button were already found in this row, so null here means the
            // open button is absent, not the row.
            QVERIFY(!inRow<QToolButton>(section, name, "attachmentOpen"));
        }
        std::vector<UUID> removals;
        QObject::connect(&section, &AttachmentsSection::draftRemoveRequested,
                         [&removals](const UUID& id) { removals.push_back(id); });
        // The second row is pressed on purpose: a handler that reported the first draft, or the
        // last one added to every row, could not satisfy both this check and the ids being
        // distinct.
        QTest::mouseClick(inRow<QToolButton>(section, "attachment", "draftAttachmentRemove"), Qt::LeftButton);
        QVERIFY(removals == std::vector<UUID>{nameless.id});

        section.setDraftAttachments({});
        QCOMPARE(section.countText(), QString("0 files"));
        QCOMPARE(section.emptyNoticeText(), QString("Drop files here or use +."));
        // The same empty section changes its notice as soon as adding is turned off, with no new
        // list being set.
        section.setCanAdd(false);
        QCOMPARE(section.emptyNoticeText(), QString("No files attached."));
        QVERIFY(!section.addButton()->isEnabled());
    }

    // The header counts the files ("files" whatever the number), the empty section says
    // where files go, and an upload's notice takes the empty notice's place.
    void theHeaderCountsAndTheNoticesSayWhatIsHappening() {
        AttachmentsSection section;
        section.setAttachments({}, {});
        QCOMPARE(section.countText(), QString("0 files"));
        QCOMPARE(section.emptyNoticeText(), QString("Drop files here or use +."));
        QVERIFY(section.addButton()->isEnabled());
        section.setCanAdd(false);
        QCOMPARE(section.emptyNoticeText(), QString("No files attached."));
        QVERIFY(!section.addButton()->isEnabled());
        section.setCanAdd(true);

        // The bar counts in thousandths and the text in whole percent: 0.55 gives 550 and "55%".
        section.setUploadProgress(AttachmentUploadProgress{"plan.pdf", "Retrying upload", 0.55});
        QCOMPARE(section.uploadStatusText(), QString("Retrying upload"));
        QCOMPARE(section.uploadPercentText(), QString("55%"));
        QCOMPARE(section.uploadBar()->value(), 550);
        QCOMPARE(section.emptyNoticeText(), QString());
        // Fractions outside 0 to 1 are held to the ends: 1.4 shows as 100% with the bar at 1000,
        // and -0.3 as 0% with the bar at 0.
        for (const auto& [fraction, percent, bar] :
             std::vector<std::tuple<double, QString, int>>{{1.4, "100%", 1000}, {-0.3, "0%", 0}}) {
            section.setUploadProgress(AttachmentUploadProgress{"plan.pdf", "Uploading file", fraction});
            QCOMPARE(section.uploadPercentText(), percent);
            QCOMPARE(section.uploadBar()->value(), bar);
        }
        // An empty optional ends the upload display, which clears the status text.
        section.setUploadProgress(std::nullopt);
        QCOMPARE(section.uploadStatusText(), QString());

        section.setAttachments({file("a.png", AttachmentStorageKind::local)}, {});
        QCOMPARE(section.countText(), QString("1 files"));
        QCOMPARE(section.emptyNoticeText(), QString());
    }

    // A drop of files is handed on whole (the host imports each file by itself); a drop
    // without files, or where files cannot be attached, is refused.
    void onlyFileDropsAreTaken() {
        AttachmentsSection section;
        section.setAttachments({}, {});
        // Shared by all the drops below, so its count at the end also shows that the refused ones
        // emitted nothing.
        QSignalSpy dropped(&section, &AttachmentsSection::filesDropped);
        // Sends the enter before the drop, as Qt does in a real drag, and counts the drop as taken
        // only if both events were accepted. The events only point to the data, which must outlive
        // them.
        const auto drop = [&](QMimeData& data) {
            QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(&section, &enter);
            QDropEvent event(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(&section, &event);
            return enter.isAccepted() && event.isAccepted();
        };
        // A mixed drop is accepted for its local files: the web link is dropped from the list and
        // the two paths keep their order.
        QMimeData files;
        files.setUrls({QUrl::fromLocalFile("/tmp/a.txt"), QUrl("https://example.com/b.txt"),
                       QUrl::fromLocalFile("/tmp/c.txt")});
        QVERIFY(drop(files));
        QCOMPARE(dropped.size(), 1);
        QCOMPARE(dropped.at(0).at(0).toStringList(), (QStringList{"/tmp/a.txt", "/tmp/c.txt"}));

        QMimeData text;
        text.setText("not a file");
        QVERIFY(!drop(text));
        QMimeData links;
        links.setUrls({QUrl("https://example.com/b.txt")});
        QVERIFY(!drop(links));
        // The very files accepted above are now refused, so the refusal comes from canAdd and not
        // from the data.
        section.setCanAdd(false);
        QVERIFY(!drop(files));
        QCOMPARE(dropped.size(), 1);
    }
};

}  // namespace attachments_section_tests

using attachments_section_tests::AttachmentsSectionTests;

// The test class declares Q_OBJECT in a .cpp file, so its generated moc code has to be included
// here, after the class.
QTEST_MAIN(AttachmentsSectionTests)
#include "AttachmentsSectionTests.moc"
