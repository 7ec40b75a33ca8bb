#include "platform/db/sqlite_error_messages.h"

#include <QRegularExpression>

namespace db::sqlite {

namespace {

// One known error: the text that identifies it in the raw message and the message the user reads.
// A message with "%1" takes the value the raw text quotes (a typed value, never a name of the
// database). The first entry whose text occurs in the raw message wins, so the more particular
// texts come first.
struct KnownError {
    const char* needle;
    const char* message;
};

constexpr KnownError kKnownErrors[] = {
    // Constraint violations.
    {"UNIQUE constraint failed",
     "Registro já cadastrado: já existe um registro com este código ou valor. Informe outro valor e grave novamente."},
    {"NOT NULL constraint failed",
     "Campo obrigatório não preenchido. Informe todos os campos obrigatórios e grave novamente."},
    {"CHECK constraint failed", "Valor não permitido para este campo. Corrija o valor informado e grave novamente."},
    {"FOREIGN KEY constraint failed",
     "O registro está relacionado a outros registros: verifique os códigos informados ou exclua antes os registros "
     "que dependem dele."},
    {"ORA-00001", "Registro já cadastrado: já existe um registro com este código ou valor. Informe outro valor e grave "
                  "novamente."},
    {"ORA-01400", "Campo obrigatório não preenchido. Informe todos os campos obrigatórios e grave novamente."},
    // Numbers, dates and values the windows convert.
    {"ORA-01722", "Número inválido: verifique os valores numéricos informados."},
    {"is not a valid number", "%1 não é um número válido. Corrija o valor informado."},
    {"is not a valid floating point value", "%1 não é um número válido. Corrija o valor informado."},
    {"is not a valid integer value", "%1 não é um número inteiro válido. Corrija o valor informado."},
    {"is not a valid date", "%1 não é uma data válida. Informe a data no formato dia/mês/ano."},
    {"Could not convert variant",
     "Código não encontrado: um valor necessário para a operação não existe no cadastro. Verifique os códigos "
     "informados."},
    // The database file and its locks.
    {"database is locked",
     "O banco de dados está ocupado por outro usuário ou programa. Aguarde alguns instantes e tente novamente."},
    {"database table is locked",
     "O banco de dados está ocupado por outro usuário ou programa. Aguarde alguns instantes e tente novamente."},
    {"attempt to write a readonly database",
     "O banco de dados está aberto somente para leitura e não aceita gravações. Peça ao responsável pelo sistema "
     "permissão de gravação no banco de dados."},
    {"database or disk is full",
     "Não há espaço em disco para gravar no banco de dados. Libere espaço no disco e tente novamente."},
    {"no such table",
     "O banco de dados não tem uma tabela de que o sistema precisa. Verifique se o banco de dados foi atualizado para "
     "esta versão do sistema ou procure o suporte."},
    {"no such column",
     "O banco de dados não tem um campo de que o sistema precisa. Verifique se o banco de dados foi atualizado para "
     "esta versão do sistema ou procure o suporte."},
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
    static const QRegularExpression quoted(QStringLiteral("'([^']*)'"));
    const QRegularExpressionMatch m = quoted.match(rawText);
    return m.hasMatch() ? m.captured(0) : QStringLiteral("O valor informado");
}

} // namespace

QString engineErrorMessage(const QString& rawText)
{
    for (const KnownError& known : kKnownErrors) {
        if (!rawText.contains(QLatin1StringView(known.needle), Qt::CaseSensitive))
            continue;
        QString message = QString::fromUtf8(known.message);
        if (message.contains(QLatin1StringView("%1")))
            message = message.arg(quotedValue(rawText));
        return message;
    }
    return {};
}

QString engineErrorMessage(const QString& rawText, const QString& otherwise)
{
    const QString message = engineErrorMessage(rawText);
    return message.isEmpty() ? otherwise : message;
}

} // namespace db::sqlite
