#pragma once
// A horizontal strip of the report printed as a whole: the page header, a group's header, the
// detail of one row... Its elements are owned by the band.
#include <functional>
#include <memory>
#include <vector>

#include <QString>

#include "platform/report/element.h"

namespace report {

class Group;
class Report;

enum class BandKind { Title, PageHeader, GroupHeader, Detail, GroupFooter, Summary, FinalPage, PageFooter };

// "PageHeader", "Detail"...: for messages and test output.
QString bandKindName(BandKind kind);

class Band {
public:
    Band(Report& report, BandKind kind, const Group* group = nullptr);
    ~Band();
    Band(const Band&) = delete;
    Band& operator=(const Band&) = delete;

    Report& report() const { return report_; }
    BandKind kind() const { return kind_; }
    const Group* group() const { return group_; }

    const QString& name() const { return name_; }
    void setName(const QString& name) { name_ = name; }

    // The height the band has by design; a band with stretching text grows beyond it.
    double height() const { return height_; }
    void setHeight(double mm) { height_ = mm; }

    // An invisible band takes no space; a band's event may hide it for one printing.
    bool isVisible() const { return visible_; }
    void setVisible(bool visible) { visible_ = visible; }

    // A band that is kept on one page with the beginning of the band after it (group headers).
    bool keepWithNext() const { return keepWithNext_; }
    void setKeepWithNext(bool on) { keepWithNext_ = on; }

    // A band that begins on a new page, unless it would be the first on its page anyway.
    bool startsNewPage() const { return startsNewPage_; }
    void setStartsNewPage(bool on) { startsNewPage_ = on; }

    // For the page header: on the page the final-page band opens, only the part above this
    // height prints (the elements that begin above it), and the band is that tall; the headings
    // of a table have no table under them there. Negative (the default): the whole band.
    double finalPageHeight() const { return finalPageHeight_; }
    void setFinalPageHeight(double height) { finalPageHeight_ = height; }

    // A band without height and elements is not printed at all.
    bool isEmpty() const { return height_ <= 0 && elements_.empty(); }

    // Creates an element in the band: band.add<Label>("lblTitulo", QRectF(...), "Título").
    // Names are unique in the report (empty names excepted).
    template <class T, class... Args>
    T& add(Args&&... args)
    {
        auto element = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *element;
        adopt(std::move(element));
        return ref;
    }

    const std::vector<std::unique_ptr<Element>>& elements() const { return elements_; }
    Element* findElement(const QString& name) const;

    // Runs before the band is laid out, each time it prints (for the page header: on every page).
    // It may change captions, pictures and the visibility of elements or of the band itself.
    std::function<void(Band&)> beforePrint;

private:
    void adopt(std::unique_ptr<Element> element);

    Report& report_;
    BandKind kind_;
    const Group* group_;
    QString name_;
    double height_ = 0;
    double finalPageHeight_ = -1;
    bool visible_ = true;
    bool keepWithNext_;
    bool startsNewPage_;
    std::vector<std::unique_ptr<Element>> elements_;
};

} // namespace report
