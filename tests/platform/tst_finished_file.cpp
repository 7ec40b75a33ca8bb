// The writer of finished files on its own: what it leaves when a write fails, when it is dropped
// unfinished, when the target changes while it writes, and when the process is stopped by a signal.
// The rules on targets run as a table on every command that writes a file (tests/tools).
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/errors.h"
#include "platform/file_name.h"
#include "platform/finished_file.h"

namespace {

QByteArray contentsOf(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void put(const QString& file, const QByteArray& bytes)
{
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// The names in a folder, beyond "." and "..".
QStringList namesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

class TestFinishedFile : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

    // A fresh folder for one case.
    QString folder(const char* name)
    {
        const QString path = dir_.filePath(QString::fromLatin1(name));
        QDir().mkpath(path);
        return path;
    }

private slots:
    // Whatever ends a write before commit() leaves the target as it was and no temporary.
    void unfinishedLeavesNoTrace_data()
    {
        QTest::addColumn<bool>("sizeLimit");
        QTest::newRow("dropped before commit") << false;
        QTest::newRow("write over the file size limit") << true;
    }
    void unfinishedLeavesNoTrace()
    {
        QFETCH(bool, sizeLimit);
        const QString f = folder(sizeLimit ? "limite" : "largado");
        const QString target = f + QStringLiteral("/report.pdf");
        put(target, "yesterday");
        rlimit before{};
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &before), 0);
        const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
        QString error;
        try {
            platform::FinishedFile file(target);
            QCOMPARE(namesIn(f).size(), 2);
            // A writer's own file in the scratch folder goes with it.
            put(file.scratchFolder() + QStringLiteral("/tmp.abc"), "part");
            if (sizeLimit) {
                rlimit small = before;
                small.rlim_cur = 4096;
                QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
                file.write(QByteArray(64 * 1024, 'x'));
                file.commit();
            }
        } catch (const platform::Error& e) {
            error = e.message();
        }
        ::setrlimit(RLIMIT_FSIZE, &before);
        ::signal(SIGXFSZ, oldHandler);
        QVERIFY2(sizeLimit == !error.isEmpty(), qPrintable(error));
        QCOMPARE(contentsOf(target), QByteArray("yesterday"));
        QCOMPARE(namesIn(f), QStringList{QStringLiteral("report.pdf")});
    }

    // The rules are checked again just before the rename: what appeared at the target meanwhile
    // is never replaced when it may not be.
    void targetChangedWhileWriting_data()
    {
        QTest::addColumn<bool>("replace");
        QTest::addColumn<QString>("appeared");
        QTest::addColumn<QString>("message");
        QTest::newRow("a folder") << true << QStringLiteral("folder") << QStringLiteral("folder");
        QTest::newRow("a file, for a new database")
            << false << QStringLiteral("file") << QStringLiteral("already exists");
    }
    void targetChangedWhileWriting()
    {
        QFETCH(bool, replace);
        QFETCH(QString, appeared);
        QFETCH(QString, message);
        const QString f = folder(replace ? "pasta-surgiu" : "arquivo-surgiu");
        const QString target = f + QStringLiteral("/out");
        platform::FileRules rules;
        rules.replace = replace;
        platform::FinishedFile file(target, rules);
        file.write(QByteArray("new"));
        if (appeared == QLatin1String("folder"))
            QVERIFY(QDir().mkdir(target));
        else
            put(target, "someone else's");
        QString error;
        try {
            file.commit();
        } catch (const platform::Error& e) {
            error = e.message();
        }
        QVERIFY2(error.contains(message), qPrintable(error));
        if (appeared == QLatin1String("file"))
            QCOMPARE(contentsOf(target), QByteArray("someone else's"));
        else
            QVERIFY(QFileInfo(target).isDir());
    }

    // The mode follows the umask, or is the owner's alone for secrets; names keep their bytes.
    void modeAndName_data()
    {
        QTest::addColumn<int>("umask");
        QTest::addColumn<bool>("ownerOnly");
        QTest::addColumn<int>("mode");
        QTest::newRow("umask 022") << 022 << false << 0644;
        QTest::newRow("umask 077") << 077 << false << 0600;
        QTest::newRow("umask 002") << 002 << false << 0664;
        QTest::newRow("secret, umask 022") << 022 << true << 0600;
    }
    void modeAndName()
    {
        QFETCH(int, umask);
        QFETCH(bool, ownerOnly);
        QFETCH(int, mode);
        const QString f = folder("modos");
        const QByteArray bytes = QFile::encodeName(f) + "/r\xe9-" + QByteArray::number(umask) + (ownerOnly ? "s" : "");
        const QString target = platform::fileNameFromBytes(bytes);
        const mode_t old = ::umask(mode_t(umask));
        {
            platform::FileRules rules;
            rules.ownerOnly = ownerOnly;
            platform::FinishedFile file(target, rules);
            file.write(QByteArray("bytes"));
            file.commit();
        }
        ::umask(old);
        struct stat st {};
        QCOMPARE(::stat(bytes.constData(), &st), 0);
        ::unlink(bytes.constData()); // the toolkit's folder removal cannot name it
        QCOMPARE(int(st.st_mode & 07777), mode);
    }

    // A name the file system allows gets a temporary beside it, however long: the temporary's
    // stem is cut short, its suffix keeps it apart from another run's.
    void longNamesGetATemporary_data()
    {
        QTest::addColumn<int>("length");
        for (int length : {200, 236, 237, 247, 248, 255})
            QTest::addRow("%d bytes", length) << length;
    }
    void longNamesGetATemporary()
    {
        QFETCH(int, length);
        const QString f = folder("long");
        // "ó" takes two bytes: a cut inside it must still name a file.
        const QString name = QString(QChar(0xF3)) + QString(length - 6, QLatin1Char('x')) + QStringLiteral(".pdf");
        QCOMPARE(platform::fileNameBytes(name).size(), length);
        const QString target = f + QLatin1Char('/') + name;
        {
            platform::FinishedFile one(target);
            platform::FinishedFile two(target);
            QVERIFY(one.temporary() != two.temporary());
            QVERIFY(platform::fileNameBytes(QFileInfo(one.temporary()).fileName()).size() <= 255 - 8);
            one.write(QByteArray("today"));
            one.commit();
        }
        QCOMPARE(contentsOf(target), QByteArray("today"));
        QCOMPARE(namesIn(f), QStringList{name});
        QFile::remove(target);
    }

    // A process stopped by a signal that ends it (Ctrl+C, Ctrl+\\, SIGTERM, a closed terminal)
    // while it writes takes its temporary and its scratch folder with it, and still ends by that signal.
    void signalRemovesTheTemporary_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGHUP") << int(SIGHUP);
        QTest::newRow("SIGQUIT") << int(SIGQUIT);
    }
    void signalRemovesTheTemporary()
    {
        QFETCH(int, signal);
        const QString f = folder(QTest::currentDataTag());
        const QString target = f + QStringLiteral("/book.xlsx");
        put(target, "yesterday");
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            platform::removeTemporariesOnSignals();
            platform::FinishedFile file(target);
            file.write(QByteArray("half"));
            // Files a writer keeps in the scratch folder, as the workbook library does: they go
            // with it.
            put(file.scratchFolder() + QStringLiteral("/tmp.1"), "part");
            put(file.scratchFolder() + QStringLiteral("/tmp.2"), "part");
            // No core file for SIGQUIT's default end.
            const rlimit noCore{0, 0};
            ::setrlimit(RLIMIT_CORE, &noCore);
            ::raise(signal);
            ::_exit(0);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == signal);
        QCOMPARE(namesIn(f), QStringList{QStringLiteral("book.xlsx")});
        QCOMPARE(contentsOf(target), QByteArray("yesterday"));
    }
};

QTEST_GUILESS_MAIN(TestFinishedFile)
#include "tst_finished_file.moc"
