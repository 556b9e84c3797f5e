#include <QAbstractButton>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <vector>

#include "app/platform/AttachmentImageCache.hpp"
#include "app/screens/tasks/inspector/AttachmentInlineImagePreviews.hpp"
#include "app/screens/tasks/inspector/AttachmentsSection.hpp"
#include "core/support/concurrency/ManualBackgroundExecutor.hpp"
#include "core/support/concurrency/ManualMainQueue.hpp"

namespace attachment_inline_image_previews_tests {

using namespace dovede;
using namespace dovede::app;
using Candidate = AttachmentInlineImagePreviews::Candidate;

TaskAttachment image(const char* id, const QString& filename) {
    TaskAttachment attachment;
    attachment.id = AttachmentID(id);
    attachment.workItemID = WorkItemID("work.1");
    attachment.blobID = AttachmentBlobID(std::string("blob.") + id);
    attachment.filename = filename.toStdString();
    attachment.previewKind = AttachmentPreviewKind::image;
    attachment.storageKind = AttachmentStorageKind::local;
    return attachment;
}

// Reads run only when the test lets the worker run them, and their results land only when
// it runs the main queue: what shows before then was not decoded on the main thread.
struct Reads {
    ManualBackgroundExecutor worker;
    ManualMainQueue mainQueue;
    AttachmentImageCache cache{worker, mainQueue};
    // Runs everything to the end; the work the worker ran.
    std::size_t finish() {
        std::size_t ran = 0;
        for (;;) {
            const std::size_t now = worker.runAll();
            ran += now;
            if (now == 0 && mainQueue.runUntilIdle() == 0) return ran;
        }
    }
};

class AttachmentInlineImagePreviewsTests : public QObject {
    Q_OBJECT

private:
    QTemporaryDir folder_;

    QString picture(const QString& name, QSize size, QColor colour = Qt::darkCyan) {
        QImage drawn(size, QImage::Format_RGB32);
        drawn.fill(colour);
        const QString path = folder_.filePath(name);
        drawn.save(path, "PNG");
        return path;
    }
    QString damaged(const QString& name) {
        const QString path = folder_.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write("\x89PNG\r\n\x1a\n not really");
        return path;
    }

private Q_SLOTS:
    // Pictures show in the given order once read off the main thread; a damaged file, a
    // missing one and a name without a picture are left out; two files of one name are two
    // pictures; each says which file it previews.
    void readablePicturesShowInOrderOnceReadAndTheRestIsLeftOut() {
        Reads reads;
        AttachmentInlineImagePreviews previews;
        previews.setCache(&reads.cache);
        const std::vector<Candidate> candidates{
            {image("a.1", "shot.png"), picture("one.png", {40, 30})},
            {image("a.2", "broken.png"), damaged("broken.png")},
            {image("a.3", "gone.png"), folder_.filePath("gone.png")},
            {image("a.4", "shot.png"), picture("two.png", {30, 40})},
        };
        previews.setCandidates(candidates);

        QVERIFY(previews.shownFilenames().isEmpty());
        QVERIFY(previews.isHidden());
        // Three reads in all, the missing file's never.
        QCOMPARE(reads.finish(), std::size_t(3));

        QCOMPARE(previews.shownFilenames(), (QStringList{"shot.png", "shot.png"}));
        QVERIFY(!previews.isHidden());
        const auto pictures = previews.findChildren<QAbstractButton*>("attachmentInlineImage");
        QCOMPARE(pictures.size(), 2);
        for (auto* shown : pictures) QCOMPARE(shown->toolTip(), QString("Preview shot.png"));

        std::vector<Candidate> asked;
        QObject::connect(&previews, &AttachmentInlineImagePreviews::previewRequested,
                         [&asked](const TaskAttachment& attachment, const QString& path) {
                             asked.push_back({attachment, path});
                         });
        QTest::mouseClick(pictures.at(1), Qt::LeftButton);
        QVERIFY(asked == std::vector<Candidate>{candidates[3]});

        // Asked again, nothing is read twice.
        previews.setCandidates(candidates);
        QCOMPARE(reads.worker.pendingCount(), std::size_t(0));
        QCOMPARE(previews.shownFilenames().size(), 2);
    }

    // Many pictures are read a few at a time, each read ended starting the next, so they
    // never take every core from the main thread; all of them still show, in order.
    void manyPicturesAreReadAFewAtATime() {
        Reads reads;
        AttachmentInlineImagePreviews previews;
        previews.setCache(&reads.cache);
        std::vector<Candidate> candidates;
        QStringList names;
        for (int i = 0; i < 7; ++i) {
            const QString name = QString("shot-%1.png").arg(i);
            candidates.push_back({image(qPrintable("a." + QString::number(i)), name), picture(name, {24, 16})});
            names << name;
        }
        previews.setCandidates(candidates);

        const auto limit = std::size_t(AttachmentImageCache::concurrentReads);
        QCOMPARE(reads.worker.pendingCount(), limit);
        // A read that ends hands its place to the next one waiting, not before it lands.
        QVERIFY(reads.worker.runOne());
        QCOMPARE(reads.worker.pendingCount(), limit - 1);
        QCOMPARE(reads.mainQueue.runOne(), true);
        QCOMPARE(reads.worker.pendingCount(), limit);
        QCOMPARE(previews.shownFilenames().size(), 1);
        // Asking again while they wait queues nothing twice.
        previews.setCandidates(candidates);
        QCOMPARE(reads.worker.pendingCount(), limit);

        QCOMPARE(reads.finish(), std::size_t(candidates.size() - 1));
        QCOMPARE(previews.shownFilenames(), names);
    }

    // A picture follows its file: one replaced is read again, one deleted goes.
    void aPictureFollowsItsFile() {
        Reads reads;
        AttachmentInlineImagePreviews previews;
        previews.setCache(&reads.cache);
        const QString path = picture("photo.png", {20, 20});
        previews.setCandidates({{image("a.1", "photo.png"), path}});
        reads.finish();
        QCOMPARE(previews.shownFilenames().size(), 1);

        QFile::remove(path);
        picture("photo.png", {64, 20}, Qt::red);
        previews.setCandidates({{image("a.1", "photo.png"), path}});
        QCOMPARE(reads.worker.pendingCount(), std::size_t(1));
        reads.finish();
        QCOMPARE(previews.shownFilenames().size(), 1);

        QFile::remove(path);
        previews.setCandidates({{image("a.1", "photo.png"), path}});
        QVERIFY(previews.shownFilenames().isEmpty());
        QVERIFY(previews.isHidden());
    }

    // A picture read adds its own widget and leaves the ones shown as they were; it is
    // scaled to its box off the main thread once per size, and drawn from that copy.
    void eachPictureIsPlacedByItselfAndScaledToItsBoxOffTheMainThread() {
        Reads reads;
        AttachmentInlineImagePreviews previews;
        previews.setFixedWidth(400);
        previews.setCache(&reads.cache);
        previews.setCandidates({{image("a.1", "first.png"), picture("first.png", {600, 400})},
                                {image("a.2", "second.png"), picture("second.png", {300, 600})},
                                {image("a.3", "third.png"), picture("third.png", {900, 300})}});
        previews.show();
        const auto shown = [&] { return previews.findChildren<QAbstractButton*>("attachmentInlineImage"); };
        // Laid out as the window would be, then painted.
        const auto paint = [&] {
            QCoreApplication::processEvents();
            previews.grab();
        };

        // The reads land one by one.
        QVERIFY(reads.worker.runOne());
        QVERIFY(reads.worker.runOne());
        QCOMPARE(reads.mainQueue.runOne(), true);
        QCOMPARE(previews.shownFilenames(), QStringList{"first.png"});
        QAbstractButton* first = shown().at(0);
        QCOMPARE(reads.mainQueue.runOne(), true);
        QCOMPARE(previews.shownFilenames(), (QStringList{"first.png", "second.png"}));
        QAbstractButton* second = shown().at(1);
        // Drawn roughly until their copies come: nothing was scaled on this thread.
        paint();
        QVERIFY(!previews.allPicturesScaled());
        QCOMPARE(reads.worker.pendingCount(), std::size_t(3));

        reads.finish();
        QCOMPARE(previews.shownFilenames(), (QStringList{"first.png", "second.png", "third.png"}));
        // The pictures read earlier are the same widgets, in their places.
        QCOMPARE(shown().at(0), first);
        QCOMPARE(shown().at(1), second);
        paint();
        reads.finish();
        QVERIFY(previews.allPicturesScaled());
        // Painted again at the same size, nothing is scaled again; the same candidates keep
        // every widget.
        paint();
        QCOMPARE(reads.worker.pendingCount(), std::size_t(0));
        previews.setCandidates({{image("a.1", "first.png"), folder_.filePath("first.png")},
                                {image("a.2", "second.png"), folder_.filePath("second.png")},
                                {image("a.3", "third.png"), folder_.filePath("third.png")}});
        QCOMPARE(reads.worker.pendingCount(), std::size_t(0));
        QCOMPARE(shown().at(0), first);
        QVERIFY(previews.allPicturesScaled());

        // A wider box: the pictures are scaled again to it, still off this thread.
        previews.setFixedWidth(800);
        QCoreApplication::processEvents();
        QVERIFY(!previews.allPicturesScaled());
        paint();
        QVERIFY(reads.worker.pendingCount() > 0);
        reads.finish();
        QVERIFY(previews.allPicturesScaled());

        // One left out goes alone; the others stay.
        previews.setCandidates({{image("a.1", "first.png"), folder_.filePath("first.png")},
                                {image("a.3", "third.png"), folder_.filePath("third.png")}});
        QCOMPARE(previews.shownFilenames(), (QStringList{"first.png", "third.png"}));
        QCOMPARE(shown().size(), 2);
        QVERIFY(shown().contains(first));
        QVERIFY(!shown().contains(second));
    }

    // A picture larger than a preview can show is read scaled down, proportions kept; a
    // small one is kept as it is.
    void largePicturesAreReadScaledDownKeepingTheirShape() {
        const QSize bound = AttachmentImageCache::decodedBound();
        struct Case {
            QSize drawn;
            QSize read;
        };
        const std::vector<Case> cases{
            {{4000, 1000}, {1760, 440}},
            {{500, 5000}, {44, 440}},
            {{9000, 300}, {1760, 58}},
            {{120, 80}, {120, 80}},
        };
        for (const auto& c : cases) {
            const QImage read = AttachmentImageCache::decode(picture("big.png", c.drawn));
            QVERIFY(read.width() <= bound.width() && read.height() <= bound.height());
            QCOMPARE(read.size(), c.read);
        }
        QVERIFY(AttachmentImageCache::decode(damaged("bad.png")).isNull());
    }

    // The section puts the pictures above its rows and hands a press on as a preview request.
    void theSectionShowsPicturesAboveItsRows() {
        Reads reads;
        AttachmentsSection section;
        const auto shot = image("a.1", "shot.png");
        section.setAttachments({shot}, {});
        section.setInlineImages(&reads.cache, {{shot, picture("shot.png", {40, 30})}});
        reads.finish();
        QCOMPARE(section.inlineImages()->shownFilenames(), QStringList{"shot.png"});
        int asked = 0;
        QObject::connect(&section, &AttachmentsSection::inlinePreviewRequested,
                         [&asked](const TaskAttachment&, const QString&) { ++asked; });
        QTest::mouseClick(section.inlineImages()->findChild<QAbstractButton*>("attachmentInlineImage"), Qt::LeftButton);
        QCOMPARE(asked, 1);

        section.setInlineImages(&reads.cache, {});
        QVERIFY(section.inlineImages()->isHidden());
    }
};

}  // namespace attachment_inline_image_previews_tests

using attachment_inline_image_previews_tests::AttachmentInlineImagePreviewsTests;

QTEST_MAIN(AttachmentInlineImagePreviewsTests)
#include "AttachmentInlineImagePreviewsTests.moc"
