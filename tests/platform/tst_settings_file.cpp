// The module's settings file as an administrator writes it: what is read from it, what a stored
// value changes in it (one line, nothing else), and what is refused with the line named.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/errors.h"
#include "platform/settings_file.h"

namespace {

// Checks SettingsFile against files written byte by byte, both for the values it reads and for the
// exact bytes it leaves after a save. Each case puts its text in a folder of its own, constructs a
// SettingsFile on it, and then either compares values or calls setValue() followed by save() and
// reads the file back raw. A bad line is refused by the constructor, a file that cannot be written
// by save(). A file that cannot be opened reads as "<missing>", so it is never mistaken for an
// empty one.
QByteArray contentsOf(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Truncates, so nothing of an earlier text stays behind. The file is closed when f goes out of
// scope, so the bytes are on hand for the next reader. A failed check returns from here only, and
// the caller goes on with the failure recorded.
void put(const QString& file, const QByteArray& bytes)
{
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Needs EST04_SOURCE_DIR in the environment. Unset, the path starts at /docs, and the check on the
// example's first line fails instead of passing on nothing.
QString shippedExample()
{
    return qEnvironmentVariable("EST04_SOURCE_DIR") + QStringLiteral("/docs/examples/est04.ini");
}

} // namespace

class TestSettingsFile : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    // Counts up across all slots and data rows, as one object runs them all: case-1, case-2 and so
    // on. No case sees another's file.
    int case_ = 0;

    QString freshFile(const QByteArray& text)
    {
        const QString file = dir_.filePath(QStringLiteral("case-%1/est04.ini").arg(++case_));
        // QFile does not create folders, so the case's folder has to exist before put().
        QDir().mkpath(QFileInfo(file).absolutePath());
        put(file, text);
        return file;
    }

private slots:
    // What each kind of line gives: server and rolePassword of [connection] as read, or the
    // refusal naming the file and the line.
    void reads_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("password");
        // Lines count from 1, with blank and comment lines included.
        QTest::addColumn<int>("badLine"); // 0: read

        QTest::newRow("plain") << QByteArray("[connection]\nserver=/d/erp.db\nrolePassword=abc\n")
                               << QStringLiteral("/d/erp.db") << QStringLiteral("abc") << 0;
        QTest::newRow("comments with # and ;, blank lines, spaces around =")
            << QByteArray("# top\n\n[connection]\n  ; a note\n# server=/old.db\nserver = /d/erp.db \n\n")
            << QStringLiteral("/d/erp.db") << QString() << 0;
        QTest::newRow("commented key stays a comment")
            << QByteArray("[connection]\n#rolePassword=\n#server=postgresql://korvo@h/db\n") << QString() << QString()
            << 0;
        // The same key stands in two groups; only the one under [connection] may answer.
        QTest::newRow("unknown keys and groups kept aside")
            << QByteArray("[other]\nserver=/not/this.db\n[connection]\ncolour=blue\nserver=/d/erp.db\n")
            << QStringLiteral("/d/erp.db") << QString() << 0;
        // Without the C++ escapes the line is server=" /d/a \"b\".db ". The outer quotes go, the
        // inner ones lose their backslash, and the spaces at both ends stay.
        QTest::newRow("quoted value keeps its spaces and quotes")
            << QByteArray("[connection]\nserver=\" /d/a \\\"b\\\".db \"\n") << QStringLiteral(" /d/a \"b\".db ")
            << QString() << 0;
        // Only the first = splits key from value, and a ; inside a value starts no comment.
        QTest::newRow("value with = , and ;")
            << QByteArray("[connection]\nserver=postgresql://korvo@h/db?sslmode=require,x;y\n")
            << QStringLiteral("postgresql://korvo@h/db?sslmode=require,x;y") << QString() << 0;
        QTest::newRow("last of a key given twice")
            << QByteArray("[connection]\nserver=/a.db\nserver=/b.db\n") << QStringLiteral("/b.db") << QString() << 0;
        QTest::newRow("CR LF line ends") << QByteArray("[connection]\r\nserver=/d/erp.db\r\nrolePassword=x\r\n")
                                         << QStringLiteral("/d/erp.db") << QStringLiteral("x") << 0;
        QTest::newRow("no line break at the end")
            << QByteArray("[connection]\nrolePassword=x") << QString() << QStringLiteral("x") << 0;
        QTest::newRow("empty file") << QByteArray() << QString() << QString() << 0;
        QTest::newRow("a group left open")
            << QByteArray("[connection]\nserver=/a.db\n[broken\n") << QString() << QString() << 3;
        QTest::newRow("a line without =")
            << QByteArray("[connection]\n\nserver /a.db\n") << QString() << QString() << 3;
        QTest::newRow("a name missing") << QByteArray("[connection]\n=x\n") << QString() << QString() << 2;
        QTest::newRow("a quote left open")
            << QByteArray("[connection]\nserver=\"/a.db\n") << QString() << QString() << 2;
    }
    void reads()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, server);
        QFETCH(QString, password);
        QFETCH(int, badLine);
        const QString file = freshFile(text);
        if (badLine) {
            try {
                // Reading happens in the constructor, so the refusal must come from here, before
                // any value is asked for.
                platform::SettingsFile settings(file);
                QFAIL("the bad line was read");
            } catch (const platform::Error& e) {
                QVERIFY2(e.message().contains(file), qPrintable(e.message()));
                QVERIFY2(e.message().contains(QStringLiteral("line %1").arg(badLine)), qPrintable(e.message()));
            }
            return;
        }
        const platform::SettingsFile settings(file);
        QCOMPARE(settings.value(QStringLiteral("connection"), QStringLiteral("server")), server);
        QCOMPARE(settings.value(QStringLiteral("connection"), QStringLiteral("rolePassword")), password);
    }

    // Storing a value changes its line or adds one in its group; every other line, comments
    // included, stays byte for byte.
    void storesOneLine_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        // Empty text stands for no file at all: the test removes the file before it opens the
        // settings.
        QTest::newRow("no file") << QByteArray() << QByteArray("[connection]\nrolePassword=N3w\n");
        // A new group goes at the end, set apart by one blank line.
        QTest::newRow("group missing") << QByteArray("# mine\n[other]\nk=v\n")
                                       << QByteArray("# mine\n[other]\nk=v\n\n[connection]\nrolePassword=N3w\n");
        // The new line follows the group's last written line, ahead of the blank line that
        // separates the groups.
        QTest::newRow("added at the end of its group, before the next")
            << QByteArray("[connection]\n# the file\nserver=/a.db\n\n[other]\nk=v\n")
            << QByteArray("[connection]\n# the file\nserver=/a.db\nrolePassword=N3w\n\n[other]\nk=v\n");
        // The whole old line goes, since the text after ; was part of the value.
        QTest::newRow("replaced where it was")
            << QByteArray("[connection]\nrolePassword=old ; kept?\nserver=/a.db\n# end\n")
            << QByteArray("[connection]\nrolePassword=N3w\nserver=/a.db\n# end\n");
        QTest::newRow("a commented one left as it is")
            << QByteArray("[connection]\n#rolePassword=\n#timeout=60\n")
            << QByteArray("[connection]\n#rolePassword=\n#timeout=60\nrolePassword=N3w\n");
    }
    void storesOneLine()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QString file = freshFile(before);
        // Only the file is removed; its folder stays, so save() has somewhere to create it.
        if (before.isEmpty())
            QFile::remove(file);
        platform::SettingsFile settings(file);
        settings.setValue(QStringLiteral("connection"), QStringLiteral("rolePassword"), QStringLiteral("N3w"));
        settings.save(true);
        QCOMPARE(contentsOf(file), after);
        // The file holds a password, so neither the group nor others may have the read bit.
        QCOMPARE(QFile::permissions(file) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
        // Read through a second object, so the value comes from the disk and not from the memory
        // of the one that stored it.
        QCOMPARE(platform::SettingsFile(file).value(QStringLiteral("connection"), QStringLiteral("rolePassword")),
                 QStringLiteral("N3w"));
    }

    // The example the package ships reads as its comments say, and a stored password leaves
    // every one of its lines.
    void shippedExample()
    {
        // The :: picks the free function; inside the class the plain name means this slot.
        const QByteArray example = contentsOf(::shippedExample());
        QVERIFY(example.startsWith("# ~/.config/korvo/est04.ini"));
        const QString file = freshFile(example);
        platform::SettingsFile settings(file);
        QCOMPARE(settings.value(QStringLiteral("connection"), QStringLiteral("server")),
                 QStringLiteral("/home/operador/.local/share/est04/demo.db"));
        QCOMPARE(settings.value(QStringLiteral("connection"), QStringLiteral("user")), QStringLiteral("korvo"));
        // An absent key reads as an empty value, so value() could not show that these are not set;
        // contains() can.
        QVERIFY(!settings.contains(QStringLiteral("connection"), QStringLiteral("rolePassword")));
        QVERIFY(!settings.contains(QStringLiteral("connection"), QStringLiteral("timeout")));
        settings.setValue(QStringLiteral("connection"), QStringLiteral("rolePassword"), QStringLiteral("N3w"));
        settings.save(true);
        // Holds only while [connection] is the example's last group and its last line ends in a
        // line break with no blank line after it.
        QCOMPARE(contentsOf(file), example + "rolePassword=N3w\n");
    }

    // A file that cannot be written is left as it was, and the message says why.
    void readOnlyFileLeftAsItWas()
    {
        const QByteArray text("[connection]\nserver=/a.db\n");
        const QString file = freshFile(text);
        QVERIFY(QFile::setPermissions(file, QFile::ReadOwner));
        platform::SettingsFile settings(file);
        settings.setValue(QStringLiteral("connection"), QStringLiteral("rolePassword"), QStringLiteral("N3w"));
        // The refusal belongs to save(): the constructor and setValue() above must both succeed on
        // a file that is only readable.
        QVERIFY_THROWS_EXCEPTION(platform::Error, settings.save(true));
        QCOMPARE(contentsOf(file), text);
    }
};

QTEST_GUILESS_MAIN(TestSettingsFile)
#include "tst_settings_file.moc"
