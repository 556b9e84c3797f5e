#include "app/shell/MainWindow.hpp"

#include <QLabel>

namespace dovede::app {

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    setObjectName("mainWindow");
    setWindowTitle("Dovede");
    setMinimumSize(980, 680);
    resize(1280, 820);

    auto* title = new QLabel("Dovede", this);
    title->setObjectName("productNameLabel");
    title->setTextFormat(Qt::PlainText);
    title->setAlignment(Qt::AlignCenter);
    QFont font = title->font();
    font.setPointSize(28);
    font.setBold(true);
    title->setFont(font);
    setCentralWidget(title);
}

}  // namespace dovede::app
