/*
 * Draws one roster line from a value and reports the press that asks for a role change. The
 * constructor builds the name, chip and button once; later values go through `setRow`, which
 * compares each with the held one and redraws the name and the chip only where they differ. The
 * button's handler reads the held row at the press, so the signal names the member and role last
 * shown. No role is changed here: the view only emits the request.
 */
#include "app/screens/settings/teams/TeamMemberRowView.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include "app/kit/Theme.hpp"
#include "app/kit/text/KitLabels.hpp"
#include "app/kit/text/QtText.hpp"
#include "core/projections/teams/TeamCardProjection.hpp"

namespace dovede::app {

namespace {

// Sets the text colour per palette group, so `setEnabled(false)` alone turns the text faint.
void setButtonColor(QPushButton* button, const QColor& color) {
    QPalette palette = button->palette();
    palette.setColor(QPalette::Active, QPalette::ButtonText, color);
    palette.setColor(QPalette::Inactive, QPalette::ButtonText, color);
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, Theme::inkFaint());
    button->setPalette(palette);
}

}  // namespace

TeamMemberRowView::TeamMemberRowView(QWidget* parent) : QWidget(parent) {
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    name_ = KitLabels::make(QString(), Theme::font(13), Theme::ink(), this);
    chip_ = KitLabels::make(QString(), Theme::font(11.5, QFont::Medium), Theme::inkSoft(), this);
    chip_->setContentsMargins(7, 2, 7, 2);
    change_ = new QPushButton(this);
    change_->setFlat(true);
    change_->setCursor(Qt::PointingHandCursor);
    change_->setFont(Theme::font(12));
    // Stays hidden until the first `setRow` tells whether the viewer may manage.
    change_->hide();
    line->addWidget(name_);
    line->addWidget(chip_);
    line->addStretch(1);
    line->addWidget(change_);
    connect(change_, &QPushButton::clicked, this, [this] {
        Q_EMIT roleChangeRequested(row_.userID, row_.isOwner ? SharedWorkspaceRole::member : SharedWorkspaceRole::owner);
    });
}

void TeamMemberRowView::setRow(const TeamMemberRow& row, bool busy) {
    // `shown_` keeps the first call from being skipped: a first row equal to the default-built
    // `row_` would otherwise leave the labels blank.
    if (shown_ && row == row_ && busy == busy_) return;
    const bool first = !shown_;
    shown_ = true;
    const TeamMemberRow before = row_;
    row_ = row;
    busy_ = busy;

    if (first || row.displayLabel() != before.displayLabel()) name_->setText(toQString(row.displayLabel()));
    if (first || row.isOwner != before.isOwner) {
        chip_->setText(row.isOwner ? QStringLiteral("Owner") : QStringLiteral("Member"));
        QPalette palette = chip_->palette();
        palette.setColor(QPalette::WindowText, row.isOwner ? Theme::accent() : Theme::inkSoft());
        chip_->setPalette(palette);
        // The card's style sheet picks the chip's fill by this property.
        chip_->setProperty("chip", row.isOwner ? "owner" : "member");
        // Qt does not match property selectors again when a property changes, so without this pair
        // the chip would keep the fill of its old role.
        chip_->style()->unpolish(chip_);
        chip_->style()->polish(chip_);
    }

    change_->setVisible(row.viewerMayManage);
    // The hidden button keeps its old text and name; the next manageable row sets them all again.
    if (!row.viewerMayManage) return;
    const QString suffix = toQString(row.userID.uuidString());
    // An owner who may not be demoted gets a disabled note, whatever `busy` says.
    if (row.isOwner && !row.mayDemote) {
        change_->setText(QStringLiteral("Only owner"));
        change_->setObjectName("onlyOwner-" + suffix);
        change_->setToolTip(toQString(TeamCardProjection::lastOwnerLeaveNotice));
        setButtonColor(change_, Theme::inkFaint());
        change_->setEnabled(false);
        return;
    }
    const bool demote = row.isOwner;
    change_->setText(demote ? QStringLiteral("Make member") : QStringLiteral("Make owner"));
    // The name carries both the action and the member's id, so it changes with the role:
    // `makeOwner-<id>` becomes `makeMember-<id>` after a promotion.
    change_->setObjectName((demote ? "makeMember-" : "makeOwner-") + suffix);
    change_->setToolTip(demote ? QStringLiteral("Demote to member") : QString());
    setButtonColor(change_, Theme::accent());
    change_->setEnabled(!busy);
}

}  // namespace dovede::app
