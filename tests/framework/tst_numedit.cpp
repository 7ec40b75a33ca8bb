// TNumEdit with real key and mouse events on a shown window, with the separators of the module's
// users (comma decimal, point thousands): reading text, the edit and display forms, the key
// filter, focus entry and exit with the range check, the click that selects all, and what the
// control paints while it does not have the focus.
#include <memory>
#include <vector>

#include <QLineEdit>
#include <QPaintEngine>
#include <QVBoxLayout>
#include <QtTest>

#include "framework/NumEdit.h"
#include "platform/errors.h"
#include "platform/format_settings.h"
#include "platform/ui/module_application.h"

namespace {

// A paint device that records the texts drawn on it, where and in which colour.
class TextRecorder : public QPaintDevice {
public:
    struct Text {
        QPointF origin; // baseline start, in the device's coordinates
        QString text;
        QColor colour;
    };

    // The engine is handed a reference to this device before texts_ exists, which holds because
    // its constructor stores the reference and does nothing else with it.
    explicit TextRecorder(QSize size) : size_(size), engine_(*this) {}
    QPaintEngine* paintEngine() const override { return &engine_; }
    const std::vector<Text>& texts() const { return texts_; }

protected:
    // Describes a 96 dpi surface of the given size. The millimetres come from 25.4 mm for 96
    // pixels, kept in integers as 254 / 960: a width of 240 gives 240 * 254 / 960 = 63, the
    // fraction cut off.
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return size_.width();
        case PdmHeight: return size_.height();
        case PdmWidthMM: return size_.width() * 254 / 960;
        case PdmHeightMM: return size_.height() * 254 / 960;
        case PdmNumColors: return INT_MAX;
        case PdmDepth: return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDevicePixelRatio: return 1;
        // This metric wants the ratio as a fixed-point number, so a ratio of 1 is the scale factor
        // itself and not 1.
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        }
        return 0;
    }

private:
    class Engine : public QPaintEngine {
    public:
        // Claiming AllFeatures keeps QPainter from emulating what an engine lacks, so text arrives
        // as text items and transforms arrive as state.
        explicit Engine(TextRecorder& device) : QPaintEngine(AllFeatures), device_(device) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        Type type() const override { return User; }
        // The painter reports changes by dirty flags, so the last transform and pen are kept here
        // for the text calls that follow. Reading them without the flag could pick up values that
        // were not set for this update.
        void updateState(const QPaintEngineState& state) override
        {
            if (state.state() & DirtyTransform)
                transform_ = state.transform();
            if (state.state() & DirtyPen)
                pen_ = state.pen();
        }
        // The position comes in the painter's logical coordinates. Mapping it through the current
        // transform gives device pixels, which is what the paint test compares with the field's
        // width and height.
        void drawTextItem(const QPointF& p, const QTextItem& item) override
        {
            device_.texts_.push_back({transform_.map(p), item.text(), pen_.color()});
        }
        // Pixmaps, images and shapes are swallowed from here on, so backgrounds and frames leave
        // no trace and the size of texts_ is the number of text items drawn.
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
        void drawPath(const QPainterPath&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawRects(const QRectF*, int) override {}
        void drawLines(const QLineF*, int) override {}
        void drawEllipse(const QRectF&) override {}
        void drawPoints(const QPointF*, int) override {}

    private:
        TextRecorder& device_;
        QTransform transform_;
        QPen pen_;
    };

    QSize size_;
    // Mutable because paintEngine() is const yet must give out a non-const engine.
    mutable Engine engine_;
    std::vector<Text> texts_;
};

// Types a string of keys: "\b" is backspace, "\x03" Ctrl+C, "\r" Enter, "\n" the keypad's Enter,
// anything else the character.
void type(QWidget* widget, const QString& keys)
{
    // Each character becomes a press and a release sent straight to the widget. Characters beyond
    // the four special ones go through toLatin1, so a key string has to stay within Latin-1.
    for (const QChar c : keys) {
        if (c == u'\b')
            QTest::keyClick(widget, Qt::Key_Backspace);
        else if (c == u'\r')
            QTest::keyClick(widget, Qt::Key_Return);
        else if (c == u'\n')
            QTest::keyClick(widget, Qt::Key_Enter, Qt::KeypadModifier);
        else if (c == u'\x03')
            QTest::keyClick(widget, Qt::Key_C, Qt::ControlModifier);
        else
            QTest::keyClick(widget, c.toLatin1());
    }
}

} // namespace

// Holds two kinds of state. The format settings and the application last for the whole run, while
// the window, its fields and the counters are renewed by init(), which Qt Test calls before each
// test function and each data row.
class TestNumEdit : public QObject {
    Q_OBJECT
    platform::FormatSettings savedSettings_;
    std::unique_ptr<ui::ModuleApplication> application_;
    QStringList errors_; // what reached the module's exception handler

    // Owns the three fields below through Qt's parent relation. Their raw pointers are valid from
    // init() until cleanup() resets the window.
    std::unique_ptr<QWidget> window_;
    TNumEdit* a_ = nullptr;
    TNumEdit* b_ = nullptr;
    QLineEdit* other_ = nullptr;
    // Shared by both numeric fields, so a count of 0 means that neither of them beeped.
    int beeps_ = 0;

    // Moves the focus as the Tab key would and processes events until it has arrived. The window
    // must already be active, which init() waits for.
    void focus(QWidget* w)
    {
        w->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(w->hasFocus());
    }

private slots:
    void initTestCase()
    {
        // The settings are one shared instance, so a copy is taken before the separators change
        // and is put back in cleanupTestCase(). The expected texts of the field tests rest on
        // these two separators.
        savedSettings_ = platform::FormatSettings::instance();
        platform::FormatSettings::instance().decimalSeparator = QLatin1Char(',');
        platform::FormatSettings::instance().thousandSeparator = QLatin1Char('.');
        application_ = std::make_unique<ui::ModuleApplication>();
        // Errors thrown in a field's handlers end up here as messages, which lets
        // handlerErrorsStayInside() compare them in order.
        application_->setExceptionHandler([this](const std::exception& e) { errors_ << platform::errorMessage(e); });
    }

    void cleanupTestCase()
    {
        application_.reset();
        platform::FormatSettings::instance() = savedSettings_;
    }

    void init()
    {
        window_ = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window_.get());
        // The creation order a_, b_, other_ is also the tab order. The range tests rely on it when
        // they press Tab in a_ and expect b_ to get the focus.
        a_ = new TNumEdit(window_.get());
        a_->setObjectName(QStringLiteral("edtA"));
        b_ = new TNumEdit(window_.get());
        b_->setObjectName(QStringLiteral("edtB"));
        other_ = new QLineEdit(window_.get());
        for (QWidget* w : {static_cast<QWidget*>(a_), static_cast<QWidget*>(b_), static_cast<QWidget*>(other_)})
            layout->addWidget(w);
        beeps_ = 0;
        // Replaces the audible beep by a counter, so a refused key or value can be asserted.
        a_->setBeeper([this] { ++beeps_; });
        b_->setBeeper([this] { ++beeps_; });
        errors_.clear();
        window_->resize(240, 120);
        window_->show();
        window_->activateWindow();
        // Focus events reach a field only in an active window, so no test may start before this.
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    }

    void cleanup() { window_.reset(); }

    // The rules behind the rows: points and letters are skipped, the first comma is the decimal
    // separator and later ones are dropped, and a minus counts only as the very first character.
    // Text without digits reads as 0.
    void textToValue_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("empty") << QString() << 0.0;
        QTest::newRow("minus only") << QStringLiteral("-") << 0.0;
        QTest::newRow("letters") << QStringLiteral("abc") << 0.0;
        QTest::newRow("grouped") << QStringLiteral("1.234,56") << 1234.56;
        // The digits after the dropped comma still count as decimals: "1,2,3" reads as 1,23.
        QTest::newRow("second separator dropped") << QStringLiteral("1,2,3") << 1.23;
        QTest::newRow("letter inside") << QStringLiteral("12a3") << 123.0;
        QTest::newRow("trailing minus") << QStringLiteral("5-") << 5.0;
        QTest::newRow("double minus") << QStringLiteral("--5") << -5.0;
        QTest::newRow("negative decimal") << QStringLiteral("-0,25") << -0.25;
        QTest::newRow("leading separator") << QStringLiteral(",5") << 0.5;
        // The space takes the first place, so the minus behind it is skipped like a letter and the
        // value is positive.
        QTest::newRow("minus not first") << QStringLiteral(" -5") << 5.0;
    }

    void textToValue()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        // The static conversion and the field's own Value() must agree on the same text. The cast
        // makes both sides of the comparison a double.
        QCOMPARE(double(TNumEdit::TextToValue(text)), value);
        a_->setText(text);
        QCOMPARE(a_->Value(), value);
    }

    void editAndDisplayForms_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("display");
        QTest::newRow("two decimals") << 1234.5 << 2 << QStringLiteral("1234,50") << QStringLiteral("1.234,50");
        QTest::newRow("no decimals") << 1234.0 << 0 << QStringLiteral("1234") << QStringLiteral("1.234");
        QTest::newRow("negative") << -1234567.891 << 2 << QStringLiteral("-1234567,89")
                                  << QStringLiteral("-1.234.567,89");
        // 0.125 is exact in binary, so this is a true tie. Rounding half to even would give 0,12
        // here, and -2 in the next row.
        QTest::newRow("half away from zero") << 0.125 << 2 << QStringLiteral("0,13") << QStringLiteral("0,13");
        QTest::newRow("negative half") << -2.5 << 0 << QStringLiteral("-3") << QStringLiteral("-3");
        // Rounding has to come before grouping: 999999.999 becomes 1000000,00, which needs one
        // group more than the digits before rounding.
        QTest::newRow("carry into a new group")
            << 999999.999 << 2 << QStringLiteral("1000000,00") << QStringLiteral("1.000.000,00");
        QTest::newRow("zero") << 0.0 << 2 << QStringLiteral("0,00") << QStringLiteral("0,00");
        QTest::newRow("small") << 0.004 << 3 << QStringLiteral("0,004") << QStringLiteral("0,004");
    }

    void editAndDisplayForms()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(QString, edit);
        QFETCH(QString, display);
        focus(other_);
        // Decimals come first because setDecimals rewrites the text at its new precision. The
        // value set afterwards is then formatted once, from the full double.
        b_->setDecimals(decimals);
        b_->setValue(value);
        QCOMPARE(b_->text(), edit);
        QCOMPARE(b_->DisplayText(), display);
        // Without the thousands separator the display form falls back to the edit form.
        b_->setShowSeparator(false);
        QCOMPARE(b_->DisplayText(), edit);
    }

    // Changing the decimals reads the text and writes it again rounded, so 3,75 becomes 4. A new
    // field stays empty until then, and its empty text reads as 0 and is written as "0".
    void decimalsRewriteText()
    {
        b_->setText(QStringLiteral("3,75"));
        b_->setDecimals(0);
        QCOMPARE(b_->text(), QStringLiteral("4"));
        TNumEdit fresh;
        QCOMPARE(fresh.text(), QString());
        fresh.setDecimals(0);
        QCOMPARE(fresh.text(), QStringLiteral("0"));
    }

    // Keys are applied one after another from the given caret, and beeps counts the refused ones.
    // The caret column matters as much as the text, since several keys rewrite the text around it.
    void typing_data()
    {
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret"); // -1: the whole text selected
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("expectedCaret");
        QTest::addColumn<int>("beeps");
        const auto row = [](const char* name, int decimals, const char* text, int caret, const char* keys,
                            const char* expected, int expectedCaret, int beeps) {
            QTest::newRow(name) << decimals << QString::fromUtf8(text) << caret << QString::fromUtf8(keys)
                                << QString::fromUtf8(expected) << expectedCaret << beeps;
        };
        row("digits", 2, "", 0, "1203", "1203", 4, 0);
        row("point types the comma", 2, "12", 2, ".5", "12,5", 4, 0);
        // With 0 decimals neither the comma nor the point that stands for it has a meaning, so
        // both are refused and two beeps are due.
        row("separator refused without decimals", 0, "12", 2, ",.", "12", 2, 2);
        row("other characters refused", 2, "12", 2, "a +", "12", 2, 3);
        row("Enter refused", 2, "12", 2, "\r", "12", 2, 1);
        row("keypad Enter refused", 0, "12", 1, "\n", "12", 1, 1);
        // The comma goes in after "12" and leaves "345" behind it. Two decimals are allowed, so
        // the 5 is cut and the caret stands after the comma.
        row("separator cuts the excess digits", 2, "12345", 2, ",", "12,34", 3, 0);
        // A second separator is not inserted. The caret moves from 0 to 3, just behind the
        // existing comma, without a beep.
        row("separator jumps past the existing one", 2, "12,34", 0, ".", "12,34", 3, 0);
        row("separator replaces a whole selection", 2, "12,34", -1, ",", ",", 1, 0);
        // With both decimals taken, a digit overwrites the one after the caret: at 4 the 9
        // replaces the 4. At the end, in the next row, there is nothing to overwrite and the key
        // is refused.
        row("full decimals, digit before the end", 2, "12,34", 4, "9", "12,39", 5, 0);
        row("full decimals, digit at the end", 2, "12,34", 5, "9", "12,34", 5, 1);
        row("full decimals, backspace at the end", 2, "12,34", 5, "\b", "12,3", 4, 0);
        // Backspace also arrives with a character, but must not be handled as a digit that
        // overwrites: it removes the 3 before the caret and leaves "12,4".
        row("full decimals, backspace before the end", 2, "12,34", 4, "\b", "12,4", 3, 0);
        // Ctrl+C carries the control character 3. It must pass without a beep and without touching
        // the digit after the caret.
        row("full decimals, copy before the end", 2, "12,34", 4, "\x03", "12,34", 4, 0);
        row("decimals not yet full", 2, "12,3", 4, "4", "12,34", 5, 0);
        row("minus on a positive value", 2, "25", 0, "-", "-25", 1, 0);
        // The caret moves along with the inserted sign: it stood between 2 and 5 at position 1 and
        // stands between them at 2. Removing the sign moves it back by one.
        row("minus keeps the caret's digit", 2, "25", 1, "-", "-25", 2, 0);
        row("minus on a negative value", 2, "-25", 3, "-", "25", 2, 0);
        // Zero has no sign to toggle, so the key changes nothing, yet it is not a refusal and does
        // not beep.
        row("minus on zero", 2, "0", 1, "-", "0", 1, 0);
        row("minus replaces a whole selection", 2, "25", -1, "-", "-", 1, 0);
        // Text in front of the sign would make the minus count for nothing when the value is read,
        // so the digit and the comma are both refused there.
        row("digit refused before the minus", 2, "-25", 0, "7,", "-25", 0, 2);
        // The sign to the right of the caret is removed, so the caret stays at 0 and is not moved
        // back by one.
        row("minus still toggles before the minus", 2, "-25", 0, "-", "25", 0, 0);
        row("digit after the minus", 2, "-25", 1, "7", "-725", 2, 0);
    }

    void typing()
    {
        QFETCH(int, decimals);
        QFETCH(QString, text);
        QFETCH(int, caret);
        QFETCH(QString, keys);
        QFETCH(QString, expected);
        QFETCH(int, expectedCaret);
        QFETCH(int, beeps);
        // Focus, then decimals, then text, then caret. Entering the field rewrites its text and
        // selects it, so a text of "12,3" set earlier would already read "12,30" when the keys
        // arrive.
        focus(a_);
        a_->setDecimals(decimals);
        a_->setText(text);
        if (caret < 0)
            a_->selectAll();
        else
            a_->setCursorPosition(caret);
        type(a_, keys);
        QCOMPARE(a_->text(), expected);
        QCOMPARE(a_->cursorPosition(), expectedCaret);
        QCOMPARE(beeps_, beeps);
    }

    // Navigation keys and Delete must reach the line edit past the character filter. Delete at
    // position 0 takes the 1 from "12,34", and none of the keys beeps.
    void keysThatTypeNothingKeepTheirMeaning()
    {
        focus(a_);
        a_->setText(QStringLiteral("12,34"));
        a_->setCursorPosition(0);
        QTest::keyClick(a_, Qt::Key_End);
        QCOMPARE(a_->cursorPosition(), 5);
        QTest::keyClick(a_, Qt::Key_Home);
        QTest::keyClick(a_, Qt::Key_Delete);
        QCOMPARE(a_->text(), QStringLiteral("2,34"));
        QCOMPARE(beeps_, 0);
    }

    void keyPressHandlerRunsFirst()
    {
        focus(a_);
        a_->setText(QStringLiteral("1"));
        a_->setCursorPosition(1);
        // The handler gets the character by reference before the filter sees it. Turning x into 5
        // makes it acceptable, and a null character drops the 7 silently instead of refusing it.
        a_->OnKeyPress = [](TNumEdit*, QChar& key) {
            if (key == u'x')
                key = u'5';
            else if (key == u'7')
                key = QChar();
        };
        type(a_, QStringLiteral("x7"));
        QCOMPARE(a_->text(), QStringLiteral("15"));
        QCOMPARE(beeps_, 0);
    }

    void entryRewritesAndSelects()
    {
        focus(other_);
        int entries = 0;
        a_->OnEnter = [&](TNumEdit* sender) {
            QCOMPARE(sender, a_);
            ++entries;
        };
        a_->setValue(1234.5);
        QCOMPARE(a_->text(), QStringLiteral("1234,50"));
        // setText leaves the text as given. Entering the field then reads it as 1234.5 and writes
        // the edit form, without the thousands point and with two decimals.
        a_->setText(QStringLiteral("1.234,5")); // unfocused text as last typed or set
        focus(a_);
        QCOMPARE(a_->text(), QStringLiteral("1234,50"));
        QCOMPARE(a_->selectedText(), a_->text());
        QCOMPARE(entries, 1);

        // The window going to the back and coming to the front again is no new entry.
        a_->setText(QStringLiteral("7"));
        QWidget another;
        another.show();
        another.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&another));
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        QTRY_VERIFY(a_->hasFocus());
        // An entry would have turned the text into "7,00", so the bare "7" shows that nothing was
        // rewritten when the window came back.
        QCOMPARE(a_->text(), QStringLiteral("7"));
        QCOMPARE(entries, 1);
    }

    // Both bounds belong to the range. Minimum and maximum both at 0 mean no check, but a single 0
    // is a real bound: with -5 to 0, a 3 is refused.
    void rangeCheck_data()
    {
        QTest::addColumn<double>("minValue");
        QTest::addColumn<double>("maxValue");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("passes");
        QTest::newRow("no range") << 0.0 << 0.0 << QStringLiteral("-99999") << true;
        QTest::newRow("upper bound") << 1.0 << 10.0 << QStringLiteral("10") << true;
        QTest::newRow("above") << 1.0 << 10.0 << QStringLiteral("11") << false;
        QTest::newRow("below") << 1.0 << 10.0 << QStringLiteral("0,5") << false;
        QTest::newRow("upper end 0, above") << -5.0 << 0.0 << QStringLiteral("3") << false;
        QTest::newRow("upper end 0, inside") << -5.0 << 0.0 << QStringLiteral("-5") << true;
    }

    void rangeCheck()
    {
        QFETCH(double, minValue);
        QFETCH(double, maxValue);
        QFETCH(QString, text);
        QFETCH(bool, passes);
        int exits = 0;
        a_->OnExit = [&](TNumEdit*) { ++exits; };
        a_->setMinValue(minValue);
        a_->setMaxValue(maxValue);
        focus(a_);
        a_->setText(text);
        QTest::keyClick(a_, Qt::Key_Tab);
        if (passes) {
            QVERIFY(b_->hasFocus());
            QCOMPARE(exits, 1);
            QCOMPARE(beeps_, 0);
            QCOMPARE(a_->text(), text); // the text is not rewritten on exit
        } else {
            // A refused value keeps the focus in the field, suppresses OnExit, beeps once and
            // selects the text, so that the next key replaces it.
            QVERIFY(a_->hasFocus());
            QCOMPARE(exits, 0);
            QCOMPARE(beeps_, 1);
            QCOMPARE(a_->selectedText(), text);
        }
    }

    // Both fields hold 50 in a range of 1 to 10. If b_ were also checked while the focus returns
    // to a_, two invalid fields could keep taking the focus from each other.
    void outOfRangeHandlerAndTwoFailingFields()
    {
        QList<TNumEdit*> outOfRange;
        int exitsA = 0;
        for (TNumEdit* e : {a_, b_}) {
            e->setMinValue(1);
            e->setMaxValue(10);
            e->setText(QStringLiteral("50"));
            e->OnOutOfRange = [&](TNumEdit* sender) { outOfRange << sender; };
        }
        a_->OnExit = [&](TNumEdit*) { ++exitsA; };
        focus(a_);
        QTest::keyClick(a_, Qt::Key_Tab);
        QVERIFY(a_->hasFocus());
        QCOMPARE(outOfRange, QList<TNumEdit*>{a_}); // the field never entered is not checked
        // An OnOutOfRange handler takes the place of the beep.
        QCOMPARE(beeps_, 0);
        QCOMPARE(exitsA, 0);

        // Clicking the other field does not get past the check either.
        QTest::mouseClick(b_, Qt::LeftButton, {}, b_->rect().center());
        QVERIFY(a_->hasFocus());
        QCOMPARE(outOfRange.size(), 2);

        // The refusal left "50" selected, so this key replaces it by 5, which is in range and lets
        // the focus go on to b_.
        type(a_, QStringLiteral("5"));
        QTest::keyClick(a_, Qt::Key_Tab);
        QVERIFY(b_->hasFocus());
        QCOMPARE(exitsA, 1);
        // Now b_ has really been entered: its text is rewritten to the edit form, and the next Tab
        // does check it.
        QCOMPARE(b_->text(), QStringLiteral("50,00"));
        QTest::keyClick(b_, Qt::Key_Tab);
        QVERIFY(b_->hasFocus());
        QCOMPARE(outOfRange.last(), b_);
    }

    // Handlers run inside Qt's event delivery, which exceptions must not cross. The focus change
    // and the typed text have to stand although the handlers throw.
    void handlerErrorsStayInside()
    {
        a_->OnExit = [](TNumEdit*) { throw platform::Error(QStringLiteral("Código inexistente")); };
        b_->OnEnter = [](TNumEdit*) { throw platform::SilentAbort(); };
        focus(a_);
        QTest::keyClick(a_, Qt::Key_Tab);
        QVERIFY(b_->hasFocus());
        // Both handlers have thrown by now, but SilentAbort leaves no message, so the list holds
        // just the one from OnExit.
        QCOMPARE(errors_, QStringList{QStringLiteral("Código inexistente")});

        b_->OnChange = [](TNumEdit*) { throw platform::Error(QStringLiteral("Mudou")); };
        b_->selectAll();
        type(b_, QStringLiteral("1"));
        QCOMPARE(b_->text(), QStringLiteral("1"));
        QCOMPARE(errors_.size(), 2);
        QCOMPARE(errors_.last(), QStringLiteral("Mudou"));
    }

    void clickIntoFieldSelectsAll()
    {
        focus(other_);
        a_->setValue(25);
        // The click lands near the left edge, where it would normally put the caret. The selection
        // made on entry has to outlast both the press and the release.
        QTest::mouseClick(a_, Qt::LeftButton, {}, QPoint(4, a_->height() / 2));
        QVERIFY(a_->hasFocus());
        QCOMPARE(a_->selectedText(), QStringLiteral("25,00"));
        // A click in the focused field only places the caret.
        QTest::mouseClick(a_, Qt::LeftButton, {}, QPoint(a_->width() - 3, a_->height() / 2));
        QVERIFY(!a_->hasSelectedText());
    }

    void paintsDisplayFormUnfocused_data()
    {
        QTest::addColumn<int>("alignment");
        QTest::newRow("right") << int(Qt::AlignRight);
        QTest::newRow("left") << int(Qt::AlignLeft);
        QTest::newRow("centre") << int(Qt::AlignHCenter);
    }

    void paintsDisplayFormUnfocused()
    {
        QFETCH(int, alignment);
        focus(other_);
        a_->setAlignment(Qt::Alignment(alignment));
        a_->setValue(1234.5);

        TextRecorder unfocused(a_->size());
        a_->render(&unfocused);
        // Exactly one text item means that the display form is painted instead of the raw text and
        // not on top of it.
        QCOMPARE(unfocused.texts().size(), size_t(1));
        const TextRecorder::Text& drawn = unfocused.texts().front();
        QCOMPARE(drawn.text, QStringLiteral("1.234,50"));
        QCOMPARE(drawn.colour, a_->palette().color(QPalette::Active, QPalette::Text));

        // The recorded origin is where the baseline starts, so adding the advance width gives the
        // right edge. The limits below leave a few pixels for frame and margins, since their exact
        // size depends on the style.
        const int width = QFontMetrics(a_->font()).horizontalAdvance(drawn.text);
        const qreal left = drawn.origin.x();
        const qreal right = left + width;
        if (alignment == Qt::AlignRight) {
            QVERIFY2(right <= a_->width() - 3 && right >= a_->width() - 10, qPrintable(QString::number(right)));
        } else if (alignment == Qt::AlignLeft) {
            QVERIFY2(left >= 3 && left <= 10, qPrintable(QString::number(left)));
        } else {
            QVERIFY2(qAbs((left + right) / 2 - a_->width() / 2.0) <= 2, qPrintable(QString::number(left)));
        }
        const QFontMetrics metrics(a_->font());
        // Ascent above and descent below the baseline must both fit into the field, or the digits
        // would be clipped.
        QVERIFY(drawn.origin.y() - metrics.ascent() >= 1);
        QVERIFY(drawn.origin.y() + metrics.descent() <= a_->height());

        // Disabled: the grey text colour of the palette.
        a_->setEnabled(false);
        // A new recorder, because texts_ grows with each rendering and the count of 1 would no
        // longer hold.
        TextRecorder disabled(a_->size());
        a_->render(&disabled);
        QCOMPARE(disabled.texts().size(), size_t(1));
        QCOMPARE(disabled.texts().front().colour, a_->palette().color(QPalette::Disabled, QPalette::Text));
        // A disabled widget cannot take the focus, so this must come before the focus moves to a_.
        a_->setEnabled(true);

        // Focused, the line edit shows the raw text being edited.
        focus(a_);
        const QImage focusedImage = a_->grab().toImage();
        focus(other_);
        QVERIFY(focusedImage != a_->grab().toImage());
    }

    void formatSettingsHelpers()
    {
        platform::FormatSettings s;
        s.decimalSeparator = QLatin1Char(',');
        s.thousandSeparator = QLatin1Char('.');
        QCOMPARE(s.formatNumber(-1234567.5, 1), QStringLiteral("-1.234.567,5"));
        // 1e20 is beyond the range of a 64-bit integer, so the digits cannot come from a
        // conversion to one.
        QCOMPARE(s.formatFixed(1e20, 0), QStringLiteral("100000000000000000000"));
        const QDateTime t(QDate(2026, 3, 7), QTime(9, 5, 0));
        QCOMPARE(s.formatDate(t), QStringLiteral("07/03/2026"));
        QCOMPARE(s.formatDateTime(t), QStringLiteral("07/03/2026 09:05:00"));
        // A time of exactly midnight is left out, and the date stands alone.
        QCOMPARE(s.formatDateTime(QDateTime(QDate(2026, 3, 7), QTime(0, 0))), QStringLiteral("07/03/2026"));
        // In the pattern m is the month after the day, while mm after hh is the minutes: the same
        // letter gives 3 and 05. Quoted text is copied without its quotes.
        QCOMPARE(s.formatDateTime(QStringLiteral("d/m/yy hh:mm 'h'"), t), QStringLiteral("7/3/26 09:05 h"));

        const platform::FormatSettings german =
            platform::FormatSettings::fromLocale(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(german.decimalSeparator, QLatin1Char(','));
        QCOMPARE(german.thousandSeparator, QLatin1Char('.'));
        QCOMPARE(german.dateSeparator, QLatin1Char('.'));
        // Removing the zeros accepts the short date with or without padding: 07.03.26 and 7.3.26
        // both end up as "7.3.26".
        QCOMPARE(german.formatDate(QDate(2026, 3, 7)).remove(QLatin1Char('0')), QStringLiteral("7.3.26"));
        const platform::FormatSettings us =
            platform::FormatSettings::fromLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(us.decimalSeparator, QLatin1Char('.'));
        QCOMPARE(us.thousandSeparator, QLatin1Char(','));
        QCOMPARE(us.formatDate(QDate(2026, 3, 7)), QStringLiteral("3/7/26"));
    }
};

// Creates the QApplication that widgets need and runs the private slots. The class with Q_OBJECT
// is defined in this source file, so the moc output has to be included after it.
QTEST_MAIN(TestNumEdit)
#include "tst_numedit.moc"
