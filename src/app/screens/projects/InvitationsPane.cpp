#include "app/screens/projects/InvitationsPane.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/kit/InspectorButtons.hpp"
#include "app/kit/SettingsForm.hpp"
#include "app/kit/Theme.hpp"
#include "app/kit/text/KitLabels.hpp"
#include "app/kit/text/QtText.hpp"
#include "app/screens/projects/PaneTitle.hpp"
#include "core/stores/sharing/SharingStore.hpp"
#include "core/support/concurrency/TaskScope.hpp"

namespace dovede::app {

InvitationsPane::InvitationsPane(ProjectsPaneStores stores, QWidget* parent) : QWidget(parent), stores_(std::move(stores)) {
    setObjectName("invitationsPane");
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(28, 24, 28, 24);
    column_->setSpacing(20);
    column_->addWidget(new PaneTitle("Invitations", "Waiting for you. Nothing changes until you accept.", this));
    column_->addStretch(1);
}

void InvitationsPane::accept(const InvitationRow& row) {
    if (const auto* invite = row.source.projectInvite()) {
        stores_.tasks.start(stores_.sharing.acceptSharedInvite(*invite));
    } else if (const auto* company = row.source.companyInvitation()) {
        stores_.tasks.start(stores_.sharing.acceptCompanyInvitation(*company));
    }
}

void InvitationsPane::update(const std::vector<InvitationRow>& rows) {
    const bool working = stores_.isWorking();
    if (group_ && rows == rows_) {
        for (auto* button : accepts_) button->setEnabled(!working);
        return;
    }
    rows_ = rows;
    if (group_) {
        // Out of the layout and out of sight now; deleted once control returns to the loop.
        column_->removeWidget(group_);
        group_->hide();
        group_->deleteLater();
    }
    accepts_.clear();
    group_ = new SettingsGroup("Waiting", this);
    for (const auto& row : rows_) {
        auto* line = new SettingsRow(group_);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(4);
        auto* heading = new QHBoxLayout;
        heading->setSpacing(8);
        heading->addWidget(KitLabels::make(toQString(row.title), Theme::font(13.5, QFont::DemiBold), Theme::ink(), line));
        auto* chip = KitLabels::make(toQString(InvitationRow::chipTitle(row.kind)), Theme::font(11, QFont::DemiBold),
                                     Theme::inkSoft(), line);
        chip->setStyleSheet(QStringLiteral("QLabel { background: %1; border-radius: 8px; padding: 3px 7px; }")
                                .arg(Theme::quiet().name(QColor::HexArgb)));
        heading->addWidget(chip);
        heading->addStretch(1);
        texts->addLayout(heading);
        auto* detail = KitLabels::make(toQString(row.detail), Theme::font(12), Theme::inkSoft(), line);
        detail->setWordWrap(true);
        texts->addWidget(detail);
        line->content()->addLayout(texts, 1);
        auto* accept = new QPushButton(toQString(row.acceptTitle), line);
        accept->setObjectName("acceptInvitation");
        InspectorButtons::dressPlain(accept);
        accept->setEnabled(!working);
        connect(accept, &QPushButton::clicked, this, [this, row] { this->accept(row); });
        accepts_.push_back(accept);
        line->content()->addWidget(accept, 0, Qt::AlignTop);
        group_->addRow(line);
    }
    column_->insertWidget(1, group_);
    group_->show();
}

}  // namespace dovede::app
