/*
 * Turns raw error texts of either engine, SQLite or Oracle, into Portuguese messages for the user.
 * One constant table pairs a fragment of the raw text with its message, and a lookup walks it from
 * the top until a fragment occurs in the text. Where the message has a placeholder, the value
 * quoted in the raw text is put in before it is returned. The same table is also handed out as a
 * read-only view, so both uses share one set of entries and one order. Nothing here changes after
 * start-up, so calls need no particular order.
 */
#include "platform/db/sqlite_error_messages.h"

#include <QRegularExpression>

namespace db {

namespace {

// Wordings used by more than one table entry are named constants, so that an SQLite text and the
// ORA code for the same condition give the user the same message. This one serves two SQLite lock
// texts and three ORA codes.
constexpr char kBusy[] =
    "O banco de dados está ocupado por outro usuário ou programa. Aguarde alguns instantes e tente novamente.";
constexpr char kReadOnly[] = "O banco de dados está aberto somente para leitura e não aceita gravações. Peça ao "
                             "responsável pelo sistema permissão de gravação no banco de dados.";
constexpr char kDiskFull[] =
    "Não há espaço em disco para gravar no banco de dados. Libere espaço no disco e tente novamente.";
constexpr char kNoTable[] = "O banco de dados não tem uma tabela de que o sistema precisa. Verifique se o banco de "
                            "dados foi atualizado para esta versão do sistema ou procure o suporte.";
constexpr char kNoColumn[] = "O banco de dados não tem um campo de que o sistema precisa. Verifique se o banco de "
                             "dados foi atualizado para esta versão do sistema ou procure o suporte.";
constexpr char kUnique[] =
    "Registro já cadastrado: já existe um registro com este código ou valor. Informe outro valor e grave novamente.";
constexpr char kNotNull[] = "Campo obrigatório não preenchido. Informe todos os campos obrigatórios e grave novamente.";
constexpr char kCheck[] = "Valor não permitido para este campo. Corrija o valor informado e grave novamente.";
// Names both causes because SQLite reports a missing parent and a remaining child with the same
// text; ORA-02291 and ORA-02292 tell them apart but share this message.
constexpr char kForeignKey[] = "O registro está relacionado a outros registros: verifique os códigos informados ou "
                               "exclua antes os registros que dependem dele.";
// The placeholder is filled with the quotes included, so the raw text 'abc' is not a valid number
// gives 'abc' não é um número válido.
constexpr char kNotANumber[] = "%1 não é um número válido. Corrija o valor informado.";
constexpr char kConnectionLost[] = "A conexão com o servidor do banco de dados foi perdida. Verifique a rede e o "
                                   "servidor e abra o sistema novamente.";

// The errors, in the order they are looked for.
constexpr KnownEngineError kKnownErrors[] = {
    // Constraint violations.
    {"UNIQUE constraint failed", kUnique},
    {"NOT NULL constraint failed", kNotNull},
    {"CHECK constraint failed", kCheck},
    {"FOREIGN KEY constraint failed", kForeignKey},
    {"ORA-00001", kUnique},
    {"ORA-01400", kNotNull},
    {"ORA-02290", kCheck},
    {"ORA-02291", kForeignKey},
    {"ORA-02292", kForeignKey},
    // Numbers, dates and values the windows convert.
    {"ORA-01722", "Número inválido: verifique os valores numéricos informados."},
    {"is not a valid number", kNotANumber},
    {"is not a valid floating point value", kNotANumber},
    {"is not a valid integer value", "%1 não é um número inteiro válido. Corrija o valor informado."},
    {"is not a valid date", "%1 não é uma data válida. Informe a data no formato dia/mês/ano."},
    {"Could not convert variant",
     "Código não encontrado: um valor necessário para a operação não existe no cadastro. Verifique os códigos "
     "informados."},
    // The database file and its locks.
    {"database is locked", kBusy},
    {"database table is locked", kBusy},
    {"attempt to write a readonly database", kReadOnly},
    {"database or disk is full", kDiskFull},
    {"no such table", kNoTable},
    {"no such column", kNoColumn},
    // The same errors on the database server, as its driver names them, and the server's own.
    {"ORA-00054", kBusy},
    {"ORA-00060", kBusy},
    {"ORA-08177", kBusy},
    {"ORA-16000", kReadOnly},
    {"ORA-01653", kDiskFull},
    {"ORA-00942", kNoTable},
    {"no such routine",
     "O banco de dados não tem uma rotina de que o sistema precisa. Verifique se o banco de dados foi atualizado para "
     "esta versão do sistema ou procure o suporte."},
    {"ORA-00904", kNoColumn},
    {"ORA-03113", kConnectionLost},
    {"ORA-03114", kConnectionLost},
    {"Cannot connect to the database server",
     "Não foi possível conectar ao servidor do banco de dados. Verifique o servidor e a rede e tente novamente."},
    {"The database server did not answer within",
     "O servidor do banco de dados não respondeu dentro do tempo de espera e a operação foi cancelada. Verifique o "
     "servidor e a rede e tente novamente."},
    {"ORA-01013", "Consulta cancelada pelo usuário."},
    {"file is not a database",
     "O arquivo do banco de dados está danificado ou não é um banco de dados do sistema. Procure o suporte para "
     "restaurar uma cópia de segurança."},
    {"database disk image is malformed",
     "O arquivo do banco de dados está danificado. Procure o suporte para restaurar uma cópia de segurança."},
    {"disk I/O error",
     "Não foi possível ler ou gravar o arquivo do banco de dados. Verifique o disco e a rede e tente novamente."},
    {"unable to open database file",
     "Não foi possível abrir o arquivo do banco de dados. Verifique se o arquivo existe e se há permissão de acesso."},
    {"Database file not found",
     "Não foi possível abrir o arquivo do banco de dados. Verifique se o arquivo existe e se há permissão de acesso."},
};

// The value a conversion error quotes at its start: 'abc' is not a valid number.
QString quotedValue(const QString& rawText)
{
    // Static, so the pattern is built once. It also accepts an empty pair of quotes, which then
    // appears in the message as ''.
    static const QRegularExpression quoted(QStringLiteral("'([^']*)'"));
    const QRegularExpressionMatch m = quoted.match(rawText);
    // Capture 0 is the whole match with its quotes; capture 1 would drop them. Without a quoted
    // value, a general subject keeps the sentence grammatical.
    return m.hasMatch() ? m.captured(0) : QStringLiteral("O valor informado");
}

} // namespace

std::span<const KnownEngineError> knownEngineErrors()
{
    // The view points into a constant array with static storage, so it stays valid for the whole
    // run and the caller frees nothing.
    return kKnownErrors;
}

namespace sqlite {

QString engineErrorMessage(const QString& rawText)
{
    // Table order decides, not the position in the raw text: a new entry whose fragment contains
    // another's must stand above it.
    for (const KnownEngineError& known : kKnownErrors) {
        // A substring test, so prefixes and details around the fragment do not matter, but its
        // letter case must match exactly.
        if (!rawText.contains(QLatin1StringView(known.needle), Qt::CaseSensitive))
            continue;
        // The messages hold accented letters in UTF-8, while the fragments are plain ASCII and can
        // be compared as Latin-1.
        QString message = QString::fromUtf8(known.message);
        // QString::arg warns when the text has no placeholder, so it is called only for messages
        // that have one.
        if (message.contains(QLatin1StringView("%1")))
            message = message.arg(quotedValue(rawText));
        return message;
    }
    return {};
}

QString engineErrorMessage(const QString& rawText, const QString& otherwise)
{
    const QString message = engineErrorMessage(rawText);
    // Empty can stand for "not known" because no table entry has an empty message.
    return message.isEmpty() ? otherwise : message;
}

} // namespace sqlite

} // namespace db
