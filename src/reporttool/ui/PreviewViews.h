#pragma once

namespace velmora {

class PreviewHost;

// The saved views of the report preview window: up to five layouts of its grid, each with
// its filter, summaries and print settings, kept in the run's definition and in the caller's
// while it lives; the buttons "Görünüm 1" to "Görünüm 5" restore them.
class PreviewViews {
public:
    explicit PreviewViews(PreviewHost& host);

    // A view's button is shown and enabled while the view is filled.
    void update();
    void SaveViewCommand(); // "Görünümü Kaydet"
    // Saves the grid as view index + 1 into both definitions and stores the run's.
    void SaveView(int index);
    // Restores view n; one that cannot be read raises and leaves the window as it was.
    void RestoreView(int n);

private:
    PreviewHost& m_host;
};

} // namespace velmora
