/*
 * Runs the short statements the windows share, on the connection registered as Data_Base, which
 * must be open by then. Each function makes its own query object, so no state is kept between
 * calls. Most only read; LeParametrosSessao() also deletes the rows it hands over, so its result
 * can be had once.
 */
#include "session/U_KORVO.h"

#include "platform/db/query.h"

namespace {
const QString kAlias = QStringLiteral("Data_Base");

// Upper case for the letters a to z only; accented letters keep their case.
QString upperAscii(QString s)
{
    // "José" becomes "JOSé": the accented letter lies outside a to z and is left alone.
    for (QChar& c : s)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    return s;
}
} // namespace

QString NomeEmpresa(double codigo)
{
    if (codigo <= 0)
        return QStringLiteral("<Todas>");
    db::Query q(kAlias);
    q.addSql(QStringLiteral("select RAZAO_SOCIAL NOME from KORVO_FIS.EMPRESA WHERE Codigo_Empresa=:empresa"));
    q.setFloat(QStringLiteral("empresa"), codigo);
    q.open();
    if (q.isEmpty())
        return {};
    return upperAscii(q.fieldByName(QStringLiteral("NOME")).asString());
}

std::unique_ptr<QImage> LogotipoEmpresa()
{
    try {
        db::Query q(kAlias);
        q.addSql(QStringLiteral("SELECT LOGOTIPO FROM KORVO_FIS.EMPRESA"));
        q.addSql(QStringLiteral(" WHERE CODIGO_EMPRESA = KORVO.PKG_KORVO.GET_EMPRESA"));
        q.open();
        if (q.isEmpty() || q.fieldByName(QStringLiteral("LOGOTIPO")).isNull())
            return nullptr;
        auto image = std::make_unique<QImage>();
        if (!image->loadFromData(q.fieldByName(QStringLiteral("LOGOTIPO")).asBytes(), "BMP"))
            return nullptr;
        return image;
    } catch (...) { // a missing logo is never an error
        return nullptr;
    }
}

db::Value BuscaCampo(const QString& tabela, const QString& campo, const QString& campoChave, const QString& condicao,
                     const db::Value& chave)
{
    db::Query q(kAlias);
    // The key is bound as text under the name "1", while the table and column names are spliced in
    // and so must never come from user input.
    q.addSql(QStringLiteral("SELECT ") + campo + QStringLiteral(" FROM ") + tabela + QStringLiteral(" WHERE ")
             + campoChave + QStringLiteral(" = :1"));
    // The parentheses keep an OR inside the condition from getting round the key comparison.
    if (!condicao.isEmpty())
        q.addSql(QStringLiteral("AND (") + condicao + QStringLiteral(")"));
    q.setText(QStringLiteral("1"), chave.toString());
    q.open();
    if (q.isEmpty())
        return {};
    // When several rows match, the first one fetched decides.
    return q.field(0).value();
}

db::Value EmpresaAtual()
{
    db::Query q(kAlias);
    q.addSql(QStringLiteral("select KORVO.PKG_KORVO.Get_Empresa EMPRESA from dual"));
    q.open();
    const db::Field& f = q.fieldByName(QStringLiteral("EMPRESA"));
    return db::Value(int(f.isNull() ? 0 : f.asInteger()));
}

db::DateTime DataServidor()
{
    db::Query q(kAlias);
    q.addSql(QStringLiteral("SELECT SYSDATE \"Data\" FROM DUAL"));
    q.open();
    return q.fieldByName(QStringLiteral("Data")).asDateTime();
}

QString LeParametrosSessao()
{
    const QString prefix = QStringLiteral("*BDE*");
    QString text;
    {
        // The block ends the reading query before the delete runs. In LIKE the asterisks are
        // ordinary characters and only the percent sign is a wildcard.
        db::Query q(kAlias);
        q.addSql(QStringLiteral("select * from korvo.korvo_session where name like '*BDE*%' order by n_value"));
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            QString name = q.fieldByName(QStringLiteral("name")).asString();
            // A row named "*BDE*LANGUAGE" with c_value "2" becomes the line "LANGUAGE=2", the form
            // dbSync() splits and passes to setParams().
            name.remove(prefix, Qt::CaseSensitive);
            text +=
                name + QLatin1Char('=') + q.fieldByName(QStringLiteral("c_value")).asString() + QStringLiteral("\r\n");
        }
    }
    db::Query del(kAlias);
    del.addSql(QStringLiteral("delete korvo.korvo_session where name like '*BDE*%'"));
    del.execSql();
    return text;
}
