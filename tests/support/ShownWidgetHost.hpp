#pragma once

#include <QCoreApplication>
#include <QVBoxLayout>
#include <QWidget>

namespace dovede::testing {

// A shown window of a fixed width holding one widget at its top, laid out, for view
// tests that look at what a widget shows.
struct ShownWidgetHost {
    QWidget window;
    explicit ShownWidgetHost(QWidget* content, int width = 360) {
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(content);
        layout->addStretch(1);
        window.setFixedWidth(width);
        window.show();
        QCoreApplication::processEvents();
    }
};

}  // namespace dovede::testing
