#include "framework/xlsx_file.h"

#include <cmath>
#include <filesystem>
#include <system_error>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include "platform/errors.h"

namespace framework {

namespace {

platform::Error fileError(const QString& path, const QString& reason)
{
    return platform::Error(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(path, reason));
}

} // namespace

void XlsxFile::WorkbookCloser::operator()(lxw_workbook* workbook) const
{
    // Closing is the only way to free the workbook; what it writes is the temporary file, which
    // goes away with its owner.
    workbook_close(workbook);
}

XlsxFile::XlsxFile(const QString& path) : path_(path)
{
    const QFileInfo target(path);
    temporary_ = std::make_unique<QTemporaryFile>(target.absoluteFilePath() + QStringLiteral(".XXXXXX"));
    if (!temporary_->open())
        throw fileError(path, temporary_->errorString());
    temporary_->close(); // the writer opens it by name
    workbook_.reset(workbook_new(QFile::encodeName(temporary_->fileName()).constData()));
    if (!workbook_)
        throw fileError(path, QStringLiteral("o gravador de planilhas não foi iniciado"));
    date_ = workbook_add_format(workbook_.get());
    dateTime_ = workbook_add_format(workbook_.get());
    if (!date_ || !dateTime_)
        throw fileError(path, QStringLiteral("o gravador de planilhas não foi iniciado"));
    format_set_num_format(date_, "dd/mm/yyyy");
    format_set_num_format(dateTime_, "dd/mm/yyyy hh:mm:ss");
}

XlsxFile::~XlsxFile()
{
    workbook_.reset(); // before the temporary file it writes to
}

int XlsxFile::addSheet(const QString& name)
{
    const QByteArray utf8 = name.toUtf8();
    lxw_worksheet* added = workbook_add_worksheet(workbook_.get(), name.isEmpty() ? nullptr : utf8.constData());
    if (!added)
        throw fileError(path_, QStringLiteral("a planilha \"%1\" não pôde ser criada").arg(name));
    sheets_.push_back(added);
    return int(sheets_.size()) - 1;
}

lxw_worksheet* XlsxFile::sheet(int index) const
{
    return sheets_.at(size_t(index));
}

void XlsxFile::check(int error, const char* what) const
{
    if (error != LXW_NO_ERROR)
        throw fileError(path_, QStringLiteral("%1: %2").arg(QString::fromUtf8(what),
                                                            QString::fromUtf8(lxw_strerror(lxw_error(error)))));
}

void XlsxFile::writeNumber(int sheet, int row, int column, double value)
{
    check(worksheet_write_number(this->sheet(sheet), lxw_row_t(row), lxw_col_t(column), value, nullptr), "número");
}

void XlsxFile::writeDateTime(int sheet, int row, int column, double days)
{
    lxw_format* format = days == std::floor(days) ? date_ : dateTime_;
    check(worksheet_write_number(this->sheet(sheet), lxw_row_t(row), lxw_col_t(column), days, format), "data");
}

void XlsxFile::writeText(int sheet, int row, int column, const QString& text)
{
    if (text.isEmpty())
        return;
    check(worksheet_write_string(this->sheet(sheet), lxw_row_t(row), lxw_col_t(column), text.toUtf8().constData(),
                                 nullptr),
          "texto");
}

void XlsxFile::setColumnWidth(int sheet, int column, double width)
{
    check(worksheet_set_column(this->sheet(sheet), lxw_col_t(column), lxw_col_t(column), width, nullptr), "coluna");
}

void XlsxFile::commit()
{
    if (!workbook_)
        throw fileError(path_, QStringLiteral("a planilha já foi gravada"));
    if (sheets_.empty())
        addSheet(); // a workbook holds at least one sheet
    const lxw_error closed = workbook_close(workbook_.release());
    check(closed, "gravação");

    // A new file gets the usual permissions; a replaced one keeps its own.
    const QFileInfo existing(path_);
    QFile::setPermissions(temporary_->fileName(), existing.exists() ? existing.permissions()
                                                                    : QFile::ReadOwner | QFile::WriteOwner
                                                                          | QFile::ReadGroup | QFile::ReadOther);
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(temporary_->fileName()).toStdString(),
                            QFile::encodeName(path_).toStdString(), error);
    if (error)
        throw fileError(path_, QString::fromLocal8Bit(error.message().c_str()));
    temporary_->setAutoRemove(false); // it is the destination now
}

} // namespace framework
