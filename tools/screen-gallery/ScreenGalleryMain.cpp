// Renders the application's screens from prepared stores into PNG files, so the whole
// window can be looked at without a display: dovede-screen-gallery OUTPUT_FOLDER.

#include <QApplication>
#include <QDir>
#include <QTextStream>

#include "GalleryPictures.hpp"
#include "app/kit/DovedeTooltipBubble.hpp"
#include "app/platform/Symbols.hpp"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc != 2) {
        QTextStream(stderr) << "usage: dovede-screen-gallery OUTPUT_FOLDER\n";
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.exists() && !QDir().mkpath(folder.path())) {
        QTextStream(stderr) << "Could not create " << folder.path() << "\n";
        return 1;
    }
    dovede::app::Symbols::installTheme();
    dovede::app::DovedeTooltipBubble::styleApplicationTooltips();
    return dovede::gallery::drawScreens(folder) ? 0 : 1;
}
