/*
 * Unpacks the XML parts of a workbook one at a time with unzip and parses them into an
 * XlsxContent. readXlsx takes the sheets from xl/workbook.xml, using the relationships to find the
 * part of each, then reads the numbered charts, then the shared strings, and last the cells, whose
 * text is an index into those strings. A part that can't be read comes back empty, which the
 * parsing loops take as a document with nothing in it, so such failures show as missing content
 * and not as errors.
 */
#include "xlsx_reader.h"

#include <QProcess>
#include <QXmlStreamReader>

namespace {

// An empty result stands for a program that did not start, ran past 30 seconds, crashed, or exited
// non-zero, as unzip does for a name the archive lacks. Callers can't tell these apart.
QByteArray part(const QString& path, const QString& name)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path, name});
    if (!unzip.waitForFinished(30000) || unzip.exitStatus() != QProcess::NormalExit || unzip.exitCode() != 0)
        return {};
    return unzip.readAllStandardOutput();
}

// A cell refers to its text by position, so one string is pushed for each closing si, an empty one
// included; skipping one would shift the later indexes. Formatted text is split over several t
// elements, which are joined: "Total " and "geral" become "Total geral".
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

// Relationship ids of the workbook to their targets ("worksheets/sheet1.xml").
std::map<QString, QString> workbookTargets(const QString& path)
{
    std::map<QString, QString> targets;
    QXmlStreamReader xml(part(path, QStringLiteral("xl/_rels/workbook.xml.rels")));
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("Relationship"))
            targets[xml.attributes().value(QLatin1String("Id")).toString()] =
                xml.attributes().value(QLatin1String("Target")).toString();
    }
    return targets;
}

// Walks the chart in one pass, with within telling which element the next f, v or t text belongs
// to. The kind is the first element name ending in "Chart", capital C, so the chart element around
// it doesn't count.
XlsxChart readChart(const QByteArray& bytes)
{
    XlsxChart chart;
    QXmlStreamReader xml(bytes);
    QString within; // "tx", "cat" or "val" inside a series; "title" in the chart's title
    bool inSeries = false;
    while (!xml.atEnd()) {
        xml.readNext();
        const auto name = xml.name();
        if (xml.isStartElement()) {
            if (name.endsWith(QLatin1String("Chart")) && chart.kind.isEmpty() && name != QLatin1String("plotArea"))
                chart.kind = name.toString();
            else if (name == QLatin1String("barDir"))
                chart.direction = xml.attributes().value(QLatin1String("val")).toString();
            else if (name == QLatin1String("grouping"))
                chart.grouping = xml.attributes().value(QLatin1String("val")).toString();
            else if (name == QLatin1String("ser")) {
                inSeries = true;
                chart.series.emplace_back();
            } else if (name == QLatin1String("title") && !inSeries)
                within = QStringLiteral("title");
            else if (inSeries
                     && (name == QLatin1String("tx") || name == QLatin1String("cat") || name == QLatin1String("val")))
                within = name.toString();
            else if ((name == QLatin1String("f") || name == QLatin1String("v") || name == QLatin1String("t"))
                     && !within.isEmpty()) {
                // For the series name the first text wins: a tx that refers to a cell has its
                // formula before the cached value, so the formula is kept. For cat and val only f
                // counts, and the cached points in v are read past.
                const QString text = xml.readElementText();
                if (within == QLatin1String("title"))
                    chart.title += text;
                else if (within == QLatin1String("tx") && chart.series.back().name.isEmpty())
                    chart.series.back().name = text;
                else if (within == QLatin1String("cat") && name == QLatin1String("f"))
                    chart.series.back().categories = text;
                else if (within == QLatin1String("val") && name == QLatin1String("f"))
                    chart.series.back().values = text;
            }
        } else if (xml.isEndElement()) {
            if (name == QLatin1String("ser"))
                inSeries = false;
            if (name == QLatin1String("title")
                || (inSeries
                    && (name == QLatin1String("tx") || name == QLatin1String("cat") || name == QLatin1String("val"))))
                within.clear();
        }
    }
    return chart;
}

} // namespace

XlsxContent readXlsx(const QString& path)
{
    XlsxContent content;
    const std::map<QString, QString> targets = workbookTargets(path);
    // Runs parallel to content.sheets: parts[i] is the path of sheet i.
    std::vector<QString> parts;
    QXmlStreamReader workbook(part(path, QStringLiteral("xl/workbook.xml")));
    while (!workbook.atEnd()) {
        workbook.readNext();
        if (workbook.isStartElement() && workbook.name() == QLatin1String("sheet")) {
            XlsxSheet sheet;
            sheet.name = workbook.attributes().value(QLatin1String("name")).toString();
            // For example the target worksheets/sheet1.xml gives xl/worksheets/sheet1.xml. In the
            // fallback the sheet is not pushed yet, so size() + 1 numbers the first sheet 1.
            const auto target = targets.find(workbook.attributes().value(QLatin1String("r:id")).toString());
            // Without relationships the writer's numbering in workbook order.
            parts.push_back(target != targets.end()
                                ? QStringLiteral("xl/") + target->second
                                : QStringLiteral("xl/worksheets/sheet%1.xml").arg(content.sheets.size() + 1));
            sheet.chart = parts.back().startsWith(QLatin1String("xl/chartsheets/"));
            content.sheets.push_back(sheet);
        }
    }
    // Taken to be numbered from 1 without gaps: the first part that comes back empty ends the
    // search.
    for (int n = 1;; ++n) {
        const QByteArray chart = part(path, QStringLiteral("xl/charts/chart%1.xml").arg(n));
        if (chart.isEmpty())
            break;
        content.charts.push_back(readChart(chart));
    }
    const std::vector<QString> strings = sharedStrings(path);
    for (size_t i = 0; i < content.sheets.size(); ++i) {
        XlsxSheet& sheet = content.sheets[i];
        if (sheet.chart)
            continue;
        QXmlStreamReader xml(part(path, parts[i]));
        QString ref;
        XlsxCell cell;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == QLatin1String("col")) {
                const auto a = xml.attributes();
                // The file counts columns from 1 and gives ranges: min 2 and max 4 set the widths
                // of columns 1, 2 and 3 here.
                const int first = a.value(QLatin1String("min")).toInt() - 1;
                const int last = a.value(QLatin1String("max")).toInt() - 1;
                for (int c = first; c <= last; ++c)
                    sheet.widths[c] = a.value(QLatin1String("width")).toDouble();
            } else if (xml.isStartElement() && xml.name() == QLatin1String("c")) {
                const auto a = xml.attributes();
                ref = a.value(QLatin1String("r")).toString();
                // Reset for each cell, or one without a v element would keep the value of the cell
                // before it.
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
