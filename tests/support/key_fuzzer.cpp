/*
 * Feeds a widget pseudo-random input drawn from one generator. The constructor fixes and prints
 * the seed; sendSequence then draws the sequence length, the kind of each key and its content,
 * with randomText drawing from the same stream. One extra or missing draw therefore shifts
 * everything after it for a given seed.
 */
#include "support/key_fuzzer.h"

#include <QApplication>
#include <QClipboard>
#include <QPointer>
#include <QWidget>
#include <QtTest>

// seed_ is declared before random_, so it is ready when random_ takes it; a variable that holds no
// number gives seed 0.
KeyFuzzer::KeyFuzzer()
    : seed_(qEnvironmentVariableIsSet("EST04_FUZZ_SEED") ? qgetenv("EST04_FUZZ_SEED").toULongLong()
                                                         : QRandomGenerator::system()->generate64()),
      random_(seed_)
{
    qInfo("key fuzzer seed %llu (EST04_FUZZ_SEED repeats it)", static_cast<unsigned long long>(seed_));
}

int KeyFuzzer::sequences(int inSuite)
{
    // Unset, unreadable, zero and negative values fall back to inSuite.
    if (const int n = qEnvironmentVariableIntValue("EST04_FUZZ_SEQUENCES"); n > 0)
        return n;
    return inSuite;
}

QString KeyFuzzer::randomText(int length)
{
    static const char16_t extra[] = {u'á', u'ç', u'ã', u'É', u'ß', u'€', u'中', u'\u200b', u'\u202e', u'٣', u'５'};
    QString text;
    for (int i = 0; i < length; ++i) {
        // Of ten values, 0 to 5 give printable ASCII (0x20 to 0x7e), 6 and 7 a digit, 8 and 9 one
        // of extra.
        const int kind = int(random_.bounded(10));
        if (kind < 6)
            text.append(QChar(char16_t(0x20 + random_.bounded(0x5f))));
        else if (kind < 8)
            text.append(QChar(char16_t(u'0' + random_.bounded(10))));
        else
            text.append(QChar(extra[random_.bounded(int(std::size(extra)))]));
    }
    return text;
}

void KeyFuzzer::sendSequence(QWidget* target, int maxKeys)
{
    static const Qt::Key controls[] = {Qt::Key_Backspace, Qt::Key_Delete,  Qt::Key_Left,   Qt::Key_Right,
                                       Qt::Key_Home,      Qt::Key_End,     Qt::Key_Up,     Qt::Key_Down,
                                       Qt::Key_Minus,     Qt::Key_Comma,   Qt::Key_Period, Qt::Key_Insert,
                                       Qt::Key_PageUp,    Qt::Key_PageDown};
    static const Qt::Key withControl[] = {Qt::Key_A, Qt::Key_C, Qt::Key_V, Qt::Key_X, Qt::Key_Z, Qt::Key_Y};
    const QPointer<QWidget> guard(target);
    const int keys = 1 + int(random_.bounded(maxKeys));
    // A key may close or even delete target; guard turns null then, so it is tested before each
    // key.
    for (int k = 0; k < keys && guard && guard->isVisible(); ++k) {
        QWidget* to = QApplication::focusWidget() ? QApplication::focusWidget() : target;
        const int kind = int(random_.bounded(100));
        // The limits are cumulative: 55 % text, 20 % editing keys, 10 % Ctrl shortcuts, 5 %
        // F-keys, 5 % pastes, 5 % keys that may leave the field.
        if (kind < 55) {
            const QString c = randomText(1);
            QTest::sendKeyEvent(QTest::KeyAction::Click, to, Qt::Key_unknown, c, Qt::NoModifier);
        } else if (kind < 75) {
            QTest::keyClick(to, controls[random_.bounded(int(std::size(controls)))],
                            random_.bounded(4) == 0 ? Qt::ShiftModifier : Qt::NoModifier);
        } else if (kind < 85) {
            QTest::keyClick(to, withControl[random_.bounded(int(std::size(withControl)))], Qt::ControlModifier);
        } else if (kind < 90) {
            QTest::keyClick(to, Qt::Key(Qt::Key_F1 + int(random_.bounded(12))));
        } else if (kind < 95) {
            // Paste: a long text, or one decoded from bytes that are not UTF-8.
            QString text;
            if (random_.bounded(2) == 0) {
                text = randomText(int(random_.bounded(5000)));
            } else {
                QByteArray bytes(int(random_.bounded(300)), Qt::Uninitialized);
                for (char& b : bytes)
                    b = char(random_.bounded(256));
                // fromUtf8 replaces invalid bytes, so an unpaired surrogate has to be appended by
                // hand.
                text = QString::fromUtf8(bytes) + QChar(char16_t(0xD800)); // and a lone surrogate
            }
            QApplication::clipboard()->setText(text);
            QTest::keyClick(to, Qt::Key_V, Qt::ControlModifier);
        } else {
            static const Qt::Key leaving[] = {Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Return, Qt::Key_Escape};
            QTest::keyClick(to, leaving[random_.bounded(int(std::size(leaving)))]);
        }
    }
}
