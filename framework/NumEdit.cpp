#include "framework/NumEdit.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string>

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QStyle>
#include <QStyleOptionFrame>

#include "platform/format_settings.h"
#include "platform/ui/module_application.h"

namespace {

// The control characters the key filter lets through, as the edit window receives them.
constexpr char16_t kCopy = 3;
constexpr char16_t kBackspace = 8;
constexpr char16_t kPaste = 22;
constexpr char16_t kCut = 24;
// The character Enter types: not one the filter lets through.
constexpr char16_t kEnter = 13;

// QLineEdit keeps this many pixels between its text and the left edge of its contents.
constexpr int kEditLeftMargin = 2;

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The character a key types, as the key filter sees it: the clipboard keys, backspace and Enter
// as their control characters, a printable character as itself. Keys that type nothing (movement,
// Delete, Escape, Ctrl shortcuts such as undo) give a null character and keep QLineEdit's
// handling. A key that types several characters at once gives a character the filter refuses.
// A window whose Enter moves to the next field takes the key before the control sees it.
QChar typedCharacter(const QKeyEvent& event)
{
    if (event.matches(QKeySequence::Copy))
        return QChar(kCopy);
    if (event.matches(QKeySequence::Paste))
        return QChar(kPaste);
    if (event.matches(QKeySequence::Cut))
        return QChar(kCut);
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    // Ctrl+Alt is AltGr on Windows keyboards, which types characters.
    const bool command = (modifiers & (Qt::ControlModifier | Qt::MetaModifier)) && !(modifiers & Qt::AltModifier);
    if (event.key() == Qt::Key_Backspace)
        return command ? QChar() : QChar(kBackspace);
    if (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter)
        return command || (modifiers & Qt::AltModifier) ? QChar() : QChar(kEnter);
    const QString text = event.text();
    if (command || text.isEmpty() || !text.at(0).isPrint())
        return QChar();
    return text.size() == 1 ? text.at(0) : QChar(QChar::ReplacementCharacter);
}

} // namespace

TNumEdit::TNumEdit(QWidget* parent) : QLineEdit(parent)
{
    // Top-aligned like the unfocused painting, so the text does not jump when the focus comes in.
    QLineEdit::setAlignment(Qt::AlignRight | Qt::AlignTop);
    // Every typed character has to pass the key filter; input-method commits would bypass it.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    connect(this, &QLineEdit::textChanged, this, [this] { run(OnChange); });
}

TNumEdit::~TNumEdit() = default;

double TNumEdit::Value() const
{
    // Hundreds of digits exceed what a double holds: the value is then the largest one there is,
    // never infinity.
    constexpr long double most = std::numeric_limits<double>::max();
    return static_cast<double>(std::clamp(currentValue(), -most, most));
}

void TNumEdit::setValue(double value)
{
    setText(platform::FormatSettings::instance().formatFixed(value, decimals_));
    if (hasFocus())
        selectAll();
    update();
}

void TNumEdit::setDecimals(int decimals)
{
    const long double value = currentValue();
    decimals_ = std::clamp(decimals, 0, 255);
    setText(platform::FormatSettings::instance().formatFixed(value, decimals_));
    if (hasFocus())
        selectAll();
    update();
}

void TNumEdit::setAlignment(Qt::Alignment alignment)
{
    const Qt::Alignment horizontal = alignment & Qt::AlignHorizontal_Mask;
    if (horizontal == Alignment())
        return;
    QLineEdit::setAlignment(horizontal | Qt::AlignTop);
    if (hasFocus())
        selectAll();
}

void TNumEdit::setShowSeparator(bool show)
{
    if (show == showSeparator_)
        return;
    showSeparator_ = show;
    update();
}

long double TNumEdit::TextToValue(const QString& text)
{
    const QChar separator = platform::FormatSettings::instance().decimalSeparator;
    std::string digits = "0";
    bool separatorSeen = false;
    for (const QChar c : text) {
        if (c == separator) {
            if (!separatorSeen)
                digits += '.';
            separatorSeen = true;
        } else if (isDigit(c)) {
            digits += static_cast<char>(c.unicode());
        }
    }
    long double value = 0;
    const auto parsed = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (parsed.ec == std::errc::result_out_of_range) {
        // Thousands of digits: too large if the integer part is not zero, too small otherwise.
        const bool large = digits.substr(0, digits.find('.')).find_first_not_of('0') != std::string::npos;
        value = large ? std::numeric_limits<long double>::max() : 0;
    }
    if (digits != "0" && text.startsWith(u'-'))
        value = -value;
    return value;
}

QString TNumEdit::EditText() const
{
    return platform::FormatSettings::instance().formatFixed(currentValue(), decimals_);
}

QString TNumEdit::DisplayText() const
{
    const platform::FormatSettings& settings = platform::FormatSettings::instance();
    return showSeparator_ ? settings.formatNumber(currentValue(), decimals_)
                          : settings.formatFixed(currentValue(), decimals_);
}

void TNumEdit::setBeeper(std::function<void()> beeper)
{
    beeper_ = std::move(beeper);
}

// Key filtering ------------------------------------------------------------------------------

void TNumEdit::keyPressEvent(QKeyEvent* event)
{
    const QChar typed = typedCharacter(*event);
    if (typed.isNull() || isReadOnly()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    event->accept();
    QChar key = typed;
    if (OnKeyPress) {
        bool done = false;
        ui::dispatch([&] {
            OnKeyPress(this, key);
            done = true;
        });
        if (!done)
            return;
    }
    if (!key.isNull())
        FilterKey(key);
    if (key == u'-')
        ToggleSign(key);
    if (!key.isNull() && key == decimalSeparator())
        PlaceDecimalSeparator(key);
    if (!key.isNull())
        LimitDecimals(key);
    if (!key.isNull())
        typeKey(event, typed, key);
}

void TNumEdit::FilterKey(QChar& key)
{
    const QChar separator = decimalSeparator();
    if (key == u',' || key == u'.')
        key = separator;
    const char16_t k = key.unicode();
    bool refused = !(k == kCopy || k == kBackspace || k == kPaste || k == kCut || k == u',' || k == u'-' || k == u'.'
                     || isDigit(key));
    // Nothing may be typed in front of the minus sign.
    if (!refused && currentValue() < 0 && cursorPosition() == 0 && !hasSelectedText() && k != u'-')
        refused = true;
    if (!refused && key == separator && decimals_ == 0)
        refused = true;
    if (refused) {
        beep();
        key = QChar();
    }
}

void TNumEdit::ToggleSign(QChar& key)
{
    // With the whole text selected the minus replaces it as typed text.
    if (allSelected())
        return;
    const QString before = text();
    const int position = caret();
    const long double value = currentValue();
    if (value > 0)
        setText(QLatin1Char('-') + before);
    else if (value < 0)
        setText(before.mid(1));
    const int shift = static_cast<int>(text().size() - before.size());
    setCursorPosition(std::clamp(position + shift, 0, static_cast<int>(text().size())));
    key = QChar();
}

void TNumEdit::PlaceDecimalSeparator(QChar& key)
{
    const QString current = text();
    const int separatorAt = static_cast<int>(current.indexOf(decimalSeparator())) + 1; // 1-based, 0: none
    const bool all = allSelected();
    if (separatorAt > 0 && !all) {
        setCursorPosition(separatorAt);
        key = QChar();
        return;
    }
    // No more than `Decimals` digits may follow the new separator.
    const int position = caret();
    if (!all && position + decimals_ < current.size()) {
        setText(current.left(position + decimals_));
        setCursorPosition(position);
    }
}

void TNumEdit::LimitDecimals(QChar& key)
{
    const QString current = text();
    const int length = static_cast<int>(current.size());
    const int separatorAt = static_cast<int>(current.indexOf(decimalSeparator())) + 1;
    const int position = caret();
    if (separatorAt == 0 || position < separatorAt || length - separatorAt < decimals_ || hasSelectedText())
        return;
    const char16_t k = key.unicode();
    if (position < length) {
        // The last decimal makes room for what the key inserts. Backspace, copy and cut insert
        // nothing, so they take nothing away either.
        if (k != kBackspace && k != kCopy && k != kCut) {
            setText(current.left(length - 1));
            setCursorPosition(position);
        }
    } else if (k != kBackspace) {
        beep();
        key = QChar();
    }
}

void TNumEdit::typeKey(QKeyEvent* event, QChar typed, QChar key)
{
    if (key == typed) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    switch (key.unicode()) {
    case kCopy: copy(); return;
    case kPaste: paste(); return;
    case kCut: cut(); return;
    case kBackspace: backspace(); return;
    default: break;
    }
    // Printable characters have the key code of their upper-case form; the filter lets only
    // digits and punctuation through here.
    QKeyEvent replaced(QEvent::KeyPress, key.unicode(), event->modifiers(), QString(key), event->isAutoRepeat());
    QLineEdit::keyPressEvent(&replaced);
}

// Focus, mouse ------------------------------------------------------------------------------

void TNumEdit::focusInEvent(QFocusEvent* event)
{
    // The window coming back to the front, or a popup closing, gives the focus back to the
    // control that had it; that is no new entry.
    const Qt::FocusReason reason = event->reason();
    const bool returning = reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
    if (refocusing_ || (entered_ && returning)) {
        QLineEdit::focusInEvent(event);
        return;
    }
    entered_ = true;
    focusedByClick_ = reason == Qt::MouseFocusReason;
    // The user always edits the clean fixed-point text, never the grouped display.
    setText(EditText());
    QLineEdit::focusInEvent(event);
    if (!run(OnEnter))
        return;
    selectAll();
}

void TNumEdit::focusOutEvent(QFocusEvent* event)
{
    focusedByClick_ = false;
    const Qt::FocusReason reason = event->reason();
    const bool passing = reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
    if (refocusing_ || !entered_ || passing) {
        QLineEdit::focusOutEvent(event);
        return;
    }
    // A field that is being hidden or disabled cannot take the focus back.
    if (isVisible() && isEnabled() && !CheckRange())
        return;
    entered_ = false;
    update();
    QLineEdit::focusOutEvent(event);
    run(OnExit);
}

bool TNumEdit::CheckRange()
{
    if (minValue_ == 0 && maxValue_ == 0)
        return true;
    const long double value = currentValue();
    if (minValue_ <= value && value <= maxValue_)
        return true;
    if (OnOutOfRange)
        run(OnOutOfRange);
    else
        beep();
    selectAll();
    const QScopedValueRollback guard(refocusing_, true);
    setFocus(Qt::OtherFocusReason);
    return false;
}

void TNumEdit::mousePressEvent(QMouseEvent* event)
{
    // Qt gives the focus before it delivers the press: a click that brought the focus in
    // selects the whole text.
    const bool selectAfter = focusedByClick_ && event->button() == Qt::LeftButton;
    focusedByClick_ = false;
    QLineEdit::mousePressEvent(event);
    if (selectAfter)
        selectAll();
}

// Painting ----------------------------------------------------------------------------------

void TNumEdit::paintEvent(QPaintEvent* event)
{
    if (hasFocus()) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);

    const QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this).marginsRemoved(textMargins());
    const QString shown = DisplayText();
    const QFontMetrics metrics(font());
    const int width = metrics.horizontalAdvance(shown);
    const QPoint margins = TextMargins();
    const int right = r.x() + r.width();
    int x = r.x() + margins.x();
    if (Alignment().testFlag(Qt::AlignRight))
        x = right - width - margins.x() - 1;
    else if (Alignment().testFlag(Qt::AlignHCenter))
        x = (r.x() + right - width) / 2;
    const int y = r.y() + margins.y();

    const QPalette::ColorGroup group = !isEnabled()       ? QPalette::Disabled
                                       : isActiveWindow() ? QPalette::Active
                                                          : QPalette::Inactive;
    painter.setClipRect(r);
    painter.fillRect(r, palette().brush(group, backgroundRole()));
    painter.setFont(font());
    painter.setPen(palette().color(group, QPalette::Text));
    painter.drawText(x, y + metrics.ascent(), shown);
}

QPoint TNumEdit::TextMargins() const
{
    const int inset = hasFrame() ? 1 : 0;
    return QPoint(kEditLeftMargin + inset, inset);
}

// Helpers -----------------------------------------------------------------------------------

long double TNumEdit::currentValue() const
{
    const QString current = text();
    return current == objectName() ? 0 : TextToValue(current);
}

QChar TNumEdit::decimalSeparator() const
{
    return platform::FormatSettings::instance().decimalSeparator;
}

int TNumEdit::caret() const
{
    return hasSelectedText() ? selectionStart() : cursorPosition();
}

bool TNumEdit::allSelected() const
{
    return selectedText().size() == text().size();
}

void TNumEdit::beep()
{
    if (beeper_)
        beeper_();
    else
        QApplication::beep();
}

bool TNumEdit::run(const TNotifyEvent& handler)
{
    if (!handler)
        return true;
    bool done = false;
    ui::dispatch([&] {
        handler(this);
        done = true;
    });
    return done;
}
