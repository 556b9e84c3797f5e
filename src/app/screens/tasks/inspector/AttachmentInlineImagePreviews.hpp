#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <vector>

#include "core/models/attachments/TaskAttachment.hpp"

class QVBoxLayout;

namespace dovede::app {

class AttachmentImageCache;

// A task's image attachments as large pictures above its rows, so a screenshot can be seen
// without opening it. Only files already on this machine are shown (it never downloads);
// a file that is no readable image is left out without a word; a picture appears once the
// cache has read it, off the main thread. Pressing a picture asks for its preview.
//
// The main thread only places pictures and copies pixels: a picture read adds its own
// widget and leaves the others as they are, and each picture is scaled smoothly to its box
// off the main thread once per size (until then it is drawn roughly, which is cheap).
class AttachmentInlineImagePreviews : public QWidget {
    Q_OBJECT
public:
    // The box each picture is fitted into: as wide as the section, this high.
    static constexpr int pictureHeight = 220;

    // An image attachment and its file here.
    struct Candidate {
        TaskAttachment attachment;
        QString path;
        friend bool operator==(const Candidate&, const Candidate&) = default;
    };

    explicit AttachmentInlineImagePreviews(QWidget* parent = nullptr);

    // Where the pictures are read; none shows nothing.
    void setCache(AttachmentImageCache* cache);
    // The candidates in display order; each shows once its picture is read.
    void setCandidates(std::vector<Candidate> candidates);

    // The file names of the pictures shown, in order.
    QStringList shownFilenames() const;
    // Whether every picture in view is drawn from its copy scaled to its box at its size now.
    // One scrolled out of view is not painted, so it is scaled once it comes into view.
    bool allPicturesScaled() const;

Q_SIGNALS:
    void previewRequested(const dovede::TaskAttachment& attachment, const QString& path);

private:
    class Picture;
    void rebuild();

    QPointer<AttachmentImageCache> cache_;
    QMetaObject::Connection readConnection_;
    std::vector<Candidate> candidates_;
    std::vector<Picture*> pictures_;
    QVBoxLayout* column_;
};

}  // namespace dovede::app
