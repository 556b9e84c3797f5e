#include <QApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "app/shell/ApplicationIcon.hpp"
#include "app/shell/ApplicationLaunch.hpp"
#include "app/shell/MainWindow.hpp"
#include "support/FakeAuthServices.hpp"

using namespace dovede;

namespace application_icon_tests {

// Whether the icon draws something at `size`: a null pixmap, or one left transparent, is
// what a missing resource or a missing SVG engine gives.
bool drawsAt(const QIcon& icon, int size) {
    const QImage image = icon.pixmap(size, size).toImage();
    if (image.isNull()) return false;
    return qAlpha(image.pixel(image.width() / 2, image.height() / 2)) == 255;
}

class ApplicationIconTests : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(folder_.isValid());
        // The launch's settings, data and key folders live in the temporary folder.
        for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME",
                                 "XDG_RUNTIME_DIR"}) {
            const QString path = folder_.path() + "/" + QString::fromLatin1(name).toLower();
            QVERIFY(QDir().mkpath(path));
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            qputenv(name, path.toUtf8());
        }
    }

    // The drawing is built into the program and draws at the sizes desktops ask for.
    void theIconIsDrawnFromTheBuiltInDrawing() {
        const QIcon icon = app::applicationIcon();
        QVERIFY(!icon.isNull());
        for (const int size : {16, 48, 256}) QVERIFY2(drawsAt(icon, size), qPrintable(QString::number(size)));
    }

    // A launch wired as main() wires it gives the application, and so its window, the icon.
    void aLaunchGivesItsWindowTheIcon() {
        QApplication::setWindowIcon(QIcon());
        app::ApplicationLaunch launch(app::ApplicationLaunch::Options{
            std::make_shared<testing::InMemoryRefreshTokenStore>(), {}, false, [] {}, false});
        QVERIFY(!QApplication::windowIcon().isNull());
        QVERIFY(!launch.window().windowIcon().isNull());
        QVERIFY(drawsAt(launch.window().windowIcon(), 64));
        QCOMPARE(launch.window().windowIcon().pixmap(64, 64).toImage(), app::applicationIcon().pixmap(64, 64).toImage());
    }
};

}  // namespace application_icon_tests

using application_icon_tests::ApplicationIconTests;
QTEST_MAIN(ApplicationIconTests)
#include "ApplicationIconTests.moc"
