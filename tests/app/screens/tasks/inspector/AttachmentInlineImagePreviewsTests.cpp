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
    void finish() {
        while (worker.runAll() > 0 || mainQueue.runUntilIdle() > 0) {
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
        QCOMPARE(reads.worker.pendingCount(), std::size_t(3));

        reads.finish();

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
