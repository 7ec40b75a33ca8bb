#pragma once
// Random key sequences for an entry field, as an adversarial user types them: printable text
// (accented and other scripts too), control and editing keys, F-keys, and pastes of long texts
// and of texts that came from bytes that are not UTF-8. The sequences follow from the seed.
//
// How many sequences a fuzz test sends: a few hundred in the suite, so that it runs in seconds;
// EST04_FUZZ_SEQUENCES=N asks for a longer run (the test's own arguments belong to Qt Test),
// EST04_FUZZ_SEED=S for another seed (the seed in use is printed).
#include <QRandomGenerator>
#include <QString>

class QWidget;

class KeyFuzzer {
public:
    KeyFuzzer();
    quint64 seed() const { return seed_; }
    // Sequences to run: inSuite unless asked otherwise.
    static int sequences(int inSuite);
    // Sends one sequence of 1 to maxKeys keys, each to the widget that has the focus at that
    // moment (or target when none has it). Stops early when target is no longer visible.
    void sendSequence(QWidget* target, int maxKeys = 24);

private:
    QString randomText(int length);
    quint64 seed_;
    QRandomGenerator random_;
};
