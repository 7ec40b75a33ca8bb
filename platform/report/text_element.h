#pragma once
// The base of the elements that print a text: its style, wrapping and sizing.
#include <memory>

#include "platform/report/element.h"
#include "platform/report/text_style.h"

namespace report {

class FontMeasure;
class PrintContext;

class TextElement : public Element {
public:
    TextElement(QString name, const QRectF& rectMm);
    ~TextElement() override;

    const TextElement* asText() const override { return this; }

    const TextStyle& style() const { return style_; }
    void setStyle(const TextStyle& style) { style_ = style; }
    void setFont(const QString& family, double pointSize, bool bold = false, bool italic = false);
    void setPointSize(double pointSize) { style_.pointSize = pointSize; }
    void setBold(bool on) { style_.bold = on; }
    void setItalic(bool on) { style_.italic = on; }
    void setColor(const QColor& color) { style_.color = color; }
    void setAlignment(Qt::Alignment alignment) { style_.alignment = alignment; }

    // Wrapped text breaks at word boundaries within the element's width.
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool on) { wordWrap_ = on; }
    // A stretching element grows downwards with its lines and stretches its band (a memo).
    bool stretches() const { return stretch_; }
    void setStretch(bool on) { stretch_ = on; }
    // A memo: wraps and stretches.
    void setMemo(bool on) { wordWrap_ = stretch_ = on; }

    // An auto-sized element is as wide as its text, anchored by its alignment; otherwise the
    // text is cut to the element's width.
    bool autoSize() const { return autoSize_; }
    void setAutoSize(bool on) { autoSize_ = on; }

    // The text the element prints in the given context.
    virtual QString text(const PrintContext& context) const = 0;

    // The text laid out in `rect`: wrapped, or cut or sized to one line, then aligned. A
    // stretching element's rectangle grows to hold all its lines.
    bool place(const QRectF& rect, const PrintContext& context, PlacedItem& item) const override;

    // Metrics of the element's font at layout resolution, kept while the style stays the same.
    const FontMeasure& measure() const;

private:
    TextStyle style_;
    bool wordWrap_ = false;
    bool stretch_ = false;
    bool autoSize_ = false;
    mutable std::unique_ptr<FontMeasure> measure_;
};

} // namespace report
