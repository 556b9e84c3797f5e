/*
 * Builds a settings group from a switch row, a status row with an export button, and a footer
 * whose button unfolds an explanation. User actions go out through a set of callbacks, and
 * refresh() reads other callbacks of the same set and writes their answers into the widgets. The
 * constructor ends with a first refresh(); later changes in the answers show once refresh() is
 * called again. A callback may be empty: a query then counts as false or as no status, and an
 * action does nothing.
 */
#include "app/screens/settings/general/ExportDataGroup.hpp"
#include "app/kit/keys/KeyboardRing.hpp"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "app/kit/SettingsForm.hpp"
#include "app/kit/Theme.hpp"
#include "app/kit/text/QtText.hpp"
#include "core/projections/projects/WorldModelExportDisclosure.hpp"

namespace dovede::app {

namespace {

namespace Disclosure = WorldModelExportDisclosure;

// Plain text is set explicitly because a QLabel otherwise guesses the format and would render
// anything that looks like markup.
QLabel* wrapped(std::string_view text, QWidget* parent) {
    auto* label = new QLabel(toQString(text), parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

QWidget* makeDetails(QWidget* parent) {
    auto* box = new SettingsBox(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(10);
    column->addWidget(wrapped(Disclosure::summary, box));
    auto* grid = new QGridLayout();
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(8);
    // Each pair becomes one grid row. The titles have a fixed width of 90, so the texts beside
    // them start at the same x and wrap in the width that is left.
    const std::pair<const char*, std::string_view> rows[] = {
        {"Sent", Disclosure::sent}, {"Never sent", Disclosure::neverSent}, {"Not affected", Disclosure::notAffected}};
    int row = 0;
    for (const auto& [label, text] : rows) {
        auto* title = new QLabel(QString::fromUtf8(label), box);
        QFont font = title->font();
        font.setWeight(QFont::DemiBold);
        title->setFont(font);
        title->setFixedWidth(90);
        title->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        grid->addWidget(title, row, 0, Qt::AlignTop);
        grid->addWidget(wrapped(text, box), row, 1);
        ++row;
    }
    column->addLayout(grid);
    column->addWidget(wrapped(Disclosure::timing, box));
    return box;
}

}  // namespace

ExportDataGroup::ExportDataGroup(Source source, QWidget* parent) : QWidget(parent), source_(std::move(source)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    group_ = new SettingsGroup("Data", this);
    // The false is a placeholder: the refresh() at the end of the constructor puts in what
    // isEnabled answers.
    toggle_ = new SettingsToggleRow(toQString(Disclosure::toggleTitle), false);
    group_->addRow(toggle_);

    auto* statusRow = new SettingsRow();
    status_ = new QLabel(statusRow);
    status_->setTextFormat(Qt::PlainText);
    status_->setWordWrap(true);
    status_->setFont(Theme::font(13));
    QPalette palette = status_->palette();
    palette.setColor(QPalette::WindowText, Theme::inkSoft());
    status_->setPalette(palette);
    exportNow_ = new QPushButton("Export Now", statusRow);
    exportNow_->setStyleSheet(settingsActionButtonStyle());
    statusRow->content()->addWidget(status_, 1);
    statusRow->content()->addWidget(exportNow_);
    group_->addRow(statusRow);

    auto* footer = new QWidget();
    auto* footerColumn = new QVBoxLayout(footer);
    footerColumn->setContentsMargins(0, 0, 0, 0);
    footerColumn->setSpacing(6);
    details_ = new QPushButton("What gets shared?", footer);
    details_->setCheckable(true);
    details_->setFlat(true);
    QPalette accent = details_->palette();
    accent.setColor(QPalette::ButtonText, Theme::accent());
    details_->setPalette(accent);
    KeyboardRing::attach(details_, 6);
    footerColumn->addWidget(details_, 0, Qt::AlignLeft);
    detailsPanel_ = makeDetails(footer);
    detailsPanel_->setVisible(false);
    footerColumn->addWidget(detailsPanel_);
    group_->setFooter(toQString(Disclosure::footnote));
    group_->footerArea()->layout()->addWidget(footer);
    layout->addWidget(group_);

    // The change is handed over first and read back after, so the switch ends up on what isEnabled
    // answers, even if that is not what was clicked.
    connect(toggle_, &SettingsToggleRow::toggled, this, [this](bool on) {
        if (source_.setEnabled) source_.setEnabled(on);
        refresh();
    });
    connect(exportNow_, &QPushButton::clicked, this, [this] {
        if (source_.exportNow) source_.exportNow();
    });
    // The button starts unchecked and the panel starts hidden, so the two agree from the first
    // click on.
    connect(details_, &QPushButton::toggled, detailsPanel_, &QWidget::setVisible);
    refresh();
}

void ExportDataGroup::refresh() {
    // Each callback is tested before its call, since calling an empty std::function throws.
    const bool signedIn = source_.isSignedIn && source_.isSignedIn();
    const bool shared = source_.openProjectIsShared && source_.openProjectIsShared();
    const bool enabled = source_.isEnabled && source_.isEnabled();
    {
        // Holds back the row's signals while it takes the value just read. Otherwise that value
        // could return through toggled as if the user had chosen it, calling setEnabled and
        // refresh() again.
        const QSignalBlocker blocker(toggle_);
        toggle_->setOn(enabled);
    }
    // Signed out, the switch is locked but still shows the stored choice.
    toggle_->setEnabled(signedIn);
    const auto status = source_.status ? source_.status() : std::nullopt;
    status_->setText(QString::fromStdString(Disclosure::statusLine(status, shared)));
    exportNow_->setEnabled(Disclosure::canExportNow(enabled, signedIn, shared));
}

}  // namespace dovede::app
