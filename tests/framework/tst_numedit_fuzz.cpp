// TNumEdit under random key sequences (typing, editing keys, F-keys, pastes of long and of
// broken texts): nothing crashes or leaks, no error escapes, the value the field reports is a
// number, and a field with a range that let the focus go holds a value within it.
#include <cmath>

#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

#include "framework/NumEdit.h"
#include "platform/errors.h"
#include "platform/format_settings.h"
#include "platform/ui/module_application.h"
#include "support/key_fuzzer.h"

class TestNumEditFuzz : public QObject {
    Q_OBJECT

private slots:
    void randomKeys()
    {
        platform::FormatSettings& settings = platform::FormatSettings::instance();
        const platform::FormatSettings saved = settings;
        settings.decimalSeparator = QLatin1Char(',');
        settings.thousandSeparator = QLatin1Char('.');
        ui::ModuleApplication application;
        QStringList errors;
        application.setExceptionHandler([&](const std::exception& e) { errors << QString::fromUtf8(e.what()); });

        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* ranged = new TNumEdit(&window);
        ranged->setObjectName(QStringLiteral("edtRanged"));
        ranged->setMinValue(-1000);
        ranged->setMaxValue(1000);
        ranged->setBeeper([] {});
        auto* free = new TNumEdit(&window);
        free->setObjectName(QStringLiteral("edtFree"));
        free->setBeeper([] {});
        auto* other = new QLineEdit(&window);
        for (QWidget* w : {static_cast<QWidget*>(ranged), static_cast<QWidget*>(free), static_cast<QWidget*>(other)})
            layout->addWidget(w);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));

        KeyFuzzer fuzzer;
        const int sequences = KeyFuzzer::sequences(300);
        for (int i = 0; i < sequences; ++i) {
            TNumEdit* field = i % 2 ? free : ranged;
            field->setDecimals(i % 3 == 0 ? 0 : i % 4);
            field->setFocus(Qt::TabFocusReason);
            fuzzer.sendSequence(field);
            other->setFocus(Qt::TabFocusReason); // leaving runs the range check
            for (TNumEdit* f : {ranged, free})
                QVERIFY2(std::isfinite(f->Value()),
                         qPrintable(QStringLiteral("sequence %1: %2").arg(i).arg(f->text())));
            if (!ranged->hasFocus())
                QVERIFY2(ranged->Value() >= -1000 && ranged->Value() <= 1000,
                         qPrintable(QStringLiteral("sequence %1 left %2").arg(i).arg(ranged->text())));
            if (ranged->hasFocus()) // refused: start again from a value in range
                ranged->setText(QStringLiteral("0"));
        }
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
        settings = saved;
    }
};

QTEST_MAIN(TestNumEditFuzz)
#include "tst_numedit_fuzz.moc"
