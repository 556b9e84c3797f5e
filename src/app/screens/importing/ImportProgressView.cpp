/*
 * Builds one panel per progress row from a settings projection and keeps a cancel button below
 * them. The constructor makes the fixed frame, and each update() compares the incoming rows with
 * the last ones drawn and rebuilds the panels only when they differ. Clicks change nothing in the
 * view itself: they go out through the Actions callbacks, and new state comes back as another
 * projection.
 */
#include "app/screens/importing/ImportProgressView.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/kit/ShellCard.hpp"
#include "app/kit/text/QtText.hpp"
#include "app/screens/importing/ImportPaneParts.hpp"
#include "core/importing/presentation/ImportProgressPresentation.hpp"
#include "core/models/shell/DovedeColor.hpp"

namespace dovede::app {

namespace {

namespace ProgressText = ImportProgressPresentation;
using namespace ImportPaneParts;

}  // namespace

ImportProgressView::ImportProgressView(Actions actions, QWidget* parent) : QWidget(parent), actions_(std::move(actions)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto* rows = new QWidget(this);
    // Only the panels live in this inner layout, so clearing it on a rebuild leaves the cancel
    // button in the outer column untouched.
    rows_ = new QVBoxLayout(rows);
    rows_->setContentsMargins(0, 0, 0, 0);
    rows_->setSpacing(10);
    column->addWidget(rows);
    cancel_ = plainButton(QString(), DovedeColor::critical, this);
    cancel_->setObjectName("cancelImport");
    column->addWidget(cancel_, 0, Qt::AlignLeft);
    // The lambda captures the view and reads actions_ at the time of the click, because the
    // constructor's actions argument has already been moved from.
    connect(cancel_, &QPushButton::clicked, this, [this] { actions_.cancel(); });
}

// Finds the panel by the object name that update() gives it, so index 3 looks up "progressRow3".
// The two format strings must stay the same. The index is the row's own index field, not its
// position in the layout, and the result is null when no panel has that name.
QWidget* ImportProgressView::row(std::int64_t index) const {
    return rows_->parentWidget()->findChild<QWidget*>(QStringLiteral("progressRow%1").arg(index));
}

void ImportProgressView::update(const ImportSettingsStateProjection& projection) {
    // Set before the early return below, because projectCount is not part of the row comparison
    // and the title may change while the rows do not.
    cancel_->setText(toQString(ProgressText::cancelTitle(projection.projectCount)));
    // Equal rows keep the existing panels and buttons, so repeated updates do not replace a button
    // somebody is using. On the first call shown_ is empty, so a projection without rows returns
    // here with nothing drawn, which is already right.
    if (projection.progressRows == shown_) return;
    shown_ = projection.progressRows;
    clear(rows_);
    auto* holder = rows_->parentWidget();
    for (const auto& row : projection.progressRows) {
        auto* panel = new ShellInset(holder);
        panel->setObjectName(QStringLiteral("progressRow%1").arg(row.index));
        auto* column = new QVBoxLayout(panel);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(7);
        auto* header = new QHBoxLayout;
        header->addWidget(label(toQString(row.destinationName), 13.5, QFont::DemiBold, DovedeColor::ink, panel), 1);
        const auto status = ProgressText::statusLook(row.status);
        auto* word = label(toQString(status.text), 12.5, QFont::Medium, status.color, panel, false);
        word->setObjectName("statusWord");
        header->addWidget(word);
        column->addLayout(header);
        if (row.detail) {
            auto* detail = label(toQString(*row.detail), 12.5, QFont::Normal, DovedeColor::inkSoft, panel);
            detail->setObjectName("rowDetail");
            column->addWidget(detail);
        }
        const auto looks = ProgressText::actionLooks(row);
        if (!looks.empty()) {
            auto* buttons = new QHBoxLayout;
            buttons->setSpacing(10);
            for (const auto& look : looks) {
                auto* button = plainButton(toQString(look.label), look.color, panel);
                button->setObjectName(QStringLiteral("action-") + toQString(look.displayID));
                // Index and action are copied for the lambda, since row and look are loop
                // references into data that may be gone by the time of the click.
                const auto index = row.index;
                const auto action = look.action;
                connect(button, &QPushButton::clicked, this, [this, index, action] { actions_.act(index, action); });
                buttons->addWidget(button);
            }
            buttons->addStretch(1);
            column->addLayout(buttons);
        }
        rows_->addWidget(panel);
    }
}

}  // namespace dovede::app
