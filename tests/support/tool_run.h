#pragma once
// Runs the est04 tool as a user does, on copies of a database made for the run.
#include <QByteArray>
#include <QString>
#include <QStringList>

class QProcess;

// How a run of the tool ended: its exit code (-1 when it crashed or did not finish), what it
// wrote to standard output, as bytes, and to standard error.
struct ToolRun {
    int code = -1;
    QByteArray out;
    QString err;
};

// The est04 executable of the build under test.
QString est04Program();

// Waits up to two minutes for the started process and collects how it ended.
ToolRun finishRun(QProcess& process);

// est04 with the arguments, to its end.
ToolRun runEst04(const QStringList& args);

// A fresh copy of `from` at `to` (whatever was at `to` is removed first); empty when the copy fails.
QString freshCopy(const QString& from, const QString& to);

// A small demo database (600 labels in stock, 600 shipped) made at `file` for the tool to run on;
// returns `file`.
QString makeSmallDemo(const QString& file);
