#pragma once

#include <QDir>
#include <QSize>
#include <QString>

#include <functional>

class QPixmap;
class QWidget;

namespace dovede::gallery {

// What happens to each picture the screens' scenes take. The gallery writes PNG files; a
// check can look at the laid-out widgets instead, and then nothing is drawn or written.
// `widget` is what the picture shows: the window, or a sheet over it.
using PictureCheck = std::function<void(const QString& name, QWidget& widget)>;
void setPictureCheck(PictureCheck check);

// `widget` as NAME.png in `folder`, or handed to the check.
bool takePicture(const QDir& folder, const QString& name, QWidget& widget);
// The window with `sheet` drawn where it stands over it, as a person sees both; the check
// is handed both.
bool takePictureOver(const QDir& folder, const QString& name, QWidget& window, QWidget& sheet);
// A picture composed by a scene, as NAME.png; nothing while a check is set.
bool writePicture(const QDir& folder, const QString& name, const QPixmap& picture);

// The window's size in the scenes: the one set here, else WIDTHxHEIGHT from
// DOVEDE_SCREENSHOT_WINDOW (e.g. "1600x1000"), else the compact default 1280×820.
QSize windowSize();
void setWindowSize(QSize size);

// Every scene of the screens, each picture taken as above. False when one could not be
// written.
bool drawScreens(const QDir& folder);

}  // namespace dovede::gallery
