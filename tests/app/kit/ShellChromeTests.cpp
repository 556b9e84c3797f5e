// The chrome's shadows: a card many screens tall keeps its shadow in the pixmap cache (made
// at a bounded size, its middle stretched), and the stretched edge is the edge a card of
// ordinary size draws.
#include <QImage>
#include <QPainter>
#include <QPixmapCache>
#include <QtTest>

#include "app/kit/ShellChrome.hpp"
#include "app/kit/Theme.hpp"

using namespace dovede;

namespace shell_chrome_tests {

QImage painted(QSize canvas, const QRectF& card) {
    QImage image(canvas, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    app::ShellChrome::paintShadow(painter, card, 26, 0.05, 2, 1);
    return image;
}

class ShellChromeTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aTallCardsShadowIsKeptInThePixmapCache() {
        QPixmapCache::clear();
        painted(QSize(960, 6100), QRectF(20, 20, 900, 6000));
        // Made once at the bounded size, so the next paint reuses it instead of blurring a
        // pixmap larger than the whole cache again.
        const QString key = QStringLiteral("dovede-shadow-384x384-26-%1-2").arg(app::Theme::shadow(0.05).rgba(), 0, 16);
        QPixmap kept;
        QVERIFY(QPixmapCache::find(key, &kept));
    }

    void theStretchedEdgeIsTheEdgeOfAnOrdinaryCard() {
        const QImage tall = painted(QSize(500, 2100), QRectF(20, 20, 400, 2000));
        const QImage small = painted(QSize(400, 400), QRectF(20, 20, 300, 300));
        // Just outside the left edge, half-way down, and just below the bottom edge.
        for (int dx = 1; dx <= 4; ++dx) {
            QCOMPARE(qAlpha(tall.pixel(20 - dx, 1000)), qAlpha(small.pixel(20 - dx, 170)));
            QCOMPARE(qAlpha(tall.pixel(220, 2020 + dx)), qAlpha(small.pixel(170, 320 + dx)));
        }
        // The corners are drawn whole.
        QCOMPARE(qAlpha(tall.pixel(18, 2022)), qAlpha(small.pixel(18, 322)));
    }
};

}  // namespace shell_chrome_tests

using shell_chrome_tests::ShellChromeTests;

QTEST_MAIN(ShellChromeTests)
#include "ShellChromeTests.moc"
