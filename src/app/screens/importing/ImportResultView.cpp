/*
 * Draws the outcome of an import from a projection: a panel for each progress row, or the
 * projection's detail sentence when there are no rows. Every update() clears and redraws the rows
 * without comparing them with the previous ones. The button for another import sits outside the
 * cleared layout, so it lasts as long as the view.
 */
#include "app/screens/importing/ImportResultView.hpp"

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

ImportResultView::ImportResultView(std::function<void()> importAnother, QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* rows = new QWidget(this);
    rows->setObjectName("resultRows");
    rows_ = new QVBoxLayout(rows);
    rows_->setContentsMargins(0, 0, 0, 0);
    rows_->setSpacing(12);
    column->addWidget(rows);
    empty_ = label(QString(), 13, QFont::Normal, DovedeColor::inkSoft, this);
    empty_->setObjectName("resultDetail");
    column->addWidget(empty_);
    another_ = plainButton(toQString(ProgressText::importAnotherTitle), DovedeColor::accent, this);
    another_->setObjectName("importAnother");
    column->addWidget(another_, 0, Qt::AlignLeft);
    // The callback is moved into the lambda and has no member of its own, so it lives as long as
    // this connection.
    connect(another_, &QPushButton::clicked, this, [importAnother = std::move(importAnother)] { importAnother(); });
}

// The layout was installed on the "resultRows" widget, so its parent widget is that container.
// update() uses it as the parent of new panels, which requires rows_ to be set first.
QWidget* ImportResultView::rows() const { return rows_->parentWidget(); }

void ImportResultView::update(const ImportSettingsStateProjection& projection) {
    clear(rows_);
    for (const auto& row : projection.progressRows) {
        auto* panel = new ShellInset(rows());
        panel->setObjectName(QStringLiteral("resultRow%1").arg(row.index));
        auto* line = new QHBoxLayout(panel);
        line->setContentsMargins(0, 0, 0, 0);
        line->addWidget(symbolLine(ProgressText::resultLook(row), 13.5, QFont::Medium, panel), 1);
        // A row without a detail gets no second label, and its symbol line takes the full width.
        if (row.detail) line->addWidget(label(toQString(*row.detail), 12.5, QFont::Normal, DovedeColor::inkMeta, panel, false));
        rows_->addWidget(panel);
    }
    empty_->setText(toQString(projection.detail));
    // The text is set either way, but it shows only when the list is empty. With two rows, for
    // example, the sentence stays hidden.
    empty_->setVisible(projection.progressRows.empty());
}

}  // namespace dovede::app
