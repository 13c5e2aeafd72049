#include "forms/stddev/PastedRowsImport.h"

#include "core/feedback/Messages.h"
#include "forms/stddev/PastedRows.h"
#include "forms/stddev/PostErrorText.h"
#include "platform/Errors.h"
#include "platform/dataset/DataSet.h"

namespace velmora {

namespace {

// The dataset's post error handler is set aside for the scope, so that a refused row reaches
// the import with the database's message instead of ending it through the list's own dialog.
class PostErrorsPassScope {
public:
    explicit PostErrorsPassScope(DataSet& dataSet) : m_dataSet(dataSet), m_handler(dataSet.events.onPostError)
    {
        m_dataSet.events.onPostError = nullptr;
    }
    ~PostErrorsPassScope() { m_dataSet.events.onPostError = m_handler; }
    PostErrorsPassScope(const PostErrorsPassScope&) = delete;
    PostErrorsPassScope& operator=(const PostErrorsPassScope&) = delete;

private:
    DataSet& m_dataSet;
    std::function<bool(DataSet&, const AppError&)> m_handler;
};

void call(const std::function<void()>& step)
{
    if (step)
        step();
}

} // namespace

PastedRowsImport::PastedRowsImport(DataSet& data, const std::vector<GridColumn>& columns)
    : m_data(data), m_columns(columns)
{
}

void PastedRowsImport::stopAt(int line, const QString& reason, int saved)
{
    if (m_data.isEditingOrInserting())
        m_data.cancel();
    call(afterFailed);
    call(beforeError);
    const QString rest = QStringLiteral("\n\n%1 satır kaydedildi; bu satır ve sonrakiler aktarılmadı.").arg(saved);
    if (reason.isEmpty())
        ShowError(QStringLiteral("Satır %1 kaydedilemedi.").arg(line) + rest);
    ShowError(QStringLiteral("Satır %1: %2").arg(line).arg(reason) + rest);
}

int PastedRowsImport::run(const QList<QStringList>& lines, bool hasHeader)
{
    // Headings are matched against the fields of the open dataset.
    if (!m_data.isActive())
        m_data.open();
    PostErrorsPassScope postErrorsPass(m_data);
    const PastedRows rows(m_data, m_columns);

    QStringList headings;
    int saved = 0;
    for (int i = 0; i < lines.size(); ++i) {
        const QStringList& cells = lines.at(i);
        const bool headingLine = hasHeader && i == 0;
        if (headingLine)
            headings = cells;
        if (hasHeader) {
            const QString missing = rows.missingHeadings(headings, static_cast<int>(cells.size()));
            if (!missing.isEmpty()
                && !Confirm(QStringLiteral("Aşağıdaki alanlar bulunamadı. Bu alanlar aktarılmadan devam edilsin mi ?\n\n")
                            + missing)) {
                call(beforeError);
                ShowError(QStringLiteral("Kullanıcı İsteği İle İptal Edildi."));
            }
        }
        if (!headingLine && (!mayAdd || mayAdd())) {
            try {
                call(add);
                // No new row: the add refused (a read-only list, a question answered No), and
                // the line is skipped.
                if (m_data.isInserting()) {
                    rows.fill(hasHeader ? &headings : nullptr, cells);
                    if (save)
                        save();
                    else
                        m_data.post();
                    ++saved;
                }
            } catch (const SilentAbort&) {
                stopAt(i + 1, QString(), saved);
            } catch (const AppError& e) {
                stopAt(i + 1, PostErrorText::userText(e.message(), false).trimmed(), saved);
            }
        }
        if (progress)
            progress(i + 1, static_cast<int>(lines.size()));
    }
    return saved;
}

} // namespace velmora
