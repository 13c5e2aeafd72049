#pragma once

#include <QString>
#include <memory>

namespace velmora {

class TVlmReportDesigner;

// The design frame's commands on the whole definition, without the frame: the copied layout
// on the clipboard, the "Rapor Id" call text, the clone of the definition's row and the
// reload from its central copy.

// The text "Tüm Ayarlamaları Kopyala" puts on the clipboard, and the definition id read back
// from a clipboard text (empty when it is not a copied layout).
QString CopiedLayoutText(const TVlmReportDesigner& definition);
QString CopiedLayoutId(const QString& clipboardText);
// The definition of a copied layout, read with the connections and the database of the one
// being edited; null when it is not there.
std::unique_ptr<TVlmReportDesigner> LoadCopiedLayout(const TVlmReportDesigner& editing, const QString& id);
// "ShowReport('{...}')": what the "Rapor Id" button puts on the clipboard.
QString ReportIdCallText(const TVlmReportDesigner& definition);

// "Çoğalt": asks the new title, then copies the definition's row in database's RT_REPORTS
// under a new GUID and that title, without its classic file name, and says so. False when the
// question was cancelled. The definition itself is not changed.
bool CloneReportRow(const TVlmReportDesigner& definition, const QString& database);

// "Sunucudan Güncelle": reads the definition again from its copy in the central report
// database; it keeps its own connections and database name, and is marked not new and
// designed so that the next save replaces the local row. Raises "Sunucuda kopyası
// bulunamadı!" without a central copy; false when the copy could not be read (the definition
// then stays as it was).
bool ReloadFromCentral(TVlmReportDesigner& definition);

} // namespace velmora
