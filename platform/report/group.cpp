/*
 * Builds a group's header and footer bands, handing each the report, its kind and this group.
 */
#include "platform/report/group.h"

namespace report {

Group::Group(Report& report, int index, QString breakField)
    : index_(index), breakField_(std::move(breakField)), header_(report, BandKind::GroupHeader, this),
      footer_(report, BandKind::GroupFooter, this)
{}

Group::~Group() = default;

} // namespace report
