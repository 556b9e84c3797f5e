#include <QApplication>

#include "app/platform/Symbols.hpp"
#include "app/shell/MainWindow.hpp"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName("Dovede");
    QApplication::setOrganizationName("Dovede");
    dovede::app::Symbols::installTheme();

    dovede::app::MainWindow window;
    window.show();
    return QApplication::exec();
}
