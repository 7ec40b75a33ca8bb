#include "export_fixture.h"

#include <sqlite3.h>

#include <stdexcept>

ExportFixture::ExportFixture()
{
    const QString file = dir_.filePath(QStringLiteral("export.db"));
    sqlite3* raw = nullptr;
    if (sqlite3_open(file.toUtf8().constData(), &raw) != SQLITE_OK)
        throw std::runtime_error("cannot create the export database");
    sqlite3_close(raw);
    host_ = db::openSqlite(file);
    exec(QStringLiteral("CREATE TABLE PRODUTO (NOME VARCHAR2(40), PRECO NUMBER, PESO NUMBER, QTD NUMBER, VALIDADE DATE)"));
    database_ = std::make_unique<db::Database>(QStringLiteral("Data_Base"));
    database_->adopt(QStringLiteral("Default"), QStringLiteral("SQLITE"), host_->nativeHandle());
}

ExportFixture::~ExportFixture()
{
    query_.reset();
    database_.reset();
    host_.reset();
}

void ExportFixture::exec(const QString& sql)
{
    char* message = nullptr;
    if (sqlite3_exec(static_cast<sqlite3*>(host_->nativeHandle()), sql.toUtf8().constData(), nullptr, nullptr,
                     &message) != SQLITE_OK) {
        const std::string text = message ? message : "sqlite error";
        sqlite3_free(message);
        throw std::runtime_error(text);
    }
}

db::Query& ExportFixture::query()
{
    query_ = std::make_unique<db::Query>();
    query_->setSql({QStringLiteral("SELECT NOME, PRECO, PESO, QTD, VALIDADE"), QStringLiteral("FROM PRODUTO"),
                    QStringLiteral("ORDER BY NOME")});
    query_->defineField(QStringLiteral("NOME"), db::FieldType::String, QStringLiteral("Produto"));
    query_->defineField(QStringLiteral("PRECO"), db::FieldType::Bcd, QString::fromUtf8("Preço"));
    query_->defineField(QStringLiteral("PESO"), db::FieldType::Float, QStringLiteral("Peso"));
    query_->defineField(QStringLiteral("QTD"), db::FieldType::Integer, QStringLiteral("Quantidade"));
    query_->defineField(QStringLiteral("VALIDADE"), db::FieldType::DateTime, QStringLiteral("Validade"));
    query_->open();
    return *query_;
}
