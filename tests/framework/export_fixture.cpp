/*
 * Creates an empty PRODUTO table in a scratch database and, each time a query is asked for, builds
 * a new one over it, declares the type and title of its five fields and only then opens it.
 */
#include "export_fixture.h"

ExportFixture::ExportFixture()
    : ScratchDatabase(QStringLiteral("export.db"),
                      {QStringLiteral("CREATE TABLE PRODUTO (NOME VARCHAR2(40), PRECO NUMBER, PESO NUMBER, QTD NUMBER, "
                                      "VALIDADE DATE)")})
{}

db::Query& ExportFixture::query()
{
    // Replaces the query of an earlier call, so a reference returned before is no longer valid.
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
