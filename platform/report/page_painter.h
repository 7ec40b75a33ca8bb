#pragma once
// Draws a laid-out page. The only routine that turns pages into ink, whatever the device.
#include <QRectF>

class QPainter;

namespace report {

struct Page;

// Paints `page` so that the whole sheet fills `target` (in the painter's current coordinates).
// Draws no background: the caller decides what the paper looks like.
void paintPage(QPainter& painter, const Page& page, const QRectF& target);

} // namespace report
