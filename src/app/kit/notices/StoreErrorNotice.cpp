/*
 * Shows the store's last error as a sentence with a button to dismiss it. `refresh` reads the
 * error through `lastError_` and shows or hides the notice to match. Given notifications, the
 * notice refreshes itself whenever the `lastError` field is announced; without them it stays
 * hidden until `refresh` is called.
 */
#include "app/kit/notices/StoreErrorNotice.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "app/kit/InspectorButtons.hpp"
#include "app/kit/Theme.hpp"
#include "app/kit/text/KitLabels.hpp"
#include "core/stores/WorkspaceStoreField.hpp"

namespace dovede::app {

StoreErrorNotice::StoreErrorNotice(StoreLastError lastError, const QString& name, QWidget* parent,
                                   std::optional<WorkspaceStoreNotifications> notifications)
    : QWidget(parent), lastError_(std::move(lastError)) {
    setObjectName(name);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    // A server's sentence: a few lines of it at most, however long it is.
    text_ = KitLabels::makeWrapped(QString(), Theme::font(13), Theme::color(DovedeColor::critical), 4, this);
    text_->setObjectName(name + "Text");
    row->addWidget(text_, 1);
    dismiss_ = new QPushButton(QStringLiteral("Dismiss"), this);
    dismiss_->setObjectName(name + "Dismiss");
    dismiss_->setAccessibleName(QStringLiteral("Dismiss the message"));
    dismiss_->setFont(Theme::font(12.5));
    InspectorButtons::dressPlain(dismiss_);
    row->addWidget(dismiss_, 0, Qt::AlignTop);
    connect(dismiss_, &QPushButton::clicked, this, [this] {
        // Only clears the stored error. The notice itself disappears at the next `refresh`, which
        // then finds no sentence. Without a `write` function the click does nothing.
        if (lastError_.write) lastError_.write(std::nullopt);
    });
    hide();
    if (notifications) {
        subscription_ = notifications->subscribe(WorkspaceStoreFieldSet{WorkspaceStoreField::lastError},
                                                 [this](const WorkspaceStoreFieldSet&) { refresh(); });
        // Picks up an error that was already set before the subscription began.
        refresh();
    }
}

// A missing `read` function, no error and an empty sentence all end the same way: the notice is
// hidden.
void StoreErrorNotice::refresh() {
    const std::optional<std::string> sentence = lastError_.read ? lastError_.read() : std::nullopt;
    text_->setText(sentence ? QString::fromStdString(*sentence) : QString());
    setAccessibleName(text_->text());
    setVisible(sentence.has_value() && !sentence->empty());
}

}  // namespace dovede::app
