/*
 * Decides whether motion should be reduced by trying sources in order until one gives a definite
 * answer. Each parser returns an empty optional for text it cannot interpret, which lets the
 * reader move on to the next source. The parsers work on text alone; the environment, file and
 * process access is all in the reader.
 */
#include "app/platform/ReduceMotionSetting.hpp"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

namespace dovede::app::ReduceMotionSetting {

std::optional<bool> parseOverride(const QString& value) {
    const QString text = value.trimmed().toLower();
    if (text == QLatin1String("1") || text == QLatin1String("true") || text == QLatin1String("yes")) return true;
    if (text == QLatin1String("0") || text == QLatin1String("false") || text == QLatin1String("no")) return false;
    return std::nullopt;
}

std::optional<bool> fromGnomeEnableAnimations(const QString& output) {
    // The sense is inverted, since the key says whether animations are on; trimming drops the
    // newline that ends the printed value.
    const QString text = output.trimmed();
    if (text == QLatin1String("false")) return true;
    if (text == QLatin1String("true")) return false;
    return std::nullopt;
}

std::optional<bool> fromKdeGlobals(const QString& contents) {
    bool inKdeGroup = false;
    for (const QString& rawLine : contents.split(QLatin1Char('\n'))) {
        const QString line = rawLine.trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // Any other header ends the group, so the same key in another section is ignored.
            inKdeGroup = line == QLatin1String("[KDE]");
            continue;
        }
        if (!inKdeGroup || !line.startsWith(QLatin1String("AnimationDurationFactor"))) continue;
        const auto equals = line.indexOf(QLatin1Char('='));
        if (equals < 0) continue;
        bool ok = false;
        const double factor = line.mid(equals + 1).trimmed().toDouble(&ok);
        // The first value that parses as a number decides: "0" gives true, "0.5" gives false. An
        // unparsable one is skipped and the scan goes on.
        if (ok) return factor <= 0.0;
    }
    return std::nullopt;
}

bool read() {
    if (auto forced = parseOverride(qEnvironmentVariable("DOVEDE_REDUCE_MOTION"))) return *forced;

    QFile kdeGlobals(QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)).filePath("kdeglobals"));
    if (kdeGlobals.open(QIODevice::ReadOnly)) {
        // At most 1 MiB is read. A file without a usable factor decides nothing, and GNOME is
        // asked next.
        if (auto kde = fromKdeGlobals(QString::fromUtf8(kdeGlobals.read(1024 * 1024)))) return *kde;
    }

    const QString gsettings = QStandardPaths::findExecutable(QStringLiteral("gsettings"));
    if (!gsettings.isEmpty()) {
        QProcess process;
        process.start(gsettings, {QStringLiteral("get"), QStringLiteral("org.gnome.desktop.interface"),
                                  QStringLiteral("enable-animations")});
        // Start-up must not hang on a broken settings daemon.
        if (process.waitForFinished(1000) && process.exitCode() == 0) {
            if (auto gnome = fromGnomeEnableAnimations(QString::fromUtf8(process.readAllStandardOutput()))) return *gnome;
        } else {
            // Reached on a timeout or a non-zero exit; the short wait lets a killed process be
            // reaped before its QProcess is destroyed.
            process.kill();
            process.waitForFinished(100);
        }
    }
    return false;
}

}  // namespace dovede::app::ReduceMotionSetting
