/*
 * Maps a file or a bare extension to a UniformType by asking the MIME database. Both public
 * lookups end in one converter, which turns an unknown type into an empty result.
 */
#include "app/platform/QtAttachmentContentTypes.hpp"

#include <QFileInfo>
#include <QMimeDatabase>

namespace dovede::app {

namespace {

std::optional<UniformType> fromMime(const QMimeType& mime) {
    // The database's answer when it knows nothing.
    if (!mime.isValid() || mime.isDefault()) return std::nullopt;
    const QString name = mime.name();
    UniformType type;
    type.identifier = name.toStdString();
    type.preferredMIMEType = name.toStdString();
    type.conformsToImage = name.startsWith(QLatin1String("image/"));
    // Inheritance, not name equality, so a subtype counts too: application/x-shellscript derives
    // from text/plain and is therefore text despite its name.
    type.conformsToPDF = mime.inherits(QStringLiteral("application/pdf"));
    type.conformsToPlainText = mime.inherits(QStringLiteral("text/plain"));
    type.conformsToText = type.conformsToPlainText || name.startsWith(QLatin1String("text/"));
    return type;
}

}  // namespace

std::optional<UniformType> QtAttachmentContentTypes::contentTypeOfFile(const std::string& path) const {
    const QString file = QString::fromStdString(path);
    // A directory or missing path yields no type.
    if (!QFileInfo(file).isFile()) return std::nullopt;
    return fromMime(QMimeDatabase().mimeTypeForFile(file));
}

std::optional<UniformType> QtAttachmentContentTypes::contentTypeForExtension(std::string_view extension) const {
    if (extension.empty()) return std::nullopt;
    // The extension comes without its dot: "pdf" is looked up as "file.pdf", by name alone, so no
    // such file need exist.
    const QString name = QStringLiteral("file.") + QString::fromUtf8(extension.data(), static_cast<qsizetype>(extension.size()));
    return fromMime(QMimeDatabase().mimeTypeForFile(name, QMimeDatabase::MatchExtension));
}

}  // namespace dovede::app
