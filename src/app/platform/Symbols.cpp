/*
 * Turns the core's symbol names into theme icons and into pixmaps of one colour. A name goes
 * through the table to a freedesktop icon name, from there to a `QIcon` of the current theme, and
 * for `tinted` on to a recoloured pixmap; an unknown name comes out of each step as an empty
 * value, not as an error. The theme is process-wide Qt state that `installTheme` sets, so it has
 * to run before the first icon is looked up. The lookups keep no cache of their own.
 */
#include "app/platform/Symbols.hpp"

#include <QPainter>
#include <QStandardPaths>

#include <array>
#include <utility>

namespace dovede::app::Symbols {

namespace {

// Read from the top, and the first equal name wins, so a second row for the same name would have
// no effect. Several names may share one icon: "clock" and "waveform.path.ecg" both give
// "document-open-recent-symbolic".
constexpr std::pair<std::string_view, const char*> symbolTable[] = {
    {"person", "avatar-default-symbolic"},
    {"person.2", "system-users-symbolic"},
    {"person.2.wave.2", "emoji-people-symbolic"},
    {"checkmark", "object-select-symbolic"},
    {"checkmark.circle", "emblem-ok-symbolic"},
    {"chevron.up.chevron.down", "pan-down-symbolic"},
    {"arrow.forward.circle", "go-next-symbolic"},
    {"arrow.triangle.branch", "mail-forward-symbolic"},
    {"exclamationmark.octagon", "dialog-error-symbolic"},
    {"exclamationmark.triangle", "dialog-warning-symbolic"},
    // Not the theme's "dialog-question": its diamond reads as a font's missing-glyph box.
    {"questionmark.circle", "help-browser-symbolic"},
    {"questionmark.bubble", "help-faq-symbolic"},
    {"questionmark.document", "text-x-generic-symbolic"},
    {"calendar", "x-office-calendar-symbolic"},
    {"lock.open", "changes-allow-symbolic"},
    {"tray.full", "view-list-bullet-symbolic"},
    {"doc.text", "text-x-generic-symbolic"},
    {"doc.richtext", "x-office-document-symbolic"},
    {"curlybraces.square", "text-x-generic-symbolic"},
    {"rectangle.on.rectangle", "edit-copy-symbolic"},
    {"square.stack.3d.up", "view-grid-symbolic"},
    {"waveform.path.ecg", "document-open-recent-symbolic"},
    {"trash", "user-trash-symbolic"},
    {"text.alignleft", "format-justify-left-symbolic"},
    {"plus", "list-add-symbolic"},
    {"minus", "list-remove-symbolic"},
    {"clock", "document-open-recent-symbolic"},
    {"gearshape", "emblem-system-symbolic"},
    {"pencil", "document-edit-symbolic"},
    {"rectangle.portrait.and.arrow.right", "system-log-out-symbolic"},
    {"plus.circle", "list-add-symbolic"},
    {"minus.circle", "list-remove-symbolic"},
    {"pause.circle.fill", "media-playback-pause-symbolic"},
    {"checkmark.circle.fill", "emblem-ok-symbolic"},
    {"wifi.slash", "network-offline-symbolic"},
    {"person.crop.circle", "avatar-default-symbolic"},
    {"person.fill", "avatar-default-symbolic"},
    {"xmark.circle.fill", "window-close-symbolic"},
    {"paperclip", "mail-attachment-symbolic"},
    {"arrow.up.right.square", "document-open-symbolic"},
    {"arrow.triangle.2.circlepath", "view-refresh-symbolic"},
    {"clock.arrow.circlepath", "view-refresh-symbolic"},
    {"photo", "image-x-generic-symbolic"},
    {"film", "video-x-generic-symbolic"},
    {"waveform", "audio-x-generic-symbolic"},
    {"archivebox", "package-x-generic-symbolic"},
    {"tablecells", "x-office-spreadsheet-symbolic"},
    {"doc", "text-x-generic-symbolic"},
    {"arrow.up.left.and.arrow.down.right", "view-fullscreen-symbolic"},
    {"square.and.pencil", "document-edit-symbolic"},
    {"tray", "view-list-bullet-symbolic"},
    {"line.3.horizontal.decrease.circle", "view-list-symbolic"},
    {"lock", "changes-prevent-symbolic"},
    {"arrow.up.circle.dotted", "go-up-symbolic"},
    {"eye", "view-reveal-symbolic"},
    {"link", "insert-link-symbolic"},
    {"square.stack", "view-grid-symbolic"},
    {"square.and.arrow.down", "document-save-symbolic"},
    {"ellipsis", "view-more-horizontal-symbolic"},
    {"circle", "radio-symbolic"},
    {"largecircle.fill.circle", "radio-checked-symbolic"},
    {"xmark", "window-close-symbolic"},
    {"desktopcomputer", "computer-symbolic"},
    {"rectangle.3.group.fill", "view-grid-symbolic"},
    {"person.2.fill", "system-users-symbolic"},
    {"hourglass", "preferences-system-time-symbolic"},
    {"lock.shield", "security-high-symbolic"},
    {"checkmark.seal", "emblem-ok-symbolic"},
    {"arrow.right.circle", "go-next-symbolic"},
    {"chevron.right", "go-next-symbolic"},
    {"chevron.left", "go-previous-symbolic"},
    {"airplane", "airplane-mode-symbolic"},
    {"info.circle", "help-about-symbolic"},
    {"arrow.clockwise", "view-refresh-symbolic"},
    {"person.crop.circle.badge.questionmark", "avatar-default-symbolic"},
    {"person.fill.questionmark", "avatar-default-symbolic"},
    {"person.3.sequence", "system-users-symbolic"},
    {"chart.bar.fill", "view-list-symbolic"},
    {"arrow.up.right", "go-up-symbolic"},
    {"tag.fill", "bookmark-new-symbolic"},
    // The agents board: owner states, providers, plan phases and the board's controls.
    {"person.crop.circle.badge.exclamationmark", "emblem-important-symbolic"},
    {"pause.circle", "media-playback-pause-symbolic"},
    {"clock.badge.exclamationmark", "appointment-missed-symbolic"},
    {"xmark.circle", "process-stop-symbolic"},
    {"circle.dashed", "radio-mixed-symbolic"},
    {"hammer", "applications-engineering-symbolic"},
    {"testtube.2", "system-run-symbolic"},
    {"shippingbox", "package-x-generic-symbolic"},
    {"list.bullet.clipboard", "view-list-ordered-symbolic"},
    {"play.circle", "media-playback-start-symbolic"},
    {"arrow.uturn.backward.circle", "edit-undo-symbolic"},
    {"moon.zzz", "weather-clear-night-symbolic"},
    {"terminal", "utilities-terminal-symbolic"},
    {"sparkle", "starred-symbolic"},
    {"cpu", "preferences-system-details-symbolic"},
    {"circle.lefthalf.filled", "radio-mixed-symbolic"},
    {"exclamationmark.circle", "dialog-information-symbolic"},
    {"arrow.down.circle", "go-down-symbolic"},
    {"icloud.and.arrow.up", "document-send-symbolic"},
    {"icloud.and.arrow.up.fill", "document-send-symbolic"},
    {"chevron.down", "pan-down-symbolic"},
    {"line.3.horizontal.decrease", "view-list-symbolic"},
    {"tag", "bookmark-new-symbolic"},
    {"arrow.turn.down.right", "mail-reply-sender-symbolic"},
    // The Import pane: its source cards, count chips, problems and checkboxes.
    {"checklist", "object-select-symbolic"},
    {"doc.badge.plus", "document-new-symbolic"},
    {"forward", "media-seek-forward-symbolic"},
    {"xmark.octagon", "process-stop-symbolic"},
    {"checkmark.square.fill", "checkbox-checked-symbolic"},
    {"square", "checkbox-symbolic"},
};

}  // namespace

// Settles the search paths first and the theme name second: the probe for an icon below only finds
// what lies on the paths already set.
void installTheme() {
    // Without a desktop's platform theme (offscreen, minimal window managers) Qt searches
    // only its resources: add the freedesktop icon folders.
    QStringList searchPaths = QIcon::themeSearchPaths();
    // Every "icons" folder of the standard data locations is taken, not just the first, because a
    // theme may be installed in any of them.
    for (const QString& folder :
         QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"), QStandardPaths::LocateDirectory)) {
        // Added behind the paths Qt already has, so those keep their precedence, and a folder that
        // is listed already is not searched twice.
        if (!searchPaths.contains(folder)) searchPaths.append(folder);
    }
    QIcon::setThemeSearchPaths(searchPaths);
    // The desktop's own theme is kept unless it is unnamed, is "hicolor" (the bare fallback theme
    // of the icon standard) or lacks the icon behind "checkmark". That one icon stands for the
    // whole set: the others are not probed.
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor") ||
        !QIcon::hasThemeIcon(QStringLiteral("object-select-symbolic"))) {
        QIcon::setThemeName(QString::fromLatin1(themeName));
    }
}

// Compares whole names, case included: "person" finds its own row and never the one of "person.2".
// The scan is linear over a short table.
QString themeIconName(std::string_view symbol) {
    for (const auto& [name, icon] : symbolTable) {
        if (name == symbol) return QString::fromLatin1(icon);
    }
    // An empty name is the mark of an unknown symbol that `icon` tests for.
    return {};
}

// A null icon has two causes: the symbol is not in the table, or the theme has no icon of the
// mapped name. Callers cannot tell them apart.
QIcon icon(std::string_view symbol) {
    const QString name = themeIconName(symbol);
    return name.isEmpty() ? QIcon() : QIcon::fromTheme(name);
}

// Works in device pixels until the end and only then tells the pixmap its ratio, so the icon stays
// sharp on a scaled screen.
QPixmap tinted(std::string_view symbol, int size, const QColor& color, qreal devicePixelRatio) {
    const QIcon source = icon(symbol);
    if (source.isNull()) return {};
    // Rounded to whole pixels: size 16 at ratio 1.5 asks for 24 by 24, size 11 at ratio 1.25
    // (13.75) for 14 by 14.
    const QSize pixels(qRound(size * devicePixelRatio), qRound(size * devicePixelRatio));
    QPixmap pixmap = source.pixmap(pixels);
    // A theme icon can exist and still yield no picture; scaling and painting need one.
    if (pixmap.isNull()) return {};
    // An icon may hand back a pixmap of another size than the one asked for, so it is brought to
    // the wanted size here. The aspect ratio is kept: an icon that is not square fills one side
    // and stays shorter on the other.
    pixmap = pixmap.scaled(pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // Symbolic icons are one shape: keep their alpha, paint it in the wanted colour.
    QPainter painter(&pixmap);
    // SourceIn keeps the fill only where the icon has alpha and multiplies the two: a clear pixel
    // stays clear, and one at half alpha gets half the colour's own alpha. The default mode would
    // give a solid rectangle.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(pixmap.rect(), color);
    painter.end();
    // Set once the painter has ended, so the pixmap is no longer being painted on. It replaces any
    // ratio the icon's pixmap came with: 24 pixels at ratio 1.5 take up 16 in the widget's layout.
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

}  // namespace dovede::app::Symbols
