#pragma once
// A level of grouping: a new group starts whenever the break field's value changes from one row
// to the next; its header prints before the group's first row and its footer after its last.
#include <memory>

#include <QString>

#include "platform/report/band.h"

namespace report {

class Group {
public:
    Group(Report& report, int index, QString breakField);
    ~Group();
    Group(const Group&) = delete;
    Group& operator=(const Group&) = delete;

    int index() const { return index_; } // 0 is the outermost group
    const QString& breakField() const { return breakField_; }
    void setBreakField(const QString& field) { breakField_ = field; }

    Band& header() { return header_; }
    const Band& header() const { return header_; }
    Band& footer() { return footer_; }
    const Band& footer() const { return footer_; }

    // The header prints again at the top of every page the group runs onto, under the page
    // header and under the reprinted headers of the groups around it, so that a page says whose
    // rows it continues; while it does, Report::reprintingHeader() is true for its beforePrint.
    bool reprintsHeader() const { return reprintsHeader_; }
    void setReprintsHeader(bool on) { reprintsHeader_ = on; }

private:
    int index_;
    QString breakField_;
    bool reprintsHeader_ = false;
    Band header_;
    Band footer_;
};

} // namespace report
