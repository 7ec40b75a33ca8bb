#include "xlsx_reader.h"

#include <QProcess>
#include <QXmlStreamReader>

namespace {

QByteArray part(const QString& path, const QString& name)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path, name});
    if (!unzip.waitForFinished(30000) || unzip.exitStatus() != QProcess::NormalExit || unzip.exitCode() != 0)
        return {};
    return unzip.readAllStandardOutput();
}

std::vector<QString> sharedStrings(const QString& path)
{
    std::vector<QString> strings;
    QXmlStreamReader xml(part(path, QStringLiteral("xl/sharedStrings.xml")));
    QString current;
    bool inItem = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("si")) {
            inItem = true;
            current.clear();
        } else if (xml.isStartElement() && xml.name() == QLatin1String("t") && inItem) {
            current += xml.readElementText();
        } else if (xml.isEndElement() && xml.name() == QLatin1String("si")) {
            strings.push_back(current);
            inItem = false;
        }
    }
    return strings;
}

} // namespace

XlsxContent readXlsx(const QString& path)
{
    XlsxContent content;
    QXmlStreamReader workbook(part(path, QStringLiteral("xl/workbook.xml")));
    while (!workbook.atEnd()) {
        workbook.readNext();
        if (workbook.isStartElement() && workbook.name() == QLatin1String("sheet")) {
            XlsxSheet sheet;
            sheet.name = workbook.attributes().value(QLatin1String("name")).toString();
            content.sheets.push_back(sheet);
        }
    }
    const std::vector<QString> strings = sharedStrings(path);
    // The writer numbers the sheet parts in workbook order.
    for (size_t i = 0; i < content.sheets.size(); ++i) {
        XlsxSheet& sheet = content.sheets[i];
        QXmlStreamReader xml(part(path, QStringLiteral("xl/worksheets/sheet%1.xml").arg(i + 1)));
        QString ref;
        XlsxCell cell;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == QLatin1String("col")) {
                const auto a = xml.attributes();
                const int first = a.value(QLatin1String("min")).toInt() - 1;
                const int last = a.value(QLatin1String("max")).toInt() - 1;
                for (int c = first; c <= last; ++c)
                    sheet.widths[c] = a.value(QLatin1String("width")).toDouble();
            } else if (xml.isStartElement() && xml.name() == QLatin1String("c")) {
                const auto a = xml.attributes();
                ref = a.value(QLatin1String("r")).toString();
                cell = XlsxCell();
                cell.text = a.value(QLatin1String("t")) == QLatin1String("s");
                cell.style = a.value(QLatin1String("s")).toInt();
            } else if (xml.isStartElement() && xml.name() == QLatin1String("v")) {
                const QString v = xml.readElementText();
                cell.value = cell.text ? strings.at(size_t(v.toInt())) : v;
            } else if (xml.isEndElement() && xml.name() == QLatin1String("c")) {
                sheet.cells[ref] = cell;
            }
        }
    }
    return content;
}
