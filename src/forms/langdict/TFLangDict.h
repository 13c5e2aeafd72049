#pragma once

#include "forms/stddev/TFStdDev.h"

#include <memory>

class QAction;
class QMenu;

namespace velmora {

class TDDSet;
class TVelmoraDB;

// "Langauge Dictionary": the list of LANGDICT on the dictionary's connection, with the
// commands that file words, repair the dictionary, exchange rows with the central copy and
// with XML files, and translate rows by machine.
class TFLangDict : public TFStdDev {
    Q_OBJECT
public:
    explicit TFLangDict(QWidget* parent = nullptr);
    ~TFLangDict() override;

    // The central copy of the dictionary, on FSDM's dbVELMORA.
    std::unique_ptr<TDDSet> tServer;

    QAction* FormdakiKelimeleriEkle1 = nullptr;
    QAction* SunucudanBul1 = nullptr;
    QMenu* Dier1 = nullptr;
    QAction* AnaFormdakiKelimeleriEkle1 = nullptr;
    QAction* DataModldekiKelimeleriEkle1 = nullptr;
    QAction* N1 = nullptr;
    QAction* XMLOlarakSakla1 = nullptr;
    QAction* XMLdenGncelle1 = nullptr;
    QAction* FixDictonary1 = nullptr;
    QAction* SeiliOlanlarGoogledanevir1 = nullptr;
    QAction* Seillikelimelerisunucudagncelle1 = nullptr;

    void FormdakiKelimeleriEkle1Click();
    void AnaFormdakiKelimeleriEkle1Click();
    void DataModldekiKelimeleriEkle1Click();
    void FixDictonary1Click();
    void XMLOlarakSakla1Click();
    void XMLdenGncelle1Click();
    void SunucudanBul1Click();
    void Seillikelimelerisunucudagncelle1Click();
    void SeiliOlanlarGoogledanevir1Click();

protected:
    // A caption row (TYPE 0) is posted with an empty APPNAME, never NULL: an empty text read
    // back from the file comes as a null one, and NULL would make it a row the captions'
    // lookup does not read.
    void tDBGBeforePost() override;

private:
    void buildMenu();
    // Ends the command unless the words can be filed in a foreign language.
    void requireTranslation() const;
    // Focus back on the editor and the list read again, after words were filed.
    void afterFiling();
    // The central connection, given its connection string; ends the command when none is set.
    TVelmoraDB& serverConnection();
    // Each selected row made current in turn.
    void forEachSelected(const std::function<void()>& work);
    // Each selected row's work against the central server, under the wait form with the row's
    // word and waitText; the server's dataset is closed afterwards, whatever happens.
    void onServerForEachSelected(const QString& waitText, const std::function<void()>& work);
};

// Registers "TFLangDict" with the form opener.
void InstallLangDictForm();

} // namespace velmora
