#pragma once

#include <QMainWindow>

namespace dovede::app {

// The application's one window.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr);
};

}  // namespace dovede::app
