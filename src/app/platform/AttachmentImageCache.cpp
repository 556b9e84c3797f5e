/*
 * Turns file paths into preview images of bounded size, decoding on background workers. A lookup
 * leaves a placeholder entry and queues the file, startReads hands queued files to the executor,
 * and the decoded image returns through the main queue to store, which fills the placeholder and
 * signals. Each finished read then starts the next. The entries, queues and read counter have no
 * lock, so lookup must run on the thread that drains the main queue.
 */
#include "app/platform/AttachmentImageCache.hpp"

#include <QDateTime>
#include <QFileInfo>
#include <QImageReader>
#include <QPointer>

#include <utility>

#include "core/support/concurrency/BackgroundExecutor.hpp"
#include "core/support/concurrency/MainQueue.hpp"

namespace dovede::app {

QSize AttachmentImageCache::decodedBound() { return QSize(1760, 440); }

AttachmentImageCache::AttachmentImageCache(BackgroundExecutor& executor, MainQueue& mainQueue, QObject* parent)
    : QObject(parent), executor_(executor), mainQueue_(mainQueue) {}

QImage AttachmentImageCache::decode(const QString& path) {
    QImageReader reader(path);
    reader.setAutoTransform(true);
    // A small file may claim a huge picture: its decoding is refused rather than allowed
    // to take the memory.
    reader.setAllocationLimit(allocationLimitMegabytes);
    const QSize bound = decodedBound();
    const QSize full = reader.size();
    // Asking for the smaller size up front lets formats that support it decode less. A 4000 x 3000
    // picture is requested as 586 x 440; one already within the bound keeps its size.
    if (full.isValid() && (full.width() > bound.width() || full.height() > bound.height())) {
        reader.setScaledSize(full.scaled(bound, Qt::KeepAspectRatio));
    }
    QImage image = reader.read();
    if (image.isNull()) return {};
    // Some formats decode whole whatever was asked.
    if (image.width() > bound.width() || image.height() > bound.height()) {
        image = image.scaled(bound, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    return image;
}

AttachmentImageCache::Lookup AttachmentImageCache::lookup(const QString& path) {
    const QFileInfo file(path);
    if (!file.isFile()) return Lookup{Lookup::State::unreadable, {}};
    const Key key{path, file.size(), file.lastModified().toMSecsSinceEpoch()};
    const auto found = entries_.find(key);
    if (found != entries_.end()) return found->second;

    // The placeholder goes in before the read starts, so asking again for the same version finds
    // it and queues nothing.
    entries_.emplace(key, Lookup{});
    order_.push_back(key);
    waiting_.push_back(key);
    startReads();
    return Lookup{};
}

void AttachmentImageCache::startReads() {
    while (reading_ < concurrentReads && !waiting_.empty()) {
        Key key = std::move(waiting_.front());
        waiting_.pop_front();
        // Dropped to make room before its turn came: the next lookup asks again.
        if (!entries_.contains(key)) continue;
        ++reading_;
        QPointer<AttachmentImageCache> self(this);
        // The queue is captured apart from the cache, which may be gone when decoding ends; the
        // queue itself must outlive the submitted work.
        MainQueue* mainQueue = &mainQueue_;
        // The pointer is only moved on the worker, and read on the main thread alone.
        executor_.submit([self = std::move(self), mainQueue, key = std::move(key)]() mutable {
            QImage image = decode(std::get<0>(key));
            mainQueue->post([self = std::move(self), key, image = std::move(image)]() mutable {
                if (!self) return;
                // The slot is given back before startReads runs, or the next waiting file would
                // find the limit still reached.
                --self->reading_;
                self->store(key, std::move(image));
                self->startReads();
            });
        });
    }
}

void AttachmentImageCache::scaleLater(QImage image, QSize size, QObject* receiver,
                                      std::function<void(QImage)> done) {
    QPointer<QObject> target(receiver);
    MainQueue* mainQueue = &mainQueue_;
    executor_.submit([target = std::move(target), mainQueue, image = std::move(image), size,
                      done = std::move(done)]() mutable {
        // The aspect ratio is ignored, so the caller must pass a size already in proportion.
        QImage scaled = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        mainQueue->post([target = std::move(target), scaled = std::move(scaled), done = std::move(done)]() mutable {
            if (target) done(std::move(scaled));
        });
    });
}

void AttachmentImageCache::store(const Key& key, QImage image) {
    const auto found = entries_.find(key);
    // Dropped meanwhile to make room: the next lookup reads it again.
    if (found == entries_.end()) return;
    found->second = image.isNull() ? Lookup{Lookup::State::unreadable, {}} : Lookup{Lookup::State::ready, std::move(image)};
    // The front key is the one added first, however recently it was looked up. Both containers
    // drop it together, which keeps them in step.
    while (order_.size() > capacity) {
        entries_.erase(order_.front());
        order_.pop_front();
    }
    Q_EMIT imageReady(std::get<0>(key));
}

}  // namespace dovede::app
