// The ring a button wears while it holds the keys can be seen: taking the keys changes at
// least a ring's worth of pixels by 3:1 or more, on the surface each button stands on
// (the light canvas, or the tour's dark card); and a button filled with the accent is
// ringed where the surface around it shows the ring, not only on its own fill.
#include <QAbstractButton>
#include <QApplication>
#include <QColor>
#include <QHBoxLayout>
#include <QImage>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "app/kit/InspectorButtons.hpp"
#include "app/kit/SettingsSwitch.hpp"
#include "app/kit/Theme.hpp"
#include "app/screens/tour/TourCardChrome.hpp"
#include "core/models/shell/DovedeColor.hpp"

using namespace dovede;

namespace focus_ring_contrast_tests {

double luminance(QRgb pixel) {
    const auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(pixel)) + 0.7152 * channel(qGreen(pixel)) + 0.0722 * channel(qBlue(pixel));
}

double contrast(QRgb a, QRgb b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The tour's cards: the ink, nearly opaque, over the canvas.
QColor darkCard() {
    const QColor ink = app::Theme::ink(), canvas = app::Theme::canvas();
    const auto mix = [](double a, double b) { return 0.97 * a + 0.03 * b; };
    return QColor::fromRgbF(mix(ink.redF(), canvas.redF()), mix(ink.greenF(), canvas.greenF()),
                            mix(ink.blueF(), canvas.blueF()));
}

// A window of the surface's colour holding the button with room around it.
struct Stage {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QAbstractButton* button = nullptr;

    Stage(const QColor& surface, const std::function<QAbstractButton*(QWidget*)>& make) {
        window->setAutoFillBackground(true);
        QPalette colours = window->palette();
        colours.setColor(QPalette::Window, surface);
        window->setPalette(colours);
        window->setFocusPolicy(Qt::StrongFocus);
        auto* row = new QHBoxLayout(window.get());
        row->setContentsMargins(16, 16, 16, 16);
        button = make(window.get());
        row->addWidget(button);
        window->resize(window->sizeHint().expandedTo(QSize(160, 60)));
        window->show();
        window->activateWindow();
    }

    // The window as drawn with the keys on the window itself, then on the button.
    std::pair<QImage, QImage> pictures() {
        window->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        const QImage before = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
        button->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        const QImage after = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
        return {before, after};
    }
};

using Maker = std::function<QAbstractButton*(QWidget*)>;

QPushButton* titled(QWidget* parent, const char* title) {
    auto* button = new QPushButton(QString::fromLatin1(title), parent);
    return button;
}

// Each button of the kit on the surface it stands on.
struct Case {
    const char* name;
    Maker make;
    QColor surface;
};

std::vector<Case> cases() {
    const QColor light = app::Theme::canvas();
    return {
        {"plain",
         [](QWidget* parent) {
             auto* button = titled(parent, "Remove from my board");
             app::InspectorButtons::dressPlain(button);
             return static_cast<QAbstractButton*>(button);
         },
         light},
        {"prominent",
         [](QWidget* parent) {
             auto* button = titled(parent, "Create task");
             app::InspectorButtons::dressProminent(button);
             return static_cast<QAbstractButton*>(button);
         },
         light},
        {"accent link",
         [](QWidget* parent) {
             auto* button = titled(parent, "Add a file");
             app::InspectorButtons::dressAccentLink(button, "paperclip");
             return static_cast<QAbstractButton*>(button);
         },
         light},
        {"settings switch, on",
         [](QWidget* parent) {
             auto* toggle = new app::SettingsSwitch(parent);
             toggle->setChecked(true);
             return static_cast<QAbstractButton*>(toggle);
         },
         light},
        {"tour's main button",
         [](QWidget* parent) {
             return static_cast<QAbstractButton*>(
                 app::TourCardChrome::primaryButton(QStringLiteral("Start the tour"), parent));
         },
         darkCard()},
        {"tour's plain button",
         [](QWidget* parent) {
             return static_cast<QAbstractButton*>(
                 app::TourCardChrome::plainButton(QStringLiteral("Just get started"), 12.5, 0.72, parent));
         },
         darkCard()},
        {"tour's close button",
         [](QWidget* parent) { return static_cast<QAbstractButton*>(app::TourCardChrome::closeButton(parent)); },
         darkCard()},
    };
}

class FocusRingContrastTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void takingTheKeysChangesARingOfPixelsByThreeToOne_data() {
        QTest::addColumn<int>("index");
        const auto all = cases();
        for (int index = 0; index < int(all.size()); ++index) QTest::addRow("%s", all[index].name) << index;
    }
    void takingTheKeysChangesARingOfPixelsByThreeToOne() {
        QFETCH(int, index);
        const Case shown = cases()[index];
        Stage stage(shown.surface, shown.make);
        const auto [before, after] = stage.pictures();
        QCOMPARE(before.size(), after.size());
        int changed = 0;
        for (int y = 0; y < before.height(); ++y) {
            for (int x = 0; x < before.width(); ++x) {
                if (contrast(before.pixel(x, y), after.pixel(x, y)) >= 3.0) ++changed;
            }
        }
        // At least a line one pixel wide all round the button.
        const QSize size = stage.button->size() * before.devicePixelRatio();
        QVERIFY2(changed >= 2 * (size.width() + size.height()),
                 qPrintable(QStringLiteral("%1 pixels changed by 3:1 for a %2x%3 button")
                                .arg(changed)
                                .arg(size.width())
                                .arg(size.height())));
    }

    // A button filled with the accent on the light surface: the ring shows on the surface
    // around the fill, where a light line at the fill's edge would melt into the surface.
    void aFilledButtonsRingStandsOutFromTheSurfaceAroundIt() {
        Stage stage(app::Theme::canvas(), [](QWidget* parent) {
            auto* button = titled(parent, "Save");
            app::InspectorButtons::dressProminent(button);
            return button;
        });
        const auto [before, after] = stage.pictures();
        const qreal scale = before.devicePixelRatio();
        const QRect fill(stage.button->geometry().topLeft() * scale, stage.button->size() * scale);
        const QRgb surface = app::Theme::canvas().rgb();
        int around = 0;
        for (int y = 0; y < after.height(); ++y) {
            for (int x = 0; x < after.width(); ++x) {
                if (fill.contains(x, y)) continue;
                if (contrast(after.pixel(x, y), surface) >= 3.0) ++around;
            }
        }
        QVERIFY2(around >= fill.width() + fill.height(), qPrintable(QString::number(around)));
    }
};

}  // namespace focus_ring_contrast_tests

using focus_ring_contrast_tests::FocusRingContrastTests;

QTEST_MAIN(FocusRingContrastTests)
#include "FocusRingContrastTests.moc"
