#include "GalleryPictures.hpp"

#include <QCoreApplication>
#include <QEvent>
#include <QPainter>
#include <QPixmap>
#include <QTextStream>
#include <QWidget>

namespace dovede::gallery {

namespace {

PictureCheck& check() {
    static PictureCheck installed;
    return installed;
}

QSize& chosenSize() {
    static QSize size;
    return size;
}

// The window as a person sees it a moment after the scene's last change. A change deep in
// the window climbs its layouts one posted request per level, and one turn of the event
// loop handles only what was posted before it began; the running app's loop turns many
// times before the next frame, so the picture waits for a few turns and the layouts'
// last requests.
void settleLayouts() {
    constexpr int turns = 4;
    for (int turn = 0; turn < turns; ++turn) QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

}  // namespace

void setPictureCheck(PictureCheck installed) { check() = std::move(installed); }

bool writePicture(const QDir& folder, const QString& name, const QPixmap& picture) {
    if (check()) return true;
    const QString path = folder.filePath(name + ".png");
    if (!picture.save(path)) {
        QTextStream(stderr) << "Could not write " << path << "\n";
        return false;
    }
    QTextStream(stdout) << path << "\n";
    return true;
}

bool takePicture(const QDir& folder, const QString& name, QWidget& widget) {
    settleLayouts();
    if (check()) {
        check()(name, widget);
        return true;
    }
    return writePicture(folder, name, widget.grab());
}

bool takePictureOver(const QDir& folder, const QString& name, QWidget& window, QWidget& sheet) {
    settleLayouts();
    if (check()) {
        check()(name, window);
        check()(name, sheet);
        return true;
    }
    QPixmap picture = window.grab();
    {
        QPainter painter(&picture);
        const QPoint at = window.mapFromGlobal(sheet.mapToGlobal(QPoint(0, 0)));
        painter.drawPixmap(at, sheet.grab());
    }
    return writePicture(folder, name, picture);
}

QSize windowSize() {
    if (chosenSize().isValid()) return chosenSize();
    const QStringList parts = qEnvironmentVariable("DOVEDE_SCREENSHOT_WINDOW").split('x');
    if (parts.size() == 2 && parts[0].toInt() > 0 && parts[1].toInt() > 0) return {parts[0].toInt(), parts[1].toInt()};
    return {1280, 820};
}

void setWindowSize(QSize size) { chosenSize() = size; }

}  // namespace dovede::gallery
