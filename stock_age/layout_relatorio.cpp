#include "stock_age/layout_relatorio.h"

#include "host/U_KORVO.h"
#include "platform/report/label.h"
#include "platform/report/report.h"

namespace stock_age {

LayoutRelatorio::LayoutRelatorio() : ppRelatorio_(std::make_unique<report::Report>())
{
    report::Report& r = *ppRelatorio_;
    r.pageSetup().orientation = QPageLayout::Landscape;
    r.pageHeader().add<report::Label>(QStringLiteral("ppLabelTituloRelatorio"), QRectF(150, 2, 134, 7),
                                      QStringLiteral("Idade do Estoque"));
    r.pageHeader().setHeight(10);
    buscarLogotipo = [] { return LogotipoEmpresa(); };
}

LayoutRelatorio::~LayoutRelatorio() = default;

void LayoutRelatorio::definirConsulta(db::Query& Q_Relatorio)
{
    ppRelatorio_->setQuery(Q_Relatorio);
}

void LayoutRelatorio::definirTitulo(TipoRelatorio tipo)
{
    ppRelatorio_->element<report::Label>(QStringLiteral("ppLabelTituloRelatorio"))
        .setCaption(tipo == TipoRelatorio::IdadeEstoque ? QStringLiteral("Idade do Estoque")
                                                        : QStringLiteral("Vencimentos do Estoque"));
}

void LayoutRelatorio::ppRelatorioBeforePrint() {}

void LayoutRelatorio::ppHeaderBand1BeforePrint() {}

} // namespace stock_age
