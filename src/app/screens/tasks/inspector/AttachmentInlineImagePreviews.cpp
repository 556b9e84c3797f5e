#include "app/screens/tasks/inspector/AttachmentInlineImagePreviews.hpp"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "app/kit/Theme.hpp"
#include "app/platform/AttachmentImageCache.hpp"
#include "core/projections/attachments/AttachmentPreviewPresentation.hpp"

namespace dovede::app {

// One picture: the image fitted into its box on the field colour, and the file's name
// under it; pressing it asks for the preview.
class AttachmentInlineImagePreviews::Picture : public QAbstractButton {
public:
    static constexpr int nameGap = 6;

    Picture(Candidate candidate, QImage image, AttachmentInlineImagePreviews* owner)
        : QAbstractButton(nullptr), candidate_(std::move(candidate)), image_(std::move(image)) {
        setObjectName("attachmentInlineImage");
        const QString name = QString::fromStdString(candidate_.attachment.filename);
        setToolTip(QString::fromStdString(AttachmentPreviewPresentation::inlineImageHelp(candidate_.attachment.filename)));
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

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF box(0, 0, width(), pictureHeight);
        QPainterPath rounded;
        rounded.addRoundedRect(box, 10, 10);
        painter.fillPath(rounded, Theme::field());
        painter.save();
        painter.setClipPath(rounded);
        // Fitted whole, proportions kept, centred in the box.
        const QSizeF fitted = QSizeF(image_.size()).scaled(box.size(), Qt::KeepAspectRatio);
        const QRectF target(box.center().x() - fitted.width() / 2, box.center().y() - fitted.height() / 2,
                            fitted.width(), fitted.height());
        painter.drawImage(target, image_);
        painter.restore();
        painter.setFont(nameFont());
        painter.setPen(Theme::inkMeta());
        const QRect line(0, pictureHeight + nameGap, width(), height() - pictureHeight - nameGap);
        painter.drawText(line, Qt::AlignLeft | Qt::AlignTop,
                         painter.fontMetrics().elidedText(text(), Qt::ElideMiddle, line.width()));
    }

private:
    static QFont nameFont() { return Theme::font(11.5, QFont::Medium); }

    Candidate candidate_;
    QImage image_;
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

void AttachmentInlineImagePreviews::rebuild() {
    // Asked afresh on every update: a file read meanwhile shows, one gone or changed follows.
    std::vector<std::pair<Candidate, QImage>> shown;
    for (const auto& candidate : candidates_) {
        if (!cache_) break;
        auto found = cache_->lookup(candidate.path);
        if (found.state == AttachmentImageCache::Lookup::State::ready) shown.emplace_back(candidate, std::move(found.image));
    }
    bool same = shown.size() == pictures_.size();
    for (std::size_t i = 0; same && i < shown.size(); ++i) {
        same = pictures_[i]->candidate() == shown[i].first &&
               pictures_[i]->image().cacheKey() == shown[i].second.cacheKey();
    }
    if (!same) {
        // Later, not now: a picture may be the one whose press led here.
        for (Picture* picture : pictures_) {
            picture->hide();
            picture->setParent(nullptr);
            picture->deleteLater();
        }
        pictures_.clear();
        for (auto& [candidate, image] : shown) {
            auto* picture = new Picture(candidate, std::move(image), this);
            column_->addWidget(picture);
            pictures_.push_back(picture);
        }
    }
    setVisible(!pictures_.empty());
}

}  // namespace dovede::app
