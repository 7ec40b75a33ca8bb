#pragma once
// An element of a band, placed in millimetres from the band's top left (the band starts at the
// page's left margin).
#include <vector>

#include <QRectF>
#include <QString>

namespace report {

class Band;
class PrintContext;
class TextElement;
struct PlacedItem;

// Points (line and frame weights) in millimetres.
inline constexpr double kMmPerPoint = 25.4 / 72.0;

class Element {
public:
    Element(QString name, const QRectF& rectMm);
    virtual ~Element();
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;

    // The element as a text (which may stretch its band), or null.
    virtual const TextElement* asText() const { return nullptr; }
    const QString& name() const { return name_; }
    Band* band() const { return band_; }

    QRectF rect() const { return rect_; }
    void setRect(const QRectF& mm) { rect_ = mm; }

    bool isVisible() const { return visible_; }
    void setVisible(bool visible) { visible_ = visible; }

    // Grows downwards by as much as its band stretches (rules down the side of a row, shading).
    bool stretchesWithBand() const { return stretchWithBand_; }
    void setStretchWithBand(bool on) { stretchWithBand_ = on; }

    // What the element prints in one printing of its band: fills `item`'s kind, geometry and
    // look, `rect` being the element's rectangle in millimetres on the page, measured from the
    // band's top and already grown with the band where the element stretches with it. False
    // when the element prints nothing this time.
    virtual bool place(const QRectF& rect, const PrintContext& context, PlacedItem& item) const = 0;

    // An element drawn as several items (a chart) appends them to `items` in placeItems(), each
    // named by the element; place() is then not called.
    virtual bool isComposite() const { return false; }
    virtual void placeItems(const QRectF& rect, const PrintContext& context, std::vector<PlacedItem>& items) const;

private:
    friend class Band;
    QString name_;
    QRectF rect_;
    bool visible_ = true;
    bool stretchWithBand_ = false;
    Band* band_ = nullptr;
};

} // namespace report
