#pragma once

class QPainter;
class QRectF;

namespace dovede::app::BrandBackdrop {

// The warm, washed-out backdrop behind every full-window screen: a base colour, our own
// soft picture painted in code (the fallback gradient when a screen asks for none), and
// two veils that fade it towards the trailing side and the bottom. It is painted by the
// screen itself rather than being a widget, so assistive technologies never meet it.
void paint(QPainter& painter, const QRectF& bounds, bool withPicture = true);

}  // namespace dovede::app::BrandBackdrop
