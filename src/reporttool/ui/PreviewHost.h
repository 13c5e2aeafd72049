#pragma once

#include <functional>

class QWidget;

namespace velmora {

struct FilterCriteria;
struct GridPageSettings;
struct PreviewControls;
struct PreviewSeams;
class GridView;
class TVlmReportDesigner;

// What the parts of the report preview window (its design page, saved views and outputs) use
// of the window that owns them: its controls, the run's definitions and grid, its page settings
// and prompts. The window implements it; a part never sees the window itself.
class PreviewHost {
public:
    enum Page { PageGrid = 0, PagePivot = 1, PageReport = 2, PageExcel = 3 };

    virtual ~PreviewHost() = default;

    // The window as a widget: the parent of dialogs and the context of connections.
    virtual QWidget& widget() = 0;
    virtual PreviewSeams& previewSeams() = 0;
    virtual PreviewControls& controls() const = 0;
    // The run's definition; null before a run is shown.
    virtual TVlmReportDesigner* Designer() const = 0;
    // The caller's definition; null once the caller has freed it.
    virtual TVlmReportDesigner* OrgDesigner() const = 0;
    virtual GridView* gridView() const = 0;
    virtual GridPageSettings& pageSettings() = 0;
    // The page shown (Page).
    virtual int shownPage() const = 0;
    // A design is being prepared.
    virtual bool isBusy() const = 0;
    // The grid filter in use, saved with a view.
    virtual const FilterCriteria& gridCriteria() const = 0;
    // The grid filter and order of a restored view.
    virtual void ApplyGridView(const FilterCriteria& criteria) = 0;
    // Runs then once every row of the run is in memory.
    virtual void afterAllRows(std::function<void()> then) = 0;

protected:
    PreviewHost() = default;
    PreviewHost(const PreviewHost&) = default;
    PreviewHost& operator=(const PreviewHost&) = default;
};

} // namespace velmora
