#include "framework/xlsx_file.h"

#include <sys/mman.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <optional>

#include <QCoreApplication>
#include <QLocale>
#include <QXmlStreamReader>

#include <xlsxwriter.h>

#include "platform/errors.h"
#include "platform/file_name.h"
#include "platform/write_probe.h"

namespace framework {

namespace {

platform::Error fileError(const QString& path, const QString& reason)
{
    return platform::Error(
        QCoreApplication::translate("framework", "Não foi possível gravar o arquivo %1: %2").arg(path, reason));
}

// Keeps the library's own messages ("[ERROR][./src/packager.c:…]: …", "[WARNING]: …"), which it
// writes to standard error, off the terminal while it lives: our message says what failed and why.
// Standard error goes to a file in memory meanwhile; whatever else was written to it (by another
// thread) goes on to standard error when it ends. Should the file not be had, nothing changes.
class LibraryMessagesKeptOut {
public:
    LibraryMessagesKeptOut()
    {
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        capture_ = ::memfd_create("est04-xlsx-messages", MFD_CLOEXEC);
        if (saved_ < 0 || capture_ < 0 || ::dup2(capture_, STDERR_FILENO) < 0) {
            closeAll();
            return;
        }
    }
    ~LibraryMessagesKeptOut()
    {
        if (saved_ < 0)
            return;
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        QByteArray written;
        char buffer[4096];
        ssize_t n = 0;
        ::lseek(capture_, 0, SEEK_SET);
        while ((n = ::read(capture_, buffer, sizeof buffer)) > 0)
            written.append(buffer, n);
        for (const QByteArray& line : written.split('\n')) {
            if (line.isEmpty() || line.startsWith("[ERROR]") || line.startsWith("[WARNING]"))
                continue;
            const QByteArray text = line + '\n';
            [[maybe_unused]] const ssize_t ignored = ::write(STDERR_FILENO, text.constData(), size_t(text.size()));
        }
        closeAll();
    }
    LibraryMessagesKeptOut(const LibraryMessagesKeptOut&) = delete;
    LibraryMessagesKeptOut& operator=(const LibraryMessagesKeptOut&) = delete;

private:
    void closeAll()
    {
        if (saved_ >= 0)
            ::close(saved_);
        if (capture_ >= 0)
            ::close(capture_);
        saved_ = capture_ = -1;
    }

    int saved_ = -1;
    int capture_ = -1;
};

// The library's error in our words, for each cause we can tell: a failed system call by the
// system's reason (which follows our sentence, as the system gives it); a value a sheet cannot
// hold by what it is. The library's own words ("Zip generic error ZIP_ERRNO ...") only for a
// cause we cannot tell, after our sentence.
QString libraryError(lxw_error error, int systemError)
{
    const bool systemCall = error == LXW_ERROR_CREATING_XLSX_FILE || error == LXW_ERROR_CREATING_TMPFILE
                            || error == LXW_ERROR_READING_TMPFILE || error == LXW_ERROR_ZIP_FILE_OPERATION
                            || error == LXW_ERROR_ZIP_FILE_ADD || error == LXW_ERROR_ZIP_CLOSE;
    if (systemCall && systemError != 0) {
        QString cause;
        switch (systemError) {
        case ENOSPC: cause = QCoreApplication::translate("framework", "o disco está cheio"); break;
        case EDQUOT: cause = QCoreApplication::translate("framework", "a cota de disco do usuário se esgotou"); break;
        case EFBIG:
            cause = QCoreApplication::translate("framework",
                                                "o arquivo passou do tamanho máximo que este processo pode gravar");
            break;
        case EACCES:
        case EPERM:
        case EROFS:
            cause = QCoreApplication::translate("framework", "não é permitido gravar na pasta do arquivo");
            break;
        default: cause = QCoreApplication::translate("framework", "a gravação falhou"); break;
        }
        return QStringLiteral("%1 (%2)").arg(cause, qt_error_string(systemError));
    }
    switch (error) {
    case LXW_ERROR_MEMORY_MALLOC_FAILED: return QCoreApplication::translate("framework", "faltou memória");
    case LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE:
        return QCoreApplication::translate("framework", "a célula fica fora das linhas e colunas de uma planilha");
    case LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED:
        return QCoreApplication::translate("framework", "um texto passa de 32.767 caracteres, o máximo de uma célula");
    default: break;
    }
    QString text = QString::fromUtf8(lxw_strerror(error));
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return QCoreApplication::translate("framework", "o gravador de planilhas falhou (%1)").arg(text);
}

quint32 le16(const QByteArray& b, qsizetype at)
{
    return quint32(uchar(b[at])) | quint32(uchar(b[at + 1])) << 8;
}

quint32 le32(const QByteArray& b, qsizetype at)
{
    return le16(b, at) | le16(b, at + 2) << 16;
}

// The stored or deflated bytes of a zip entry, unpacked; nullopt when they do not unpack to
// exactly `size` bytes.
std::optional<QByteArray> unpack(const char* data, quint32 packed, quint32 method, quint32 size)
{
    if (method == 0)
        return packed == size ? std::optional(QByteArray(data, packed)) : std::nullopt;
    if (method != 8)
        return std::nullopt;
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    z_stream z{};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
        return std::nullopt;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    z.avail_in = packed;
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = size;
    const int rc = inflate(&z, Z_FINISH);
    const bool whole = rc == Z_STREAM_END && z.total_out == size;
    inflateEnd(&z);
    return whole ? std::optional(out) : std::nullopt;
}

// What is wrong with a workbook as written, empty when nothing is. The library does not check
// every write it makes (its own temporary files among them), so the package is read back: every
// part must unpack to its size and checksum, and every XML part must be whole. A part cut short
// anywhere leaves its XML unclosed.
QString workbookFault(const QByteArray& zip)
{
    constexpr qsizetype endRecord = 22;
    qsizetype end = zip.size() - endRecord;
    while (end >= 0 && le32(zip, end) != 0x06054b50)
        --end;
    if (end < 0)
        return QCoreApplication::translate("framework", "o arquivo está incompleto");
    const quint32 entries = le16(zip, end + 10);
    qsizetype at = qsizetype(le32(zip, end + 16));
    bool workbook = false;
    for (quint32 i = 0; i < entries; ++i) {
        if (at + 46 > zip.size() || le32(zip, at) != 0x02014b50)
            return QCoreApplication::translate("framework", "o índice do arquivo está incompleto");
        const quint32 method = le16(zip, at + 10);
        const quint32 crc = le32(zip, at + 16);
        const quint32 packed = le32(zip, at + 20);
        const quint32 size = le32(zip, at + 24);
        const qsizetype nameLength = le16(zip, at + 28);
        const QString name = QString::fromUtf8(zip.mid(at + 46, nameLength));
        const qsizetype local = qsizetype(le32(zip, at + 42));
        at += 46 + nameLength + le16(zip, at + 30) + le16(zip, at + 32);
        if (local + 30 > zip.size() || le32(zip, local) != 0x04034b50)
            return QCoreApplication::translate("framework", "a parte %1 está incompleta").arg(name);
        const qsizetype data = local + 30 + le16(zip, local + 26) + le16(zip, local + 28);
        if (data + qsizetype(packed) > zip.size())
            return QCoreApplication::translate("framework", "a parte %1 está incompleta").arg(name);
        const std::optional<QByteArray> bytes = unpack(zip.constData() + data, packed, method, size);
        if (!bytes || crc32(0, reinterpret_cast<const Bytef*>(bytes->constData()), uInt(bytes->size())) != crc)
            return QCoreApplication::translate("framework", "a parte %1 está danificada").arg(name);
        if (name.endsWith(QLatin1String(".xml")) || name.endsWith(QLatin1String(".rels"))) {
            QXmlStreamReader xml(*bytes);
            while (!xml.atEnd())
                xml.readNext();
            if (xml.hasError())
                return QCoreApplication::translate("framework", "a parte %1 está incompleta").arg(name);
        }
        workbook = workbook || name == QLatin1String("xl/workbook.xml");
    }
    return workbook ? QString() : QCoreApplication::translate("framework", "falta a parte xl/workbook.xml");
}

// The limit in force: the format's, or a smaller one the environment gives for tests.
int sheetRowsInForce()
{
    bool ok = false;
    const int given = qEnvironmentVariableIntValue("EST04_XLSX_SHEET_ROWS", &ok);
    return ok && given >= 2 && given < XlsxFile::kSheetRows ? given : XlsxFile::kSheetRows;
}

} // namespace

TooManyRows::TooManyRows(const QString& path, qint64 records, int sheetRows)
    : platform::Error(fileError(
        path, QCoreApplication::translate("framework", "uma planilha comporta %1 linhas (%2 sob a linha de títulos) e "
                                                       "a consulta tem %3 registros; restrinja a seleção")
                  .arg(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(sheetRows),
                       QLocale(QLocale::Portuguese, QLocale::Brazil).toString(sheetRows - 1),
                       QLocale(QLocale::Portuguese, QLocale::Brazil).toString(records)))),
      records_(records), sheetRows_(sheetRows)
{}

void XlsxFile::WorkbookCloser::operator()(lxw_workbook* workbook) const
{
    lxw_workbook_free(workbook);
}

XlsxFile::XlsxFile(const QString& path, const platform::FileRules& rules)
    : path_(path), file_(path, rules), sheetRows_(sheetRowsInForce())
{
    const QByteArray temporary = platform::fileNameBytes(file_.temporary());
    // The library makes short-lived files of its own (each opened, then unlinked at once) in the
    // folder it is given: a folder of the finished file's own, which a signal removes with all it
    // holds, so that none is left whenever the run ends.
    folder_ = platform::fileNameBytes(file_.scratchFolder());
    lxw_workbook_options options{};
    options.tmpdir = folder_.data();
    // The library opens the temporary by name and writes it in place, truncated.
    int systemError = 0;
    {
        const LibraryMessagesKeptOut quiet;
        errno = 0;
        workbook_.reset(workbook_new_opt(temporary.constData(), &options));
        systemError = errno;
    }
    if (!workbook_)
        throw fileError(path,
                        QCoreApplication::translate("framework", "o gravador de planilhas não foi iniciado")
                            + (systemError ? QStringLiteral(" (%1)").arg(qt_error_string(systemError)) : QString()));
    date_ = workbook_add_format(workbook_.get());
    dateTime_ = workbook_add_format(workbook_.get());
    if (!date_ || !dateTime_)
        throw fileError(path, QCoreApplication::translate("framework", "o gravador de planilhas não foi iniciado"));
    format_set_num_format(date_, "dd/mm/yyyy");
    format_set_num_format(dateTime_, "dd/mm/yyyy hh:mm:ss");
}

XlsxFile::~XlsxFile() = default;

int XlsxFile::addSheet(const QString& name)
{
    const QByteArray utf8 = name.toUtf8();
    lxw_worksheet* added = nullptr;
    {
        const LibraryMessagesKeptOut quiet;
        added = workbook_add_worksheet(workbook_.get(), name.isEmpty() ? nullptr : utf8.constData());
    }
    if (!added)
        throw fileError(path_,
                        QCoreApplication::translate("framework", "a planilha \"%1\" não pôde ser criada").arg(name));
    sheets_.push_back(added);
    sheetNames_.push_back(QByteArray(added->name));
    return int(sheets_.size()) - 1;
}

void XlsxFile::addColumnChartSheet(const QString& name, const QString& title, int tableSheet, int firstRow, int lastRow,
                                   int categories)
{
    const QByteArray table = sheetNames_.at(size_t(tableSheet));
    const LibraryMessagesKeptOut quiet;
    lxw_chartsheet* sheet = workbook_add_chartsheet(workbook_.get(), name.toUtf8().constData());
    lxw_chart* chart = workbook_add_chart(workbook_.get(), LXW_CHART_COLUMN_STACKED);
    if (!sheet || !chart)
        throw fileError(path_,
                        QCoreApplication::translate("framework", "o gráfico \"%1\" não pôde ser criado").arg(name));
    for (int row = firstRow; row <= lastRow && categories > 0; ++row) {
        lxw_chart_series* added = chart_add_series(chart, nullptr, nullptr);
        if (!added)
            throw fileError(path_,
                            QCoreApplication::translate("framework", "o gráfico \"%1\" não pôde ser criado").arg(name));
        chart_series_set_categories(added, table.constData(), 0, 1, 0, lxw_col_t(categories));
        chart_series_set_values(added, table.constData(), lxw_row_t(row), 1, lxw_row_t(row), lxw_col_t(categories));
        chart_series_set_name_range(added, table.constData(), lxw_row_t(row), 0);
    }
    chart_title_set_name(chart, title.toUtf8().constData());
    chart_legend_set_position(chart, LXW_CHART_LEGEND_RIGHT);
    check(chartsheet_set_chart(sheet, chart), QT_TRANSLATE_NOOP("framework", "gráfico"));
    chartSheets_.push_back(sheet);
}

lxw_worksheet* XlsxFile::sheet(int index) const
{
    return sheets_.at(size_t(index));
}

void XlsxFile::check(int error, const char* what) const
{
    if (error != LXW_NO_ERROR)
        throw fileError(path_, QStringLiteral("%1: %2").arg(QCoreApplication::translate("framework", what),
                                                            libraryError(lxw_error(error), 0)));
}

void XlsxFile::writeNumber(int sheet, int row, int column, double value)
{
    check(worksheet_write_number(this->sheet(sheet), lxw_row_t(row), lxw_col_t(column), value, nullptr),
          QT_TRANSLATE_NOOP("framework", "número"));
}

void XlsxFile::writeDateTime(int sheet, int row, int column, double days)
{
    lxw_format* format = days == std::floor(days) ? date_ : dateTime_;
    check(worksheet_write_number(this->sheet(sheet), lxw_row_t(row), lxw_col_t(column), days, format),
          QT_TRANSLATE_NOOP("framework", "data"));
}

void XlsxFile::writeText(int sheet, int row, int column, const QString& text)
{
    if (text.isEmpty())
        return;
    check(worksheet_write_string(this->sheet(sheet), lxw_row_t(row), lxw_col_t(column), text.toUtf8().constData(),
                                 nullptr),
          QT_TRANSLATE_NOOP("framework", "texto"));
}

void XlsxFile::setColumnWidth(int sheet, int column, double width)
{
    check(worksheet_set_column(this->sheet(sheet), lxw_col_t(column), lxw_col_t(column), width, nullptr),
          QT_TRANSLATE_NOOP("framework", "coluna"));
}

void XlsxFile::commit()
{
    if (!workbook_)
        throw fileError(path_, QCoreApplication::translate("framework", "a planilha já foi gravada"));
    if (sheets_.empty())
        addSheet(); // a workbook holds at least one sheet
    // Closing writes and frees the workbook, whatever it returns.
    lxw_error closed = LXW_NO_ERROR;
    int systemError = 0;
    {
        const LibraryMessagesKeptOut quiet;
        errno = 0;
        closed = workbook_close(workbook_.release());
        systemError = errno;
    }
    if (closed != LXW_NO_ERROR)
        throw fileError(path_, libraryError(closed, systemError));
    const QString fault = workbookFault(file_.contents());
    if (!fault.isEmpty()) {
        // The library does not check every write it makes: why one was refused, where it was.
        const QString refused = platform::writeRefusal(file_.temporary());
        throw fileError(path_, refused.isEmpty() ? fault : QStringLiteral("%1 (%2)").arg(fault, refused));
    }
    file_.commit();
}

} // namespace framework
