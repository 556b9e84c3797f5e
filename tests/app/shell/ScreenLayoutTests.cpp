#include <QAbstractScrollArea>
#include <QLabel>
#include <QLayout>
#include <QSet>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtTest>

#include <algorithm>
#include <cmath>

#include "GalleryPictures.hpp"
#include "app/kit/DovedeTooltipBubble.hpp"
#include "app/platform/Symbols.hpp"

namespace screen_layout_tests {

// Where a widget sits in what a picture shows: its chain of object names (class names where
// it has none) from the window or sheet down.
QString objectPath(const QWidget* widget, const QWidget* root) {
    QStringList names;
    for (const QWidget* at = widget; at != nullptr; at = at->parentWidget()) {
        names.prepend(at->objectName().isEmpty() ? QString::fromLatin1(at->metaObject()->className()) : at->objectName());
        if (at == root) break;
    }
    return names.join('/');
}

// The least size a layout gives a widget, as Qt's layouts work it out: a set minimum size
// wins; otherwise the least size hint, or the size hint where the policy does not let the
// widget shrink below it; nothing where the policy ignores hints.
QSize leastSize(const QWidget* widget) {
    const QSize hint = widget->sizeHint();
    const QSize least = widget->minimumSizeHint();
    const QSizePolicy policy = widget->sizePolicy();
    QSize size(0, 0);
    if (policy.horizontalPolicy() != QSizePolicy::Ignored) {
        size.setWidth((policy.horizontalPolicy() & QSizePolicy::ShrinkFlag) != 0 ? least.width()
                                                                                 : std::max(hint.width(), least.width()));
    }
    if (policy.verticalPolicy() != QSizePolicy::Ignored) {
        size.setHeight((policy.verticalPolicy() & QSizePolicy::ShrinkFlag) != 0 ? least.height()
                                                                               : std::max(hint.height(), least.height()));
    }
    // A widget whose height follows its width needs that height, not its least one.
    if (widget->hasHeightForWidth() && policy.verticalPolicy() != QSizePolicy::Ignored) {
        size.setHeight(std::max(0, widget->heightForWidth(widget->width())));
    }
    size = size.boundedTo(widget->maximumSize());
    if (widget->minimumWidth() > 0) size.setWidth(widget->minimumWidth());
    if (widget->minimumHeight() > 0) size.setHeight(widget->minimumHeight());
    return size.expandedTo(QSize(0, 0));
}

// What is wrong with a label's text in its box, or nothing.
QString cutText(const QLabel* label) {
    if (label->text().isEmpty() || !label->pixmap().isNull() || label->property("dovedeElidesOnPurpose").toBool()) {
        return {};
    }
    const QRect box = label->contentsRect();
    if (label->wordWrap()) {
        const int needed = label->heightForWidth(label->width());
        if (needed > label->height()) {
            return QStringLiteral("wrapped text needs %1 px of height, has %2").arg(needed).arg(label->height());
        }
        return {};
    }
    const bool rich = label->textFormat() == Qt::RichText ||
                      (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
    int wide = 0;
    int tall = 0;
    if (rich) {
        QTextDocument document;
        document.setDefaultFont(label->font());
        document.setDocumentMargin(0);
        document.setHtml(label->text());
        wide = int(std::ceil(document.idealWidth()));
        tall = int(std::ceil(document.size().height()));
    } else {
        const QFontMetrics metrics(label->font());
        const QStringList lines = label->text().split('\n');
        for (const QString& line : lines) wide = std::max(wide, metrics.horizontalAdvance(line));
        tall = metrics.height() * int(lines.size());
    }
    wide += label->indent() > 0 ? label->indent() : 0;
    if (wide > box.width()) {
        return QStringLiteral("one line of %1 px in a box of %2 (\"%3\")").arg(wide).arg(box.width()).arg(label->text().left(40));
    }
    if (tall > box.height() + 1) {
        return QStringLiteral("text of %1 px height in a box of %2 (\"%3\")").arg(tall).arg(box.height()).arg(label->text().left(40));
    }
    return {};
}

// Everything cut or squeezed in what one picture shows.
void inspect(const QString& picture, QWidget& root, QStringList& findings) {
    if (!root.isVisible()) return;
    if (QLayout* layout = root.layout()) layout->activate();
    for (QWidget* widget : root.findChildren<QWidget*>()) {
        // A sheet or menu of its own is looked at when it is pictured.
        if (widget->window() != root.window() || !widget->isVisibleTo(&root)) continue;
        // Parts of a scroll area's own machinery (bars, corners) are laid out by the area.
        if (qobject_cast<QAbstractScrollArea*>(widget->parentWidget()) != nullptr &&
            widget != static_cast<QAbstractScrollArea*>(widget->parentWidget())->viewport()) {
            continue;
        }
        const QString where = picture + ": " + objectPath(widget, &root);
        const QSize least = leastSize(widget);
        if (widget->width() < least.width() || widget->height() < least.height()) {
            findings << QStringLiteral("%1 is %2×%3, under its least %4×%5")
                            .arg(where)
                            .arg(widget->width())
                            .arg(widget->height())
                            .arg(least.width())
                            .arg(least.height());
        }
        if (const auto* label = qobject_cast<QLabel*>(widget)) {
            if (const QString cut = cutText(label); !cut.isEmpty()) findings << where + ": " + cut;
        }
    }
}

class ScreenLayoutTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        dovede::app::Symbols::installTheme();
        dovede::app::DovedeTooltipBubble::styleApplicationTooltips();
    }

    void cleanup() {
        dovede::gallery::setPictureCheck({});
        dovede::gallery::setWindowSize({});
    }

    // Every screen and sheet the gallery draws, laid out at a compact and a roomy window:
    // no visible label's text is cut and no widget is smaller than it can be drawn.
    void everyGalleryPictureShowsItsTextWhole_data() {
        QTest::addColumn<QSize>("window");
        QTest::newRow("1280x820") << QSize(1280, 820);
        QTest::newRow("1600x1000") << QSize(1600, 1000);
    }
    void everyGalleryPictureShowsItsTextWhole() {
        QFETCH(QSize, window);
        QStringList findings;
        QSet<QString> pictures;
        dovede::gallery::setWindowSize(window);
        dovede::gallery::setPictureCheck([&](const QString& name, QWidget& shown) {
            pictures.insert(name);
            inspect(name, shown, findings);
        });
        QTemporaryDir scratch;
        dovede::gallery::drawScreens(QDir(scratch.path()));
        QVERIFY2(pictures.size() > 1, "the gallery showed nothing");
        findings.removeDuplicates();
        // Each place on a line of its own: the failure's message is cut after a screenful.
        for (const QString& finding : findings) qInfo().noquote() << "cut or squeezed:" << finding;
        QVERIFY2(findings.isEmpty(), qPrintable(QStringLiteral("%1 place(s) cut or squeezed").arg(findings.size())));
    }
};

}  // namespace screen_layout_tests

using screen_layout_tests::ScreenLayoutTests;
QTEST_MAIN(ScreenLayoutTests)
#include "ScreenLayoutTests.moc"
