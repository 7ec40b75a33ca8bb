/*
 * Keeps the elements of one strip of the report and their names distinct. The add() template
 * builds an element and hands it to adopt(), which asks the report about the name, then points the
 * element back at its band and takes ownership.
 */
#include "platform/report/band.h"

#include "platform/errors.h"
#include "platform/report/report.h"

namespace report {

QString bandKindName(BandKind kind)
{
    switch (kind) {
    case BandKind::Title: return QStringLiteral("Title");
    case BandKind::PageHeader: return QStringLiteral("PageHeader");
    case BandKind::GroupHeader: return QStringLiteral("GroupHeader");
    case BandKind::Detail: return QStringLiteral("Detail");
    case BandKind::GroupFooter: return QStringLiteral("GroupFooter");
    case BandKind::Summary: return QStringLiteral("Summary");
    case BandKind::FinalPage: return QStringLiteral("FinalPage");
    case BandKind::PageFooter: return QStringLiteral("PageFooter");
    }
    return {};
}

// A group header starts out kept with the band after it, and a final page starts on a new page;
// the setters can change both.
Band::Band(Report& report, BandKind kind, const Group* group)
    : report_(report), kind_(kind), group_(group), keepWithNext_(kind == BandKind::GroupHeader),
      startsNewPage_(kind == BandKind::FinalPage)
{}

Band::~Band() = default;

Element* Band::findElement(const QString& name) const
{
    for (const auto& e : elements_) {
        if (e->name() == name)
            return e.get();
    }
    return nullptr;
}

void Band::adopt(std::unique_ptr<Element> element)
{
    // Checked before anything changes, so a duplicate name throws with the band as it was. Empty
    // names skip the check.
    if (!element->name().isEmpty() && report_.findElement(element->name()))
        throw platform::Error(QStringLiteral("O relatório já tem um elemento chamado %1").arg(element->name()));
    element->band_ = this;
    elements_.push_back(std::move(element));
}

} // namespace report
