/*
 * Builds one row from an away note: a symbol of fixed size, then the sentence, which takes the
 * remaining width and wraps. The constructor does all the work and reads the note once, so a
 * changed note needs a new banner.
 */
#include "app/screens/vizaduze/AwaySelfBanner.hpp"

#include <QHBoxLayout>

#include "app/kit/Theme.hpp"
#include "app/kit/text/QtText.hpp"
#include "app/kit/text/WrappingLabel.hpp"
#include "app/platform/Symbols.hpp"
#include "core/projections/timeaway/AvailabilityCopy.hpp"

namespace dovede::app {

AwaySelfBanner::AwaySelfBanner(const MomentumAwayNote& note, QWidget* parent)
    : QWidget(parent), symbolName_(note.isCurrent ? "airplane" : "calendar") {
    setObjectName("away-self-banner");
    // Without this attribute a plain QWidget subclass does not paint its stylesheet background.
    // The id selector below must match the object name; selecting by id keeps the wash off the
    // child labels.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QString("#away-self-banner { background: %1; border-radius: 9px; }")
                      .arg(Theme::color(DovedeColor::infoWash).name(QColor::HexArgb)));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    const QColor info = Theme::color(DovedeColor::info);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 6, 8, 6);
    row->setSpacing(8);
    const QFont font = Theme::font(12.5);
    // The symbol sits on the first line of the sentence, however many lines it wraps to.
    const int line = QFontMetrics(font).height();
    constexpr int symbolSize = 13;
    symbol_ = new QLabel(this);
    symbol_->setFixedSize(symbolSize, line);
    symbol_->setAlignment(Qt::AlignCenter);
    symbol_->setPixmap(Symbols::tinted(symbolName_, symbolSize, info, devicePixelRatioF()));
    symbol_->setAccessibleName(QString());
    row->addWidget(symbol_, 0, Qt::AlignTop);

    const QString sentence = toQString(AvailabilityCopy::selfBannerLine(note));
    auto* text = new WrappingLabel(sentence, this);
    // Any markup in the sentence is shown as characters, not interpreted.
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setFont(font);
    QPalette palette = text->palette();
    palette.setColor(QPalette::WindowText, info);
    text->setPalette(palette);
    text_ = text;
    row->addWidget(text_, 1);
    // The banner itself carries the whole sentence for screen readers.
    setAccessibleName(sentence);
}

}  // namespace dovede::app
