// The attachments of a task: a file's preview sheet, and the attachments section in the
// states its files pass through.

#include "ScreenPictures.hpp"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPalette>
#include <QTemporaryDir>

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "GalleryPictures.hpp"
#include "GalleryScene.hpp"
#include "app/kit/Theme.hpp"
#include "app/platform/AttachmentImageCache.hpp"
#include "app/screens/tasks/inspector/AttachmentPreviewSheet.hpp"
#include "app/screens/tasks/inspector/AttachmentsSection.hpp"
#include "core/services/attachments/AttachmentTransferPolicy.hpp"

namespace dovede::gallery {

namespace {

// A picture of boxes on a wash from `top` to `bottom`, saved as NAME in `scratch`; answers
// its path.
QString drawWash(const QTemporaryDir& scratch, const QString& name, QSize size, QColor top, QColor bottom) {
    // The image starts with undefined pixels, so the wash has to cover the whole rectangle before
    // anything is drawn over it.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    // The gradient runs straight down: both ends have x 0, and y goes from 0 to the picture's
    // height, so a wash fits a wide and a tall picture alike.
    QLinearGradient wash(0, 0, 0, size.height());
    wash.setColorAt(0, top);
    wash.setColorAt(1, bottom);
    painter.fillRect(image.rect(), wash);
    painter.setPen(Qt::NoPen);
    // White at alpha 150 of 255 lets the wash show through the boxes.
    painter.setBrush(QColor(255, 255, 255, 150));
    for (int i = 0; i < 4; ++i) {
        // Places and sizes are shares of the picture, so the four boxes fit whatever the size. At
        // 1600 by 900 they start at x 128, 496, 864 and 1232, each 272 wide, which leaves gaps of
        // 96 and ends the last at 1504; they begin at y 270 and are 405 tall.
        painter.drawRoundedRect(QRectF(size.width() * (0.08 + i * 0.23), size.height() * 0.3, size.width() * 0.17,
                                       size.height() * 0.45),
                                14, 14);
    }
    // Drawing is ended before the save, so that the image is no longer being painted on when it is
    // written out.
    painter.end();
    const QString path = scratch.filePath(name);
    // Qt picks the file format from the suffix, so `name` has to end in one it can write, such as
    // .png.
    image.save(path);
    return path;
}

// A file of the task the sections show.
TaskAttachment attachmentFile(const char* id, const char* name, AttachmentPreviewKind kind,
                              AttachmentStorageKind storage, std::int64_t size) {
    // Fields not set here keep the defaults of TaskAttachment. The size is just a number for the
    // row to show; no file of that size is made.
    TaskAttachment attachment;
    attachment.id = AttachmentID(id);
    attachment.workItemID = WorkItemID("work.pricing-research");
    // The blob's id follows from the file's own, so two files with different ids never share one:
    // "a.shelf" gives "blob.a.shelf".
    attachment.blobID = AttachmentBlobID(std::string("blob.") + id);
    attachment.filename = name;
    attachment.previewKind = kind;
    attachment.storageKind = storage;
    attachment.byteSize = size;
    return attachment;
}

// The section's files in one state: their names, how each row's state differs from a file
// at hand, an upload on its way.
struct SectionShot {
    QString name;
    // Called while a row's state is built, after the values of a file at hand are filled in, so it
    // need set just what differs. It must not be empty, as it is called without a test; a shot
    // with nothing to change passes a function that does nothing.
    std::function<void(AttachmentRowState&, const TaskAttachment&)> change;
    // None means that no upload is under way.
    std::optional<AttachmentUploadProgress> upload;
    std::vector<TaskAttachment> files;
};

// Each step of an upload, a team file not fetched yet, fetching, a failed fetch, a file
// missing, and a local file waiting to go to the team and going.
std::vector<SectionShot> sectionShots(const TaskAttachment& shelf, const TaskAttachment& proof,
                                      const TaskAttachment& notes) {
    // Presence follows from where a file is stored: with the shelf and the proof, the remote shelf
    // picture is not here while the local proof is.
    const auto remoteNotHere = [](AttachmentRowState& state, const TaskAttachment& shown) {
        state.fileExists = shown.storageKind == AttachmentStorageKind::local;
    };
    std::vector<SectionShot> shots;
    namespace Policy = AttachmentTransferPolicy;
    // The picture's name is the step's name behind a common prefix, so a new step needs one more
    // pair here and gets a picture of its own.
    for (const auto& [step, name] :
         std::vector<std::pair<Policy::UploadStep, const char*>>{{Policy::UploadStep::preparing, "preparing"},
                                                                 {Policy::UploadStep::creating, "creating"},
                                                                 {Policy::UploadStep::uploading, "uploading"},
                                                                 {Policy::UploadStep::retrying, "retrying"},
                                                                 {Policy::UploadStep::verifying, "verifying"},
                                                                 {Policy::UploadStep::syncing, "syncing"}}) {
        // These shots have no files, so the upload's progress stands alone and there is no row
        // whose state could change.
        shots.push_back({QString("attachments-upload-") + name, [](auto&, const auto&) {},
                         Policy::progress(step, "Packaging proof.pdf"), {}});
    }
    // Here the upload shares the section with two rows, one file still remote and one on this
    // machine.
    shots.push_back({"attachments-upload-beside-files", remoteNotHere, Policy::progress(Policy::UploadStep::uploading,
                                                                                        "Retail deck.key"),
                     {shelf, proof}});
    // Both files are stored remotely, so the same rule marks both as not here.
    shots.push_back({"attachments-remote", remoteNotHere, std::nullopt, {shelf, notes}});
    shots.push_back({"attachments-downloading",
                     [](AttachmentRowState& state, const TaskAttachment& shown) {
                         state.fileExists = false;
                         // Neither file is here, but just the shelf picture is being fetched; the
                         // notes beside it show a remote file at rest. The id must match the one
                         // saveAttachmentSections gives the shelf, or no row would show the fetch.
                         state.isResolving = shown.id == AttachmentID("a.shelf");
                     },
                     std::nullopt,
                     {shelf, notes}});
    shots.push_back({"attachments-download-failed",
                     [](AttachmentRowState& state, const TaskAttachment& shown) {
                         state.fileExists = false;
                         // Found by id like the fetch above: the failure stands on the shelf
                         // picture's row, and the notes stay merely unfetched.
                         state.hasDownloadFailure = shown.id == AttachmentID("a.shelf");
                     },
                     std::nullopt,
                     {shelf, notes}});
    // The proof is a local file, which remoteNotHere would count as present, so this shot says
    // outright that it is gone.
    shots.push_back({"attachments-failed-file-missing",
                     [](AttachmentRowState& state, const TaskAttachment&) { state.fileExists = false; }, std::nullopt,
                     {proof}});
    // The file itself stays present, as the default state has it; the one difference is that it
    // can be sent to the team.
    shots.push_back({"attachments-pending-sync",
                     [](AttachmentRowState& state, const TaskAttachment&) { state.canPromoteToRemote = true; },
                     std::nullopt,
                     {proof}});
    shots.push_back({"attachments-syncing",
                     [](AttachmentRowState& state, const TaskAttachment&) {
                         // A file on its way still counts as one that can go, so this shot is the
                         // pending one with a second flag on top.
                         state.canPromoteToRemote = true;
                         state.isPromoting = true;
                     },
                     std::nullopt,
                     {proof}});
    return shots;
}

// The section on the window's canvas at `width`, laid out.
void dressSection(app::AttachmentsSection& section, int width) {
    // Without this a plain widget does not paint its palette's Window colour itself, and the
    // canvas set below would not show behind the rows.
    section.setAutoFillBackground(true);
    QPalette colours = section.palette();
    colours.setColor(QPalette::Window, app::Theme::canvas());
    section.setPalette(colours);
    // The width is fixed before the section is shown and measured, so that its height is worked
    // out for lines wrapped at that width.
    section.setFixedWidth(width);
    section.show();
    // The events of showing are run first, so that adjustSize measures a section whose layout is
    // in place; the second run lets the new size reach the children before a picture is taken.
    QApplication::processEvents();
    section.adjustSize();
    QApplication::processEvents();
}

// The section in each state of `shots`, and the composer's picked files.
bool saveSectionStates(const QDir& folder, const std::vector<SectionShot>& shots) {
    bool written = true;
    for (const SectionShot& shot : shots) {
        // A new section for each shot, so that no progress or row state carries over from the shot
        // before.
        app::AttachmentsSection section;
        // The function that answers a row's state refers to `shot`, which outlives the section:
        // both belong to the same turn of the loop, and the section goes first.
        section.setAttachments(
            shot.files,
            [&](const TaskAttachment& shown) {
                AttachmentRowState state;
                state.previewKind = shown.previewKind;
                state.storageKind = shown.storageKind;
                state.fileExists = true;
                // The shot's change comes last so that it can override the defaults above,
                // fileExists among them.
                shot.change(state, shown);
                return state;
            },
            app::AttachmentsSection::Offers{});
        // Passed for shots without an upload too, as none.
        section.setUploadProgress(shot.upload);
        dressSection(section, 420);
        // The picture is taken on the left of &&, so one that fails does not keep the later ones
        // from being taken, yet the answer stays false.
        written = takePicture(folder, shot.name, section) && written;
    }
    app::AttachmentsSection section;
    // Drafts are made from paths alone and have no TaskAttachment, so they get a section of their
    // own instead of a shot.
    section.setDraftAttachments({DraftTaskAttachment::make("/home/nora/Desktop/Launch brief.pdf"),
                                 DraftTaskAttachment::make("/home/nora/Pictures/Shelf mock-up.png")});
    dressSection(section, 420);
    return takePicture(folder, "attachments-draft", section) && written;
}

// The expanded editor: the pictures on this machine above the rows, read off the main
// thread (here at once), the team picture not fetched yet left out.
bool saveInlinePreviews(const QDir& folder, const TaskAttachment& shelf, const TaskAttachment& proof) {
    // Holds the two drawn pictures and removes them when this function returns, so the reads have
    // to be done before then.
    QTemporaryDir scratch;
    // The executor and the queue are declared before the cache that works with them, so they are
    // destroyed after it.
    InlineBackgroundExecutor reads;
    ManualMainQueue delivered;
    app::AttachmentImageCache cache(reads, delivered);
    // A copy of the shelf picture made local: it keeps the id and name, but now counts as a file
    // on this machine.
    TaskAttachment mockup = shelf;
    mockup.storageKind = AttachmentStorageKind::local;
    TaskAttachment tall = attachmentFile("a.tall", "Lid colours.png", AttachmentPreviewKind::image, AttachmentStorageKind::local,
                               812'004);
    // One wide and one tall picture, 1600 by 900 and 600 by 1400, show how the section fits both
    // shapes.
    const QString mockupPath = drawWash(scratch, "mockup.png", {1600, 900}, QColor("#dfe9f3"), QColor("#f7efe3"));
    const QString tallPath = drawWash(scratch, "tall.png", {600, 1400}, QColor("#f2cc8f"), QColor("#e07a5f"));
    const TaskAttachment remote = attachmentFile("a.remote", "Store photo.jpg", AttachmentPreviewKind::image,
                                       AttachmentStorageKind::remoteAvailable, 3'100'112);
    app::AttachmentsSection section;
    section.setAttachments(
        {mockup, tall, remote, proof},
        [](const TaskAttachment& shown) {
            AttachmentRowState state;
            state.previewKind = shown.previewKind;
            state.storageKind = shown.storageKind;
            // The row's presence follows the storage kind, so the remote photo is the one file of
            // the four that is not here.
            state.fileExists = shown.storageKind == AttachmentStorageKind::local;
            return state;
        },
        app::AttachmentsSection::Offers{});
    // Just the two drawn files come with a path. The photo has none because it is not on this
    // machine, and the proof is no picture; both still have their rows.
    section.setInlineImages(&cache, {{mockup, mockupPath}, {tall, tallPath}});
    // Results wait in the queue until it is run. It is run before the section is laid out, so that
    // the height measured next includes the pictures.
    delivered.runUntilIdle();
    dressSection(section, 640);
    return takePicture(folder, "attachments-inline-previews", section);
}

// The section in the states its files pass through: each step of an upload, a team file
// not fetched yet, fetching, a failed fetch, a file missing, a local file waiting to go to
// the team and going, the composer's picked files, and the expanded editor's pictures
// above the rows.
bool saveAttachmentSections(const QDir& folder) {
    // The three files are shared by the shots below. The shelf's id is tested by name in
    // sectionShots, and the storage kinds decide which rows count as here: the proof is local, the
    // other two remote.
    const TaskAttachment shelf =
        attachmentFile("a.shelf", "Shelf mock-up.png", AttachmentPreviewKind::image, AttachmentStorageKind::remoteAvailable, 2'411'724);
    const TaskAttachment proof =
        attachmentFile("a.proof", "Packaging proof.pdf", AttachmentPreviewKind::pdf, AttachmentStorageKind::local, 5'242'880);
    const TaskAttachment notes =
        attachmentFile("a.notes", "Launch notes.txt", AttachmentPreviewKind::text, AttachmentStorageKind::remoteAvailable, 18'432);
    bool written = saveSectionStates(folder, sectionShots(shelf, proof, notes));
    // The second group is made even if the first failed, as the call stands before `written`.
    return saveInlinePreviews(folder, shelf, proof) && written;
}

// An attachment's preview sheet: a picture fitted to the area, the start of a text
// file, and the message a file only its own application shows gets instead.
bool saveAttachmentPreviews(const QDir& folder) {
    bool written = true;
    // The files live as long as this function; the sheets that show them are gone by then, as each
    // lives for one turn of the loop.
    QTemporaryDir scratch;
    const QString picture = scratch.filePath("Shelf mock-up.png");
    {
        QImage image(1200, 800, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        QLinearGradient sky(0, 0, 0, 800);
        sky.setColorAt(0, QColor("#dfe9f3"));
        sky.setColorAt(1, QColor("#f7efe3"));
        painter.fillRect(image.rect(), sky);
        painter.setPen(Qt::NoPen);
        const std::array<QColor, 4> boxes{QColor("#e07a5f"), QColor("#3d5a80"), QColor("#81b29a"), QColor("#f2cc8f")};
        // Three shelves at y 250, 450 and 650, with six boxes on each. A box starts 120 above its
        // shelf and is 118 tall, so it ends 2 above the board: on the first shelf it spans y 130
        // to 248. The last box ends at x 1010, inside the board's 120 to 1080.
        for (int shelf = 0; shelf < 3; ++shelf) {
            painter.setBrush(QColor("#8d6e63"));
            painter.drawRoundedRect(QRectF(120, 250 + shelf * 200, 960, 18), 6, 6);
            for (int box = 0; box < 6; ++box) {
                // Adding the shelf's number shifts the colours by one per row, so boxes above each
                // other differ: the first shelf begins with colours 0, 1, 2, 3, 0, 1 and the
                // second with 1, 2, 3, 0, 1, 2.
                painter.setBrush(boxes[std::size_t((box + shelf) % 4)]);
                painter.drawRoundedRect(QRectF(150 + box * 150, 130 + shelf * 200, 110, 118), 12, 12);
            }
        }
        painter.end();
        image.save(picture);
    }
    const QString notes = scratch.filePath("Launch notes.txt");
    {
        // The file closes at the end of this block, which writes out what is buffered, so its size
        // and text are complete when the sheet is given its path.
        QFile file(notes);
        if (file.open(QIODevice::WriteOnly)) {
            file.write("Launch notes — week 12\n\n"
                       "1. Retail confirmed the shelf space for the first wave.\n"
                       "2. Packaging proofs are due back on Thursday.\n"
                       "3. Legal still reviews the claims on the back panel.\n\n"
                       "Open questions\n"
                       "- Do we ship the refill pack at launch or in the second wave?\n"
                       "- Who signs off the final colour of the lid?\n");
        }
    }
    struct Preview {
        const char* name;
        QString path;
        std::string filename;
        AttachmentPreviewKind kind;
    };
    // The kind decides what the sheet shows, not the contents, so the PDF entry can point at the
    // text file: no real PDF is needed for the message.
    for (const Preview& shown :
         {Preview{"inspector-attachment-preview-image", picture, "Shelf mock-up.png", AttachmentPreviewKind::image},
          Preview{"inspector-attachment-preview-text", notes, "Launch notes.txt", AttachmentPreviewKind::text},
          Preview{"inspector-attachment-preview-pdf", notes, "Packaging proof.pdf", AttachmentPreviewKind::pdf}}) {
        TaskAttachment attachment;
        attachment.filename = shown.filename;
        attachment.previewKind = shown.kind;
        // The size is read from the file on disk, so for the PDF entry it is that of the notes.
        attachment.byteSize = QFileInfo(shown.path).size();
        app::AttachmentPreviewSheet sheet;
        sheet.setSelection(AttachmentPreviewSelection{attachment, shown.path.toStdString()});
        sheet.show();
        QApplication::processEvents();
        // The same selection is given again once the sheet is on screen and its events have run,
        // so that this time it is set with the sheet's real size known.
        sheet.setSelection(AttachmentPreviewSelection{attachment, shown.path.toStdString()});
        QApplication::processEvents();
        written = takePicture(folder, shown.name, sheet) && written;
    }
    return written;
}

}  // namespace

// The sheets and the sections are both pictured whatever the first answers; the result is true if
// both succeeded.
bool saveAttachments(const QDir& folder) {
    bool written = saveAttachmentPreviews(folder);
    return saveAttachmentSections(folder) && written;
}

}  // namespace dovede::gallery
