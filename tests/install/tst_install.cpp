// The Debian package as a plant's IT gets it: made with cpack from this build, unpacked with
// dpkg-deb into a scratch folder far from the build, and its programs run from there.
#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#ifdef EST04_TEST_PDF_TEXT
#include "support/pdf_text.h"
#endif

namespace {

// Result of one child process. The default of -1 survives a timeout or a failed start, so a test
// that expects exit code 0 or 1 can tell an answer given by the program from a run that gave none.
struct Run {
    int code = -1; // -1: crashed or did not finish
    QString out;
    QString err;
};

// Runs program without a display, in a home of the test's own.
Run run(const QString& program, const QStringList& args, const QString& home, const QString& workDir = QString(),
        const QList<QPair<QString, QString>>& extraEnv = {})
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The rest of the environment, PATH included, is inherited. These three are dropped so that a
    // program which needs a display cannot pass by borrowing the session the test was started
    // from.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QLatin1String(name));
    // The XDG variables are set along with HOME because they take precedence over it; values
    // inherited from the session would lead the programs back to the real user's folders.
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    // Inserted last, so an entry of extraEnv wins over both the inherited and the preset values.
    for (const auto& [name, value] : extraEnv)
        env.insert(name, value);
    p.setProcessEnvironment(env);
    if (!workDir.isEmpty())
        p.setWorkingDirectory(workDir);
    p.start(program, args);
    Run r;
    // The wait also returns false when the program could not be started, so a missing tool and a
    // run longer than four minutes (240000 ms) end in the same message with code -1. The second
    // wait lets the killed child end before p is destroyed.
    if (!p.waitForFinished(240000)) {
        p.kill();
        p.waitForFinished();
        r.err = QStringLiteral("did not finish: ") + program;
        return r;
    }
    // exitCode() has no meaning after a crash, so a crash is folded into -1 and cannot be mistaken
    // for success.
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err += QString::fromUtf8(p.readAllStandardError());
    return r;
}

QString describe(const Run& r)
{
    // Both texts go in with one arg() call, which fills %2 and %3 in a single pass. With chained
    // calls, a "%3" inside the program's own output would be replaced as if it were a placeholder.
    return QStringLiteral("exit %1\nstdout: %2\nstderr: %3").arg(r.code).arg(r.out, r.err);
}

} // namespace

// Qt Test calls initTestCase first and runs no test function if it fails, so the tests may rely on
// the paths it sets. They put their own output beside the unpacked tree in scratch_, and none
// needs another to have run before it.
class TestInstall : public QObject {
    Q_OBJECT
    QTemporaryDir scratch_;
    QString home_;
    QString root_; // the unpacked package
    QString deb_;
    QString libDir_; // usr/lib/<triplet> in root_

    // The argument is relative to usr. An empty one gives root_ plus "/usr/" with its trailing
    // slash, which pkgConfig() counts on when it cuts the front off libDir_.
    QString installed(const QString& path) const { return root_ + QStringLiteral("/usr/") + path; }

private slots:
    void initTestCase()
    {
        QVERIFY(scratch_.isValid());
        home_ = scratch_.filePath(QStringLiteral("home"));
        root_ = scratch_.filePath(QStringLiteral("root"));
        QVERIFY(QDir().mkpath(home_));
        const QString build = qEnvironmentVariable("EST04_BINARY_DIR");
        const QString packages = scratch_.filePath(QStringLiteral("packages"));
        // cpack starts in the build folder, while -B sends the package and its staging files to
        // the scratch folder, so an older package lying in the build folder cannot be picked up
        // below.
        const Run cpack = run(qEnvironmentVariable("EST04_CPACK"),
                              {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
                               build + QStringLiteral("/CPackConfig.cmake"), QStringLiteral("-B"), packages},
                              home_, build);
        QVERIFY2(cpack.code == 0, qPrintable(describe(cpack)));
        const QStringList debs = QDir(packages).entryList({QStringLiteral("est04_*.deb")}, QDir::Files);
        // Exactly one match is required because first() below would otherwise choose between
        // packages by name order.
        QCOMPARE(debs.size(), 1);
        deb_ = packages + QLatin1Char('/') + debs.first();
        // -x only extracts the files: it needs no root rights, runs no maintainer scripts and
        // leaves the machine's package database alone.
        const Run unpack = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), deb_, root_}, home_);
        QVERIFY2(unpack.code == 0, qPrintable(describe(unpack)));
        // A multiarch build puts its libraries in a folder such as lib/x86_64-linux-gnu, which
        // this pattern finds. With no such folder, or more than one, plain lib is taken as the
        // library folder.
        const QStringList libs =
            QDir(installed(QStringLiteral("lib"))).entryList({QStringLiteral("*-linux-*")}, QDir::Dirs);
        libDir_ =
            libs.size() == 1 ? installed(QStringLiteral("lib/")) + libs.first() : installed(QStringLiteral("lib"));
    }

    // The package's control data: dependencies computed from the binaries, and what an
    // administrator reads about it.
    void control()
    {
        // Without field names after the file, --field prints the whole control record, so one call
        // serves all the checks below.
        const Run depends = run(QStringLiteral("dpkg-deb"), {QStringLiteral("--field"), deb_}, home_);
        QVERIFY2(depends.code == 0, qPrintable(describe(depends)));
        const QString fields = depends.out;
        // The multiline ^ ties each name to the Depends line, so a mention under Recommends or in
        // the description does not count. The word boundaries keep libpq5 from being found inside
        // a longer name such as libpq52.
        for (const char* library : {"libqt6widgets6", "libsqlite3-0", "libpq5", "libxlsxwriter4", "libc6"})
            QVERIFY2(QRegularExpression(QStringLiteral("^Depends:.*\\b%1\\b").arg(QLatin1String(library)),
                                        QRegularExpression::MultilineOption)
                         .match(fields)
                         .hasMatch(),
                     qPrintable(fields));
        // The leading line break makes the label match only at the start of a line, not in the
        // middle of some other field's text.
        QVERIFY2(fields.contains(QStringLiteral("\nMaintainer: ")), qPrintable(fields));
        QVERIFY2(fields.contains(QStringLiteral("\nSection: ")), qPrintable(fields));
        QVERIFY2(fields.contains(QStringLiteral("\nPriority: ")), qPrintable(fields));
        QVERIFY2(fields.contains(QStringLiteral("stock-age report")), qPrintable(fields));
        QVERIFY(QFileInfo::exists(installed(QStringLiteral("share/doc/est04/copyright"))));
        QVERIFY(QFileInfo::exists(installed(QStringLiteral("share/doc/est04/changelog.Debian.gz"))));
    }

    void version_data()
    {
        QTest::addColumn<QString>("program");
        QTest::newRow("est04") << QStringLiteral("est04");
        QTest::newRow("korvo-host") << QStringLiteral("korvo-host");
    }

    // The project's version, with the commit when the build was made from a checkout.
    void version()
    {
        QFETCH(QString, program);
        const Run r = run(installed(QStringLiteral("bin/")) + program, {QStringLiteral("--version")}, home_);
        QVERIFY2(r.code == 0, qPrintable(describe(r)));
        // The version is escaped so that its dots match only dots. The commit part is optional,
        // and its character set also admits a suffix: "(commit 3fa9c1e-dirty)" passes. The line
        // break is part of the expected output.
        const QRegularExpression expected(
            QStringLiteral("^%1 %2( \\(commit [0-9a-z.-]+\\))?\\n$")
                .arg(program, QRegularExpression::escape(QStringLiteral(EST04_PROJECT_VERSION))));
        QVERIFY2(expected.match(r.out).hasMatch(), qPrintable(r.out));
    }

    // The installed est04 makes the demo database and prints the report from it.
    void demoDatabaseAndReport()
    {
        const QString est04 = installed(QStringLiteral("bin/est04"));
        const QString db = scratch_.filePath(QStringLiteral("demo.db"));
        const QString pdf = scratch_.filePath(QStringLiteral("relatorio.pdf"));
        // This has to come before the pdf command, which reads the database file made here.
        const Run demo =
            run(est04, {QStringLiteral("demo-db"), db, QStringLiteral("--labels"), QStringLiteral("300")}, home_);
        QVERIFY2(demo.code == 0, qPrintable(describe(demo)));
        const Run report =
            run(est04, {QStringLiteral("pdf"), QStringLiteral("--db"), db, QStringLiteral("--out"), pdf}, home_);
        QVERIFY2(report.code == 0, qPrintable(describe(report)));
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The signature shows that a PDF was really written: an empty or cut-off file yields fewer
        // than five bytes and fails the comparison.
        QVERIFY(file.read(5) == "%PDF-");
#ifdef EST04_TEST_PDF_TEXT
        const QStringList pages = pdfPageTexts(pdf);
        QVERIFY(!pages.isEmpty());
        // Spaces are removed before the search, so the way the text extraction separates words
        // does not affect the result.
        QVERIFY2(withoutSpaces(pages.first()).contains(QStringLiteral("IdadedoEstoque")), qPrintable(pages.first()));
#endif
    }

    void module_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("says");
        // Without --module: the module installed beside the program, wherever the tree lies.
        QTest::newRow("installed") << QStringList{} << 0
                                   << QStringLiteral("/est04/libest04.so: DBSync, Ex_F_RIdadeEstoque, LibExit");
        // A real library that loads but lacks the three names, in contrast to the next row, where
        // there is no file to load. Both expect code 1, so a crash, reported as -1, fails them.
        QTest::newRow("not a module") << QStringList{QStringLiteral("--module"), QStringLiteral("libz.so.1")} << 1
                                      << QStringLiteral("não exporta DBSync, Ex_F_RIdadeEstoque, LibExit");
        QTest::newRow("missing") << QStringList{QStringLiteral("--module"), QStringLiteral("/nonexistent/libest04.so")}
                                 << 1 << QStringLiteral("/nonexistent/libest04.so");
    }

    // The installed host loads the module and resolves its three exports, without a display.
    void module()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, says);
        const Run r = run(installed(QStringLiteral("bin/korvo-host")), args << QStringLiteral("--check-module"), home_);
        QVERIFY2(r.code == code, qPrintable(describe(r)));
        // Both streams are searched, because the success line and the error messages need not go
        // to the same one.
        QVERIFY2((r.out + r.err).contains(says), qPrintable(describe(r)));
        // The output begins with the path of the loaded module, up to the first colon. Canonical
        // paths are compared, so symbolic links or ".." parts in either spelling make no
        // difference.
        if (code == 0)
            QCOMPARE(QFileInfo(r.out.section(QLatin1Char(':'), 0, 0)).canonicalFilePath(),
                     QFileInfo(libDir_ + QStringLiteral("/est04/libest04.so")).canonicalFilePath());
    }

    void pkgConfig_data()
    {
        QTest::addColumn<QString>("prefix"); // empty: the package, unpacked
        QTest::newRow("package") << QString();
        // A prefix given with a trailing slash, as a shell's completion leaves it.
        QTest::newRow("cmake --install --prefix") << QStringLiteral("prefix/");
    }

    // pkg-config names the installed module and header folder by clean absolute paths: those of
    // the package's /usr, or of the prefix the tree was installed under.
    void pkgConfig()
    {
        QFETCH(QString, prefix);
        // For the package, the paths written in the .pc file start at /usr although the file
        // itself lies below root_. The two are therefore kept apart: installedPrefix is what
        // pkg-config should print, pcRoot is what has to be put in front to find the file.
        QString installedPrefix = QStringLiteral("/usr");
        QString pcRoot = root_; // where the .pc file lies on this disk
        if (!prefix.isEmpty()) {
            const QString target = scratch_.filePath(prefix);
            const Run install = run(qEnvironmentVariable("EST04_CMAKE"),
                                    {QStringLiteral("--install"), qEnvironmentVariable("EST04_BINARY_DIR"),
                                     QStringLiteral("--prefix"), target},
                                    home_);
            QVERIFY2(install.code == 0, qPrintable(describe(install)));
            // Drops the trailing slash, so ".../prefix/" becomes ".../prefix" and the expected
            // paths hold no double slash.
            installedPrefix = QDir::cleanPath(target);
            pcRoot.clear();
        }
        // Cuts root_ and "/usr" off libDir_ but keeps the slash after them, hence the - 1. For
        // example, root_ + "/usr/lib/x86_64-linux-gnu" leaves "/lib/x86_64-linux-gnu", which then
        // follows either prefix.
        const QString libDir = installedPrefix + libDir_.mid(installed(QString()).size() - 1);
        const QString pcFolder = pcRoot + libDir + QStringLiteral("/pkgconfig");
        QVERIFY2(QFileInfo::exists(pcFolder + QStringLiteral("/est04-plugin.pc")), qPrintable(pcFolder));
        const auto variable = [&](const QString& name) {
            // PKG_CONFIG_PATH is searched before the default folders, so a copy of est04-plugin
            // installed on the machine does not answer in place of this one.
            const Run r = run(QStringLiteral("pkg-config"),
                              {QStringLiteral("--variable=") + name, QStringLiteral("est04-plugin")}, home_, QString(),
                              {{QStringLiteral("PKG_CONFIG_PATH"), pcFolder}});
            // On failure the description takes the place of the value, so the comparison fails and
            // shows what pkg-config said.
            return r.code == 0 ? r.out : describe(r);
        };
        QCOMPARE(variable(QStringLiteral("module")), libDir + QStringLiteral("/est04/libest04.so\n"));
        QCOMPARE(variable(QStringLiteral("includedir")), installedPrefix + QStringLiteral("/include\n"));
        // Only for a real prefix do the printed paths exist on this disk; those of the package
        // become valid once it is installed under /usr.
        if (!prefix.isEmpty()) {
            QVERIFY(QFileInfo::exists(libDir + QStringLiteral("/est04/libest04.so")));
            QVERIFY(QFileInfo::exists(installedPrefix + QStringLiteral("/include/est04/plugin.h")));
        }
    }

    // Nothing installed names the build folder (a RUNPATH, a compiled-in path, a generated file),
    // and no binary has a RUNPATH other than one relative to itself.
    void noBuildPaths()
    {
        // The folder is looked for under both spellings, because a build reached through a
        // symbolic link may have recorded either the link or its target.
        const QByteArray build = QDir(qEnvironmentVariable("EST04_BINARY_DIR")).absolutePath().toUtf8();
        const QByteArray canonical = QDir(qEnvironmentVariable("EST04_BINARY_DIR")).canonicalPath().toUtf8();
        int files = 0;
        QStringList namingBuild; // the binaries that name it
        QDirIterator it(root_, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
            const QByteArray bytes = file.readAll();
            ++files;
            // The literal is split because E is a hexadecimal digit and would otherwise be read as
            // part of the \x escape.
            const bool elf = bytes.startsWith("\x7f"
                                              "ELF");
            // A text file that names the build folder fails at once. Binaries are only collected,
            // since the verdict on them depends on the kind of build and is given after the loop.
            if (bytes.contains(build) || bytes.contains(canonical)) {
                QVERIFY2(elf, qPrintable(path));
                namingBuild.append(path);
            }
            if (!elf)
                continue;
            const Run dynamic = run(QStringLiteral("readelf"), {QStringLiteral("-d"), path}, home_);
            QVERIFY2(dynamic.code == 0, qPrintable(describe(dynamic)));
            // A matching readelf line ends like "(RUNPATH) Library runpath: [$ORIGIN/../lib]". The
            // text in brackets is split at colons and each entry is checked, so
            // "$ORIGIN/../lib:/opt/lib" fails on its second part.
            const QRegularExpression runpath(QStringLiteral("\\((?:RPATH|RUNPATH)\\).*\\[(.*)\\]"));
            for (auto m = runpath.globalMatch(dynamic.out); m.hasNext();)
                for (const QString& entry : m.next().captured(1).split(QLatin1Char(':')))
                    QVERIFY2(entry.startsWith(QLatin1String("$ORIGIN")),
                             qPrintable(path + QStringLiteral(": ") + entry));
        }
        // Guards against a walk that found next to nothing and would pass without having checked
        // anything.
        QVERIFY(files > 10);
#ifdef EST04_TEST_SANITIZED
        // By this point the text files and run paths have been checked, so the skip gives up only
        // the check of names inside binaries.
        if (!namingBuild.isEmpty())
            QSKIP("AddressSanitizer keeps the full name of every compiled file in the binaries, among them the "
                  "sources the build writes into the build folder (moc); the normal build checks the binaries");
#endif
        QVERIFY2(namingBuild.isEmpty(), qPrintable(namingBuild.join(QLatin1Char(' '))));
    }

    void manualPages_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("helpArgs");
        QTest::newRow("est04") << QStringLiteral("est04") << QStringList{QStringLiteral("help")};
        QTest::newRow("korvo-host") << QStringLiteral("korvo-host") << QStringList{QStringLiteral("--help")};
    }

    // The manual pages render without warnings and name every command and option the program's
    // help lists, and its exit status.
    void manualPages()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, helpArgs);
        const QString page = installed(QStringLiteral("share/man/man1/%1.1.gz").arg(program));
        QVERIFY(QFileInfo::exists(page));
        // The wide page keeps option names from being broken across lines, the fixed locale keeps
        // the headings in English with UTF-8 output, and cat stands in for an interactive pager.
        const Run man =
            run(QStringLiteral("man"), {QStringLiteral("--warnings"), QStringLiteral("-l"), page}, home_, QString(),
                {{QStringLiteral("MANWIDTH"), QStringLiteral("250")},
                 {QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8")},
                 {QStringLiteral("MANPAGER"), QStringLiteral("cat")}});
        // Formatting warnings go to the error stream and may leave the exit code at 0, so the
        // stream has to be empty as well.
        QVERIFY2(man.code == 0 && man.err.isEmpty(), qPrintable(describe(man)));
        QVERIFY2(man.out.contains(QStringLiteral("EXIT STATUS")), qPrintable(man.out));
        const Run help = run(installed(QStringLiteral("bin/")) + program, helpArgs, home_);
        QVERIFY2(help.code == 0, qPrintable(describe(help)));
        QStringList names;
        // Options are collected wherever they occur in the help text. Commands, in the next loop,
        // are the words that start a line after exactly two blanks. A name found twice is simply
        // checked twice.
        for (auto m = QRegularExpression(QStringLiteral("--[a-z][a-z-]*")).globalMatch(help.out); m.hasNext();)
            names.append(m.next().captured());
        for (auto m = QRegularExpression(QStringLiteral("^  ([a-z][a-z-]*)"), QRegularExpression::MultilineOption)
                          .globalMatch(help.out);
             m.hasNext();)
            names.append(m.next().captured(1));
        // If the layout of the help text changed so that the patterns found nothing, the loop
        // below would pass without a check; this catches it.
        QVERIFY(names.size() > 5);
        // Rendered text may break a line after a hyphen; hyphens are compared as written.
        QString text = man.out;
        // U+2010 is the typographic hyphen that the formatter may print for a plain "-" in UTF-8
        // output; without the replacement "demo-db" would not be found.
        text.replace(QChar(0x2010), QLatin1Char('-'));
        for (const QString& name : names)
            QVERIFY2(text.contains(name), qPrintable(name));
    }
};

// The guiless main creates no GUI application, so the test itself also runs on a machine without a
// display.
QTEST_GUILESS_MAIN(TestInstall)
#include "tst_install.moc"
