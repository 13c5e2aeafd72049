#pragma once

#include "forms/stddev/TFStdDev.h"

#include <memory>

class QPlainTextEdit;
class QPushButton;
class QToolBar;

namespace velmora {

class FieldBinder;

// The change-log viewer over LOGLISTESI, newest first, read-only. Its record page shows one
// audit row; from there a deleted row can be put back into its table, and a logged statement
// handed to the report workbench.
class TFLog : public TFStdDev {
    Q_OBJECT
public:
    explicit TFLog(QWidget* parent = nullptr);
    ~TFLog() override;

    QPushButton* BtnGeriAl = nullptr;
    QPlainTextEdit* DBMemo1 = nullptr;
    QToolBar* DBNavigator1 = nullptr;
    QAction* SQLRaporTasarimaGonder1 = nullptr;

    // "Silinen Kayıdı Geri Al": inserts the deleted row of the current audit row again.
    void SilinenKayitGeriAl();
    // "SQL Rapor Tasarıma Gönder": the current row's statement into the report workbench.
    void SQLRaporTasarimaGonder();

protected:
    void FormShow() override;

private:
    void buildRecordPage();
    std::unique_ptr<FieldBinder> m_binder;
};

} // namespace velmora
