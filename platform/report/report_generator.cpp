/*
 * Lays a report out page by page from its row source. fill() reads one row at a time and queues
 * the bands it causes, each built at once into an Instance whose items are measured from the
 * band's own top. nextPage() takes instances from the front of the queue, splits or holds back
 * those that do not fit, and place() moves them to their position on the page. Totals, current row
 * and page number are shared state that build() reads as it runs, so the order in which bands are
 * queued decides what they print.
 */
#include "platform/report/report_generator.h"

#include <algorithm>
#include <cmath>

#include <QScopedValueRollback>

#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/report/calc_field.h"
#include "platform/report/check_box.h"
#include "platform/report/field_text.h"
#include "platform/report/report.h"
#include "platform/report/text_element.h"

namespace report {

namespace {

// Absorbs rounding when heights are added up; without it a band that fits exactly could be pushed
// to the next page.
constexpr double kEpsilon = 1e-6; // mm

double clampedHeight(double h)
{
    return std::max(0.0, h);
}

} // namespace

ReportGenerator::ReportGenerator(Report& report)
    : report_(report), source_(report.dataSource()),
      printTime_(report.clock_ ? report.clock_() : platform::Clock::now()),
      printable_(report.pageSetup().printableRect()), paper_(report.pageSetup().paperSize())
{
    // Copied before beforePrint so that the event can already read it. The event runs ahead of the
    // loops below, so the groups and elements it adds are included.
    report_.printTime_ = printTime_;
    if (report_.beforePrint)
        report_.beforePrint(report_);
    if (source_)
        source_->first();
    validateFields();

    // Runs parallel to groups_. A group without a break field gets -1 and starts anew only with
    // the first row or with an outer group.
    for (const auto& g : report_.groups_)
        groupFields_.push_back(fieldIndex(g->breakField()));
    for (const Band* band : report_.bands()) {
        for (const auto& e : band->elements()) {
            if (const auto* calc = dynamic_cast<const CalcField*>(e.get())) {
                calcIndex_.insert(calc, int(calcs_.size()));
                // Field -1 means no field, which lets a count take in each row; reset group -1
                // means a total over the whole report.
                calcs_.push_back({calc, calc->field().isEmpty() ? -1 : fieldIndex(calc->field()),
                                  calc->resetGroup() ? calc->resetGroup()->index() : -1, 0.0});
            } else if (const auto* chart = dynamic_cast<const BarChart*>(e.get())) {
                // The fields follow the order of the categories, so position k in both is also
                // position k in a series' sums.
                Chart c{chart, {}, fieldIndex(chart->seriesField()), {}};
                for (const BarChart::Category& category : chart->categories())
                    c.fields.push_back(fieldIndex(category.field));
                charts_.push_back(std::move(c));
            }
        }
    }
}

ReportGenerator::~ReportGenerator() = default;

const platform::FormatSettings& ReportGenerator::settings() const
{
    return report_.formatSettings();
}

QDateTime ReportGenerator::printTime() const
{
    return printTime_;
}

int ReportGenerator::fieldIndex(const QString& name) const
{
    if (!source_ || name.isEmpty())
        return -1;
    const auto it = fieldIndexes_.constFind(name);
    if (it != fieldIndexes_.cend())
        return *it;
    const int index = source_->fieldIndex(name);
    // Misses are remembered as -1 too, so each name asks the source once per generation.
    fieldIndexes_.insert(name, index);
    return index;
}

// A field name that is not in the data is a mistake in the report's definition: say so before
// anything prints rather than printing blanks.
void ReportGenerator::validateFields() const
{
    // Without a source no name can be checked, and fields print as Null.
    if (!source_)
        return;
    const auto check = [this](const QString& field, const QString& owner) {
        if (!field.isEmpty() && fieldIndex(field) < 0)
            throw platform::Error(
                QStringLiteral("O campo %1 (%2) não existe nos dados do relatório").arg(field, owner));
    };
    for (const auto& g : report_.groups_)
        check(g->breakField(), QStringLiteral("grupo %1").arg(g->index() + 1));
    for (const Band* band : report_.bands()) {
        for (const auto& e : band->elements()) {
            if (const auto* f = dynamic_cast<const FieldText*>(e.get()))
                check(f->field(), f->name());
            else if (const auto* c = dynamic_cast<const CalcField*>(e.get()))
                check(c->field(), c->name());
            else if (const auto* b = dynamic_cast<const CheckBox*>(e.get()))
                check(b->field(), b->name());
            else if (const auto* chart = dynamic_cast<const BarChart*>(e.get())) {
                check(chart->seriesField(), chart->name());
                for (const BarChart::Category& category : chart->categories())
                    check(category.field, chart->name());
            }
        }
    }
}

db::Value ReportGenerator::fieldValue(const QString& name) const
{
    if (!contextRow_)
        return {};
    // A name that is unknown here gives Null instead of an error, because events may ask for names
    // that validateFields() has not seen.
    const int index = fieldIndex(name);
    return index < 0 || size_t(index) >= contextRow_->size() ? db::Value() : (*contextRow_)[size_t(index)];
}

double ReportGenerator::calcValue(const CalcField& calc) const
{
    const auto it = calcIndex_.constFind(&calc);
    return it == calcIndex_.cend() ? 0.0 : calcs_[size_t(*it)].value;
}

const ChartSums* ReportGenerator::chartSums(const BarChart& chart) const
{
    for (const Chart& c : charts_) {
        if (c.element == &chart)
            return &c.sums;
    }
    return nullptr;
}

ReportGenerator::RowPtr ReportGenerator::snapshot() const
{
    // The values are copied because footers and reprinted headers need a row after the source has
    // moved on. Instances share the copy through the pointer. The source must stand on a row.
    auto row = std::make_shared<Row>();
    const int n = source_->fieldCount();
    row->reserve(size_t(n));
    for (int i = 0; i < n; ++i)
        row->push_back(source_->value(i));
    return row;
}

void ReportGenerator::accumulate(const Row& row)
{
    for (Calc& c : calcs_) {
        // For values 10, Null and 5, a count on the field gives 2 and a sum gives 15; a count
        // without a field gives 3.
        if (c.element->function() == CalcField::Function::Count) {
            if (c.field < 0 || !row[size_t(c.field)].isNull())
                c.value += 1;
        } else if (c.field >= 0 && !row[size_t(c.field)].isNull()) {
            c.value += row[size_t(c.field)].toDouble();
        }
    }
    for (Chart& c : charts_) {
        const QString series = c.seriesField >= 0 ? row[size_t(c.seriesField)].toString() : QString();
        std::vector<double>& sums = c.sums.values[size_t(c.element->seriesIndex(c.sums, series))];
        for (size_t k = 0; k < c.fields.size() && k < sums.size(); ++k) {
            const int f = c.fields[k];
            if (f >= 0 && !row[size_t(f)].isNull())
                sums[k] += row[size_t(f)].toDouble();
        }
    }
}

// Queues the bands of the next row (footers of the groups it ends, headers of the groups it
// starts, its detail) or, past the last row, the last footers and the summary.
bool ReportGenerator::fill()
{
    // True means that the stage or row advanced, not that something was queued: hidden or empty
    // bands add nothing. Callers therefore loop until the queue has a band or fill() gives false.
    switch (stage_) {
    case Stage::Done: return false;
    case Stage::Start:
        stage_ = Stage::Rows;
        // The title sees the first row, but the source does not move, so the next call reads that
        // row again for its detail.
        queue(report_.title(), source_ && !source_->eof() ? snapshot() : RowPtr());
        return true;
    case Stage::Rows: break;
    }
    const int groups = int(report_.groups_.size());
    if (!source_ || source_->eof()) {
        // Without any row no group was opened, so no footer is due; the summary and final page are
        // still queued, with a null row.
        if (lastRow_) {
            for (int g = groups - 1; g >= 0; --g)
                queue(report_.groups_[size_t(g)]->footer(), lastRow_);
        }
        queue(report_.summary(), lastRow_);
        queue(report_.finalPage(), lastRow_);
        stage_ = Stage::Done;
        return true;
    }
    RowPtr row = snapshot();
    int level = groups; // the outermost group that starts anew with this row
    if (!lastRow_) {
        level = 0;
    } else {
        // Compared from the outermost group inwards, stopping at the first change. With two
        // groups, going from (A, 1) to (A, 2) gives level 1; going from (A, 2) to (B, 2) gives
        // level 0, so the inner group starts anew although its value is the same.
        for (int g = 0; g < groups; ++g) {
            const int f = groupFields_[size_t(g)];
            if (f >= 0 && !((*row)[size_t(f)] == (*lastRow_)[size_t(f)])) {
                level = g;
                break;
            }
        }
    }
    // Footers come before the reset below and take the previous row, so they print the totals and
    // values of the group that ends. They close from the innermost outwards.
    if (lastRow_) {
        for (int g = groups - 1; g >= level; --g)
            queue(report_.groups_[size_t(g)]->footer(), lastRow_);
    }
    // Each total is set to zero just before the header of its group is built, and the new row is
    // added only after the headers.
    for (int g = level; g < groups; ++g) {
        for (Calc& c : calcs_) {
            if (c.resetGroup >= level && c.resetGroup == g)
                c.value = 0;
        }
        queue(report_.groups_[size_t(g)]->header(), row);
    }
    // Added before the detail is built, so a running total printed in a row includes that row.
    accumulate(*row);
    queue(report_.detail(), row);
    lastRow_ = row;
    source_->next();
    return true;
}

void ReportGenerator::queue(Band& band, RowPtr row)
{
    if (auto instance = build(band, std::move(row)))
        queue_.push_back(std::move(*instance));
}

std::optional<ReportGenerator::Instance> ReportGenerator::build(Band& band, RowPtr row)
{
    // From here fieldValue() answers from this row, for the event as well as for the element
    // texts.
    contextRow_ = row;
    // The event runs before the visibility test so that it can show or hide its own band, or
    // change its elements, for this row.
    if (band.beforePrint)
        band.beforePrint(band);
    if (!band.isVisible() || band.isEmpty())
        return std::nullopt;

    const double left = printable_.left();
    // A negative cutAt_ means the whole band. With a cut at 20 mm, a 35 mm band becomes 20 mm high
    // and elements starting at 20 mm or lower are left out.
    const bool cut = cutAt_ >= 0;
    const double design = cut ? std::min(cutAt_, band.height()) : band.height();
    const auto& elements = band.elements();
    // An element left out of a band printed in part.
    const auto leftOut = [&](const Element& e) { return cut && e.rect().top() >= cutAt_ - kEpsilon; };

    // Texts first: stretching ones decide the band's height.
    std::vector<std::optional<PlacedItem>> placed(elements.size());
    double height = design;
    bool splittable = false;
    for (size_t i = 0; i < elements.size(); ++i) {
        const Element& e = *elements[i];
        const TextElement* text = e.asText();
        if (!e.isVisible() || !text || leftOut(e))
            continue;
        PlacedItem& item = placed[i].emplace();
        text->place(e.rect().translated(left, 0), *this, item);
        if (text->stretches()) {
            // The gap designed below the text is kept. In a 10 mm band with a text from 2 to 8 mm,
            // the gap is 2; if the text stretches down to 20, the band becomes 22 mm high.
            // Starting from the designed height, it never shrinks.
            const double bottomGap = std::max(0.0, design - e.rect().bottom());
            height = std::max(height, item.rect.bottom() + bottomGap);
            splittable = splittable || item.lines.size() > 1;
        }
    }
    // Known only after the texts are placed, which is why the other elements wait for a second
    // pass.
    const double growth = height - design;

    // Then the rest, grown with the band where they stretch with it. An element of several
    // items (a chart) keeps them apart, in the element's place among the others.
    std::vector<std::pair<size_t, std::vector<PlacedItem>>> composite;
    for (size_t i = 0; i < elements.size(); ++i) {
        const Element& e = *elements[i];
        if (!e.isVisible() || e.asText() || leftOut(e))
            continue;
        QRectF r = e.rect().translated(left, 0);
        if (e.isComposite()) {
            std::vector<PlacedItem> parts;
            e.placeItems(r, *this, parts);
            // The element's position is stored with its parts so that the merge below can put them
            // back in order, which decides what is painted over what.
            composite.emplace_back(i, std::move(parts));
            continue;
        }
        PlacedItem item;
        // In the example of a band grown from 10 to 22 mm, a 10 mm frame becomes 22 mm high.
        // followsBand later lets a page break cut through it.
        if (e.stretchesWithBand()) {
            r.setHeight(r.height() + growth);
            item.followsBand = true;
        }
        if (e.place(r, *this, item))
            placed[i] = std::move(item);
    }

    Instance inst;
    inst.band = &band;
    inst.group = band.group() ? band.group()->index() : -1;
    inst.row = row;
    inst.height = height;
    inst.splittable = splittable;
    inst.items.reserve(elements.size());
    // The composites were collected in element order, so one iterator moving forward is enough to
    // merge them.
    auto parts = composite.begin();
    for (size_t i = 0; i < elements.size(); ++i) {
        if (parts != composite.end() && parts->first == i) {
            for (PlacedItem& item : parts->second)
                inst.items.push_back(std::move(item));
            ++parts;
            continue;
        }
        if (!placed[i])
            continue;
        placed[i]->name = elements[i]->name();
        inst.items.push_back(std::move(*placed[i]));
    }
    return inst;
}

void ReportGenerator::place(Instance& instance, double y, Page& page) const
{
    PlacedBand band;
    band.kind = instance.band->kind();
    band.name = instance.band->name();
    band.group = instance.group;
    band.rect = QRectF(printable_.left(), y, printable_.width(), instance.height);
    band.continued = instance.continued;
    // The band finds its items on the page as a range, so they have to be added together, right
    // after this count is taken.
    band.firstItem = int(page.items.size());
    band.itemCount = int(instance.items.size());
    page.bands.push_back(band);
    for (PlacedItem& item : instance.items) {
        item.rect.translate(0, y);
        for (TextLine& l : item.lines)
            l.origin.ry() += y;
        page.items.push_back(std::move(item));
    }
    // The items were moved out, so an instance can be placed only once; its height stays readable.
    instance.items.clear();
}

// Where a band that does not fit in `available` can be cut: above the first line of stretched
// text or element that would cross the limit. Items that follow the band are cut anywhere.
double ReportGenerator::cutPoint(const Instance& instance, double available)
{
    // With 10 mm available and 4 mm lines starting at 0, 4 and 8, the third would end at 12, so
    // the cut is at 8. A single item from 5 to 12 would bring it up to 5. Zero means that nothing
    // can stay above the cut.
    double cut = std::min(instance.height, available);
    for (const PlacedItem& item : instance.items) {
        if (item.followsBand)
            continue;
        if (item.kind == ItemKind::Text && item.lines.size() > 1) {
            for (const TextLine& l : item.lines) {
                const double top = l.origin.y() - item.ascent;
                if (top + item.lineSpacing > available + kEpsilon)
                    cut = std::min(cut, top);
            }
        } else if (item.rect.bottom() > available + kEpsilon) {
            cut = std::min(cut, item.rect.top());
        }
    }
    return std::max(0.0, cut);
}

std::pair<ReportGenerator::Instance, ReportGenerator::Instance> ReportGenerator::split(Instance& instance, double cut)
{
    Instance first;
    Instance rest;
    first.band = rest.band = instance.band;
    first.group = rest.group = instance.group;
    first.row = rest.row = instance.row;
    first.continued = instance.continued;
    // Marks the remainder as already begun, so a band that starts a new page does not force
    // another one for it.
    rest.continued = true;
    first.height = cut;
    rest.height = clampedHeight(instance.height - cut);
    // Items of the remainder are measured from its own top: cut at 8, a line with its origin at 11
    // moves to 3.
    const auto moveUp = [cut](PlacedItem& item) {
        item.rect.translate(0, -cut);
        for (TextLine& l : item.lines)
            l.origin.ry() -= cut;
    };
    for (PlacedItem& item : instance.items) {
        // An item that follows the band is doubled. Cut at 8, a frame from 0 to 22 becomes 0 to 8
        // in the first part and 0 to 14 in the rest.
        if (item.followsBand && item.rect.top() < cut && item.rect.bottom() > cut) {
            PlacedItem lower = item;
            item.rect.setBottom(cut);
            lower.rect.setTop(cut);
            moveUp(lower);
            first.items.push_back(std::move(item));
            rest.items.push_back(std::move(lower));
        } else if (item.kind == ItemKind::Text && item.lines.size() > 1) {
            // Copied whole to keep the text's other properties; the lines are then shared out,
            // each going to one side by its top edge.
            PlacedItem lower = item;
            lower.lines.clear();
            TextLines upper;
            for (TextLine& l : item.lines) {
                if (l.origin.y() - item.ascent < cut - kEpsilon)
                    upper.push_back(std::move(l));
                else
                    lower.lines.push_back(std::move(l));
            }
            item.lines = std::move(upper);
            if (!lower.lines.empty()) {
                // The lower text starts at the cut unless it began further down. If no line stayed
                // above, the upper item is dropped below and leaves no empty text behind.
                lower.rect.setTop(std::max(lower.rect.top(), cut));
                moveUp(lower);
                if (!item.lines.empty())
                    item.rect.setBottom(std::min(item.rect.bottom(), cut));
                rest.items.push_back(std::move(lower));
            }
            if (!item.lines.empty())
                first.items.push_back(std::move(item));
        } else if (item.rect.top() < cut - kEpsilon
                   || (item.rect.top() < cut + kEpsilon && item.rect.bottom() <= cut + kEpsilon)) {
            // An item that begins above the cut stays whole in the first part. The second test
            // keeps a flat item, such as a rule lying exactly on the cut, with what is above it.
            first.items.push_back(std::move(item));
        } else {
            moveUp(item);
            rest.items.push_back(std::move(item));
        }
    }
    // Worked out again because the rest may hold just one line, which cannot be divided further.
    rest.splittable = std::any_of(rest.items.cbegin(), rest.items.cend(),
                                  [](const PlacedItem& i) { return i.kind == ItemKind::Text && i.lines.size() > 1; });
    instance.items.clear();
    return {std::move(first), std::move(rest)};
}

// The least room the beginning of a band needs on a page (a header kept with it needs that much).
double ReportGenerator::minimumFirstPart(const Instance& instance)
{
    if (!instance.splittable)
        return instance.height;
    // The room needed can only be the bottom of some line or item, so these are tried from the
    // smallest. With 4 mm lines at 0, 4 and 8 beside a box from 0 to 6, a room of 4 would cut the
    // box and gives 0; a room of 6 holds the box and the first line, so the answer is 6.
    std::vector<double> bottoms;
    for (const PlacedItem& item : instance.items) {
        if (item.kind == ItemKind::Text && item.lines.size() > 1) {
            for (const TextLine& l : item.lines)
                bottoms.push_back(l.origin.y() - item.ascent + item.lineSpacing);
        } else if (!item.followsBand) {
            bottoms.push_back(item.rect.bottom());
        }
    }
    std::sort(bottoms.begin(), bottoms.end());
    for (double b : bottoms) {
        if (cutPoint(instance, b) > kEpsilon)
            return b;
    }
    return instance.height;
}

bool ReportGenerator::keptWithNext(const Instance& instance)
{
    // The setting has an effect on group headers only.
    return instance.band->kind() == BandKind::GroupHeader && instance.band->keepWithNext();
}

double ReportGenerator::footerReserve() const
{
    const Band& footer = report_.pageFooter_;
    return footer.isVisible() && !footer.isEmpty() ? footer.height() : 0.0;
}

double ReportGenerator::reprintHeaders(double y, Page& page)
{
    if (queue_.empty())
        return y;
    // The groups the page's first band belongs to: a header begins its own group (the outer ones
    // run on), a footer ends its own (which runs on up to it), a row belongs to every group.
    const Instance& first = queue_.front();
    // With three groups, a page that begins with a detail reprints headers 0 to 2, one that begins
    // with the header of group 1 reprints only 0, and one that begins with its footer reprints 0
    // and 1. A summary or final page reprints none.
    int runningOn = 0;
    switch (first.band->kind()) {
    case BandKind::Detail: runningOn = int(report_.groups_.size()); break;
    case BandKind::GroupHeader: runningOn = first.group; break;
    case BandKind::GroupFooter: runningOn = first.group + 1; break;
    default: break;
    }
    const RowPtr row = first.row;
    for (int g = 0; g < runningOn; ++g) {
        Group& group = *report_.groups_[size_t(g)];
        if (!group.reprintsHeader())
            continue;
        std::optional<Instance> header;
        {
            // Lets the band's event tell a repeat from a first printing, and is restored even when
            // that event throws. The repeat is built outside fill(), so it resets no totals.
            const QScopedValueRollback reprinting(reprinting_, true);
            header = build(group.header(), row);
        }
        if (header) {
            const double h = header->height;
            place(*header, y, page);
            y += h;
        }
    }
    return y;
}

bool ReportGenerator::nextPage(Page& page)
{
    if (finished_)
        return false;
    const int number = pageNumber_ + 1;
    // Set before fill(), which builds bands and runs their events at once.
    contextPage_ = number;
    while (queue_.empty() && fill()) {}
    // The first page is made even with nothing queued, so a report without printable body bands
    // still gives one page with its header and footer.
    if (queue_.empty() && number > 1) {
        finished_ = true;
        return false;
    }
    page = Page();
    // The largest counts so far serve as a guess, which spares most pages from growing their lists
    // while bands are added.
    page.items.reserve(itemsPerPage_);
    page.bands.reserve(bandsPerPage_);
    page.number = number;
    page.size = paper_;
    pageNumber_ = number;

    double y = printable_.top();
    // The page header reads the row of the first body band on its page, or the last row when no
    // band is queued.
    RowPtr pageRow = queue_.empty() ? lastRow_ : queue_.front().row;
    const bool finalPage = !queue_.empty() && queue_.front().band->kind() == BandKind::FinalPage;
    cutAt_ = finalPage ? report_.pageHeader_.finalPageHeight() : -1;
    auto header = build(report_.pageHeader_, pageRow);
    // Put back at once, or the bands built next would be cut as well.
    cutAt_ = -1;
    if (header) {
        const double h = header->height;
        place(*header, y, page);
        y += h;
    }
    if (number > 1)
        y = reprintHeaders(y, page);
    const double reserve = footerReserve();
    // The footer's room is set aside first, so body bands end above it.
    const double bottom = printable_.bottom() - reserve;
    bool bodyPlaced = false;
    RowPtr footerRow = pageRow;
    while (true) {
        if (queue_.empty()) {
            while (queue_.empty() && fill()) {}
            if (queue_.empty())
                break;
        }
        Instance& inst = queue_.front();
        // A band that begins a page of its own ends the page before it.
        if (bodyPlaced && inst.band->startsNewPage() && !inst.continued)
            break;
        const double available = bottom - y;
        double need = inst.height;
        // Headers of 8 and 6 mm before a row needing at least 5 ask for 19 mm. With 15 left, the
        // outer header moves to the next page although it would fit alone. More rows are read if
        // the queue does not yet reach the first row.
        if (keptWithNext(inst)) {
            // Headers of nested groups stay together and with the beginning of the first row.
            for (size_t k = 1;; ++k) {
                while (queue_.size() <= k && fill()) {}
                if (queue_.size() <= k)
                    break;
                const Instance& next = queue_[k];
                if (!keptWithNext(next)) {
                    need += minimumFirstPart(next);
                    break;
                }
                need += next.height;
            }
        }
        // On a page still without a body band, a header needs room only for itself. Waiting for a
        // page that holds header and row together could go on forever if none is tall enough.
        const bool fits = need <= available + kEpsilon || (!bodyPlaced && inst.height <= available + kEpsilon);
        if (!fits && inst.splittable) {
            const double cut = cutPoint(inst, available);
            // A cut at zero would place an empty part here, so the whole band waits for the next
            // page instead.
            if (cut > kEpsilon) {
                auto parts = split(inst, cut);
                footerRow = inst.row;
                place(parts.first, y, page);
                // The remainder takes the front of the queue and opens the next page, where it may
                // be split again.
                queue_.front() = std::move(parts.second);
                bodyPlaced = true;
                break;
            }
        }
        // The first body band of a page that does not fit is taller than any page can hold and
        // not divisible: it prints as it is.
        if (fits || !bodyPlaced) {
            // The footer is to show the row of the last band placed on the page, not of one read
            // ahead.
            footerRow = inst.row;
            const double h = inst.height;
            place(inst, y, page);
            y += h;
            queue_.pop_front();
            bodyPlaced = true;
            continue;
        }
        // The band stays queued. As the page already has a body band here, each page uses up some
        // of the queue and the report comes to an end.
        break;
    }
    // Built last, once footerRow is settled, and placed at a fixed height however far down the
    // body reached.
    if (auto footer = build(report_.pageFooter_, footerRow ? footerRow : lastRow_))
        place(*footer, printable_.bottom() - reserve, page);
    itemsPerPage_ = std::max(itemsPerPage_, page.items.size());
    bandsPerPage_ = std::max(bandsPerPage_, page.bands.size());

    // Read ahead, so that whoever asks knows whether this was the last page.
    contextPage_ = number + 1;
    while (queue_.empty() && fill()) {}
    if (queue_.empty())
        finished_ = true;
    return true;
}

} // namespace report
