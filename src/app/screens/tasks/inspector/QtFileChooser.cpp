#include "app/screens/tasks/inspector/QtFileChooser.hpp"

#include <QDir>
#include <QFileDialog>

#include "core/projections/attachments/InspectorAttachmentsPresentation.hpp"

namespace dovede::app {

void QtFileChooser::choose(QWidget* parent, bool allowsMultipleSelection, const QStringList& nameFilters,
                           std::function<void(const QStringList& paths)> onSelect) {
    auto* dialog = new QFileDialog(parent);
    dialog->setObjectName(dialogName_);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(allowsMultipleSelection ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    // A person's files live under their home folder; the folder the program was started in
    // is no place of theirs.
    dialog->setDirectory(QDir::homePath());
    if (!nameFilters.isEmpty()) dialog->setNameFilters(nameFilters);
    if (attachmentTitles_) {
        const auto confirm = InspectorAttachmentsPresentation::chooserConfirmTitle(allowsMultipleSelection);
        dialog->setLabelText(QFileDialog::Accept, QString::fromUtf8(confirm.data(), qsizetype(confirm.size())));
    }
    // Rejecting (cancel, Escape, closing) emits nothing, so a cancelled choice changes nothing.
    QObject::connect(dialog, &QFileDialog::filesSelected, dialog,
                     [onSelect = std::move(onSelect)](const QStringList& paths) { onSelect(paths); });
    dialog->open();
}

}  // namespace dovede::app
