#pragma once

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <tuple>

namespace dovede {
class BackgroundExecutor;
class MainQueue;
}  // namespace dovede

namespace dovede::app {

// The pictures of attachment files that the task editor shows inline. A file is read with
// the platform's image reader on a background worker, never on the main thread, within an
// allocation limit and scaled down to what a preview can show; what was read is kept by
// the file's path, size and modification time, so a file replaced since is read again and
// an unchanged one never twice. A file that is no image is remembered as such and skipped.
//
// Main thread only, but for the reads themselves; `imageReady` tells when a read ended.
class AttachmentImageCache : public QObject {
    Q_OBJECT
public:
    // The largest picture kept, in device pixels: 220 points high at twice the density, and
    // at most four times as wide.
    static QSize decodedBound();
    // Files whose full decoding would need more than this many megabytes are not read.
    static constexpr int allocationLimitMegabytes = 256;
    // Pictures kept at most; the oldest go first.
    static constexpr std::size_t capacity = 48;
    // Reads running at once; the others wait their turn. Decoding a task's twenty pictures
    // all at once takes every core, and the main thread then waits for one between its
    // turns: the editor stalls although nothing is decoded on it.
    static constexpr int concurrentReads = 2;

    AttachmentImageCache(BackgroundExecutor& executor, MainQueue& mainQueue, QObject* parent = nullptr);

    struct Lookup {
        enum class State { reading, ready, unreadable };
        State state = State::reading;
        QImage image;
    };
    // The file's picture as the file is now. Not read yet: `reading`, and a read starts
    // (only one per version of the file).
    Lookup lookup(const QString& path);

    // Reads a picture as the cache does, on the caller's thread: a null image when the file
    // is no readable image.
    static QImage decode(const QString& path);

    // Scales a picture smoothly to `size` on the background worker, so that painting it is a
    // plain copy; `done` gets the result on the main thread, unless `receiver` is gone by then.
    void scaleLater(QImage image, QSize size, QObject* receiver, std::function<void(QImage)> done);

Q_SIGNALS:
    void imageReady(const QString& path);

private:
    // Path, size and modification time (milliseconds since the epoch).
    using Key = std::tuple<QString, std::int64_t, std::int64_t>;
    void store(const Key& key, QImage image);
    // Hands waiting reads to the worker while fewer than `concurrentReads` run.
    void startReads();

    BackgroundExecutor& executor_;
    MainQueue& mainQueue_;
    std::map<Key, Lookup> entries_;
    // The keys in the order they were added, for dropping the oldest.
    std::deque<Key> order_;
    // The files asked for and not handed to the worker yet, in the order asked.
    std::deque<Key> waiting_;
    int reading_ = 0;
};

}  // namespace dovede::app
