#pragma once
// An .xlsx workbook written with libxlsxwriter through the writer of finished files
// (platform/finished_file.h, whose rules the destination follows): the workbook goes to a
// temporary file beside its destination, is read back and checked whole, and replaces the
// destination only on commit(), so an export that fails part-way leaves the file that was there
// before. Errors are platform::Error.
#include <memory>
#include <vector>

#include <QByteArray>
#include <QString>

#include "platform/errors.h"
#include "platform/finished_file.h"

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;
struct lxw_chartsheet;

namespace framework {

// More records than a sheet has rows under its title row: nothing was written. The message says
// so in the module's words; a caller that knows what the user can narrow says it in its own.
class TooManyRows : public platform::Error {
public:
    TooManyRows(const QString& path, qint64 records, int sheetRows);
    qint64 records() const { return records_; }
    int sheetRows() const { return sheetRows_; }

private:
    qint64 records_;
    int sheetRows_;
};

class XlsxFile {
public:
    // Excel's default column width, in characters.
    static constexpr double kDefaultColumnWidth = 8.43;
    // The rows a sheet holds, the title row among them (the file format's limit, which the
    // library keeps too).
    static constexpr int kSheetRows = 1048576;

    explicit XlsxFile(const QString& path, const platform::FileRules& rules = {});
    ~XlsxFile();
    XlsxFile(const XlsxFile&) = delete;
    XlsxFile& operator=(const XlsxFile&) = delete;

    const QString& path() const { return path_; }
    // The rows a sheet holds here: kSheetRows, or fewer where the environment variable
    // EST04_XLSX_SHEET_ROWS says so (2 or more), so that tests meet the limit without a million
    // rows.
    int sheetRows() const { return sheetRows_; }

    // Appends a worksheet; an empty name gives the writer's default ("Sheet1", "Sheet2"...).
    // Returns its index.
    int addSheet(const QString& name = {});
    int sheetCount() const { return int(sheets_.size()); }

    void writeNumber(int sheet, int row, int column, double value);
    // A date-time counted in days from 30 Dec 1899, shown as a date, with the time when it has one.
    void writeDateTime(int sheet, int row, int column, double days);
    // An empty text leaves the cell empty.
    void writeText(int sheet, int row, int column, const QString& text);
    void setColumnWidth(int sheet, int column, double width);

    // Appends a chart sheet after the sheets added so far: a stacked column chart drawn by the
    // spreadsheet program from the cells of `tableSheet`, whose row 0 holds the categories in
    // columns 1 to `categories` and whose rows firstRow to lastRow (0-based) hold a series each,
    // its name in column 0. No series: a chart without bars.
    void addColumnChartSheet(const QString& name, const QString& title, int tableSheet, int firstRow, int lastRow,
                             int categories);

    // Finishes the workbook, checks what was written and moves it over the destination.
    void commit();

private:
    // Frees a workbook that was never finished, without writing it.
    struct WorkbookCloser {
        void operator()(lxw_workbook* workbook) const;
    };
    lxw_worksheet* sheet(int index) const;
    void check(int error, const char* what) const;

    QString path_;
    // Declared before the workbook, which writes to it and goes first.
    platform::FinishedFile file_;
    QByteArray folder_; // the library's own temporary files, in the finished file's scratch folder
    std::unique_ptr<lxw_workbook, WorkbookCloser> workbook_;
    std::vector<lxw_worksheet*> sheets_;
    std::vector<QByteArray> sheetNames_;
    std::vector<lxw_chartsheet*> chartSheets_;
    int sheetRows_ = kSheetRows;
    lxw_format* date_ = nullptr;
    lxw_format* dateTime_ = nullptr;
};

} // namespace framework
