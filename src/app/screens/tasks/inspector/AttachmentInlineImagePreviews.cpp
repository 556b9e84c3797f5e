#include "app/screens/tasks/inspector/AttachmentInlineImagePreviews.hpp"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

#include "app/kit/Theme.hpp"
#include "app/platform/AttachmentImageCache.hpp"
#include "app/kit/text/PlainToolTip.hpp"
#include "core/projections/attachments/AttachmentPreviewPresentation.hpp"

namespace dovede::app {

// One picture: the image fitted into its box on the field colour, and the file's name
// under it; pressing it asks for the preview. The image is drawn from a copy scaled to the
// box off the main thread; until that copy is there (or after the box changed size) it is
// drawn roughly, which costs little.
class AttachmentInlineImagePreviews::Picture : public QAbstractButton {
public:
    static constexpr int nameGap = 6;

    Picture(Candidate candidate, QImage image, AttachmentInlineImagePreviews* owner)
        : QAbstractButton(nullptr), owner_(owner), candidate_(std::move(candidate)), image_(std::move(image)) {
        setObjectName("attachmentInlineImage");
        const QString name = QString::fromStdString(candidate_.attachment.filename);
        PlainToolTip::set(this, QString::fromStdString(AttachmentPreviewPresentation::inlineImageHelp(candidate_.attachment.filename)));
        setAccessibleName(toolTip());
        setText(name);
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setFixedHeight(pictureHeight + nameGap + QFontMetrics(nameFont()).height());
        connect(this, &QAbstractButton::clicked, owner,
                [this, owner] { Q_EMIT owner->previewRequested(candidate_.attachment, candidate_.path); });
    }

    const Candidate& candidate() const { return candidate_; }
    const QImage& image() const { return image_; }
    QSize sizeHint() const override { return QSize(240, height()); }
    bool isScaled() const { return !scaled_.isNull() && scaled_.size() == scaledSize(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box(0, 0, width(), pictureHeight);
        QPainterPath rounded;
        rounded.addRoundedRect(box, 10, 10);
        painter.fillPath(rounded, Theme::field());
        painter.save();
        painter.setClipPath(rounded);
        // Fitted whole, proportions kept, centred in the box.
        const auto centred = [&box](QSizeF size) {
            return QRectF(box.center().x() - size.width() / 2, box.center().y() - size.height() / 2, size.width(),
                          size.height());
        };
        if (isScaled()) {
            painter.drawImage(centred(scaled_.deviceIndependentSize()).topLeft(), scaled_);
        } else {
            painter.drawImage(centred(QSizeF(image_.size()).scaled(box.size(), Qt::KeepAspectRatio)), image_);
            askForScaledCopy();
        }
        painter.restore();
        painter.setFont(nameFont());
        painter.setPen(Theme::inkMeta());
        const QRect line(0, pictureHeight + nameGap, width(), height() - pictureHeight - nameGap);
        painter.drawText(line, Qt::AlignLeft | Qt::AlignTop,
                         painter.fontMetrics().elidedText(text(), Qt::ElideMiddle, line.width()));
    }

private:
    static QFont nameFont() { return Theme::font(11.5, QFont::Medium); }

    // The picture fitted into its box now, in device pixels.
    QSize scaledSize() const {
        const qreal ratio = devicePixelRatioF();
        return QSizeF(image_.size()).scaled(QSizeF(width(), pictureHeight) * ratio, Qt::KeepAspectRatio).toSize();
    }

    // Once per size: a box resized again meanwhile asks again when it is painted.
    void askForScaledCopy() {
        const QSize wanted = scaledSize();
        if (wanted.isEmpty() || wanted == asked_ || !owner_->cache_) return;
        asked_ = wanted;
        owner_->cache_->scaleLater(image_, wanted, this, [this, wanted](QImage scaled) {
            if (scaled.isNull() || wanted != scaledSize()) return;
            scaled.setDevicePixelRatio(devicePixelRatioF());
            scaled_ = std::move(scaled);
            update();
        });
    }

    AttachmentInlineImagePreviews* owner_;
    Candidate candidate_;
    QImage image_;
    QImage scaled_;
    QSize asked_;
};

AttachmentInlineImagePreviews::AttachmentInlineImagePreviews(QWidget* parent) : QWidget(parent) {
    setObjectName("attachmentInlineImages");
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(8);
    hide();
}

void AttachmentInlineImagePreviews::setCache(AttachmentImageCache* cache) {
    if (cache_ == cache) return;
    disconnect(readConnection_);
    cache_ = cache;
    if (cache) {
        readConnection_ = connect(cache, &AttachmentImageCache::imageReady, this, [this](const QString& path) {
            for (const auto& candidate : candidates_) {
                if (candidate.path == path) {
                    rebuild();
                    return;
                }
            }
        });
    }
    rebuild();
}

void AttachmentInlineImagePreviews::setCandidates(std::vector<Candidate> candidates) {
    candidates_ = std::move(candidates);
    rebuild();
}

QStringList AttachmentInlineImagePreviews::shownFilenames() const {
    QStringList names;
    for (const Picture* picture : pictures_) names << picture->text();
    return names;
}

bool AttachmentInlineImagePreviews::allPicturesScaled() const {
    return std::ranges::all_of(pictures_, [](const Picture* picture) {
        return picture->isScaled() || (picture->isVisible() && picture->visibleRegion().isEmpty());
    });
}

void AttachmentInlineImagePreviews::rebuild() {
    // Asked afresh on every update: a file read meanwhile shows, one gone or changed follows.
    // A picture already shown as it is read now keeps its widget (and its scaled copy).
    std::vector<Picture*> next;
    for (const auto& candidate : candidates_) {
        if (!cache_) break;
        auto found = cache_->lookup(candidate.path);
        if (found.state != AttachmentImageCache::Lookup::State::ready) continue;
        const auto kept = std::ranges::find_if(pictures_, [&](const Picture* picture) {
            return picture && picture->candidate() == candidate && picture->image().cacheKey() == found.image.cacheKey();
        });
        if (kept != pictures_.end()) {
            next.push_back(*kept);
            *kept = nullptr;
        } else {
            next.push_back(new Picture(candidate, std::move(found.image), this));
        }
    }
    // Later, not now: a picture may be the one whose press led here.
    for (Picture* gone : pictures_) {
        if (!gone) continue;
        gone->hide();
        column_->removeWidget(gone);
        gone->setParent(nullptr);
        gone->deleteLater();
    }
    pictures_ = std::move(next);
    for (int index = 0; index < int(pictures_.size()); ++index) {
        Picture* picture = pictures_[std::size_t(index)];
        if (column_->indexOf(picture) == index) continue;
        column_->removeWidget(picture);
        column_->insertWidget(index, picture);
    }
    setVisible(!pictures_.empty());
}

}  // namespace dovede::app
