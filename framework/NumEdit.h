#pragma once
// TNumEdit: the single-line edit in which the module's windows take numbers. It refuses keys
// that cannot be part of a number, keeps at most `Decimals` decimals while the user types,
// toggles the sign with the minus key and, while it does not have the focus, paints its value
// itself: grouped by thousands and aligned right, left or centred. Leaving it can check the
// value against a range. It holds no number of its own: the value is read from the text.
//
// The separators are those of platform::FormatSettings::instance(). Everything else is QLineEdit's.
#include <functional>

#include <QLineEdit>

class TNumEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(Qt::Alignment Alignment READ Alignment WRITE setAlignment)
    Q_PROPERTY(int Decimals READ Decimals WRITE setDecimals)
    Q_PROPERTY(double MaxValue READ MaxValue WRITE setMaxValue)
    Q_PROPERTY(double MinValue READ MinValue WRITE setMinValue)
    Q_PROPERTY(bool ShowSeparator READ ShowSeparator WRITE setShowSeparator)
    Q_PROPERTY(double Value READ Value WRITE setValue)

public:
    // Event handlers, called with the control as sender. They run through ui::dispatch, so an
    // exception ends the handler (and what the control was doing) but never reaches Qt.
    using TNotifyEvent = std::function<void(TNumEdit* sender)>;
    // May change the typed character or cancel it (set it to a null QChar).
    using TKeyPressEvent = std::function<void(TNumEdit* sender, QChar& key)>;

    TNotifyEvent OnEnter;      // the focus came in (after the text became the edit form)
    TNotifyEvent OnExit;       // the focus left and the range check passed
    TNotifyEvent OnChange;     // the text changed, by typing or by the program
    TNotifyEvent OnOutOfRange; // the range check failed (without it, the control beeps)
    TKeyPressEvent OnKeyPress; // a character was typed, before the control filters it

    explicit TNumEdit(QWidget* parent = nullptr);
    ~TNumEdit() override;

    // The text's number (0 when the text is the control's own name).
    double Value() const;
    // Writes the edit form of the value, selects all when focused, repaints.
    void setValue(double value);

    int Decimals() const { return decimals_; }
    // 0 to 255. Rewrites the text as the edit form of its value with the new number of decimals.
    void setDecimals(int decimals);

    // Where the unfocused text is painted: Qt::AlignLeft, Qt::AlignRight or Qt::AlignHCenter.
    // The edit itself follows the same alignment; its text stands at the top of the field.
    Qt::Alignment Alignment() const { return alignment() & Qt::AlignHorizontal_Mask; }
    void setAlignment(Qt::Alignment alignment);

    bool ShowSeparator() const { return showSeparator_; }
    void setShowSeparator(bool show);

    // Both 0: no range. Otherwise the value must lie within [MinValue, MaxValue] on leaving.
    double MinValue() const { return minValue_; }
    void setMinValue(double value) { minValue_ = value; }
    double MaxValue() const { return maxValue_; }
    void setMaxValue(double value) { maxValue_ = value; }

    // A number text to its value: the digits and the first decimal separator count, every
    // other character is dropped; a "-" as the first character makes a non-zero value negative.
    static long double TextToValue(const QString& text);

    // The edit form of the current value: fixed point, `Decimals` places, no grouping.
    QString EditText() const;
    // What the control paints while unfocused: the edit form grouped by thousands when
    // `ShowSeparator` is on.
    QString DisplayText() const;

    // Test seam: what sounds when a key or a range check is refused (QApplication::beep).
    void setBeeper(std::function<void()> beeper);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    long double currentValue() const;
    QChar decimalSeparator() const;
    int caret() const;
    bool allSelected() const;
    void beep();
    bool run(const TNotifyEvent& handler);

    // The steps a typed character goes through, in this order; each may empty the key.
    void FilterKey(QChar& key);
    void ToggleSign(QChar& key);
    void PlaceDecimalSeparator(QChar& key);
    void LimitDecimals(QChar& key);
    void typeKey(QKeyEvent* event, QChar typed, QChar key);

    // Runs on leaving: false when the value is out of range (the focus is then kept).
    bool CheckRange();
    // The text margins (MX, MY) of the unfocused painting.
    QPoint TextMargins() const;

    int decimals_ = 2;
    double maxValue_ = 0;
    double minValue_ = 0;
    bool showSeparator_ = true;
    std::function<void()> beeper_;

    bool entered_ = false;        // the control is the one its window entered last
    bool refocusing_ = false;     // a failed range check is putting the focus back
    bool focusedByClick_ = false; // the last focus entry came from a mouse press
};
