#include <QLabel>
#include <QtTest>

#include "app/shell/MainWindow.hpp"

class MainWindowTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void opensWithTheProductNameAndDefaultSize() {
        dovede::app::MainWindow window;
        window.show();
        auto* label = window.findChild<QLabel*>("productNameLabel");
        QVERIFY(label != nullptr);
        QCOMPARE(label->text(), QString("Dovede"));
        QCOMPARE(window.windowTitle(), QString("Dovede"));
        QCOMPARE(window.minimumSize(), QSize(980, 680));
        QCOMPARE(window.size(), QSize(1280, 820));
    }
};

QTEST_MAIN(MainWindowTests)
#include "MainWindowTests.moc"
