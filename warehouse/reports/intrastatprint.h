#pragma once

// Printing the Intrastat window through a print form of document class 16:
// the datasets the forms read, the print setup that picks the form and
// whether every flow header prints, and the print command.

#include "common/printdata/formlistprinterdata.h"
#include "platform/db/memtable.h"

#include <QDate>
#include <QDialog>
#include <QString>

#include <memory>

class QGroupBox;
class QLabel;
class QPushButton;
class QWidget;
class TSaveCompList;

namespace warehouse
{

struct TIntrastatHeader;
struct TIntrastatResult;
struct TIntrastatRow;
struct TIntrastatSettings;

// The datasets of the Intrastat print forms: ARU_PARAM (PER_ALGUS,
// PER_LOPP), DOKUMENDI_PAIS (one row per flow header) and DOKUMENDI_READ
// (the summed rows, of which only those of the current header show), with
// the forms of the class in the common and the company database.
class TfmIStatPrinterData : public TFormListPrinterData
{
    Q_OBJECT
public:
    static constexpr int DokKlass = 16;

    explicit TfmIStatPrinterData(QObject *owner = nullptr);
    ~TfmIStatPrinterData() override;

    db::MemTable ARU_PARAM;
    db::MemTable DOKUMENDI_PAIS;
    db::MemTable DOKUMENDI_READ;

    // The chosen form: its VORM_ID and whether it is the company's.
    int FFormId = 0;
    bool FFormOma = false;

    void AddHeader(const TIntrastatHeader &header);
    void AddRow(const TIntrastatRow &row);
    // A null date stays empty in ARU_PARAM.
    void SetPeriod(const QDate &start, const QDate &end);

    // With FFormId: 1 prints, 2 previews, 3 writes the PDF file; raises
    // "Trükivorm määramata", "Failinimi väärtustamata !" or "Ootamatu
    // iPrintOpt".
    bool PrintOrSave(int kind, const QString &fileName)
    {
        return PrintChosenForm(FFormId, FFormOma, kind, fileName);
    }

protected:
    void OpenClassData() override;
    void CloseClassData() override;
    void BeforeFormPrint() override;

private:
    void showCurrentHeaderRows();
};

// Gives the print-form designers the print data of class 16.
void InstallIStatPrinterData();

// Settles a remembered form choice against the lists of the print data: a
// company form only while the company has forms, the company's list first
// when nothing is remembered, and the list's first form when the remembered
// one is gone. formId becomes 0 when the chosen list is empty.
void LoadIStatPrintForm(TfmIStatPrinterData &data, int &formId, bool &oma, QString &name);

// "Printimise seaded": the print form and whether every flow header prints
// ("Kõik") or only the selected one ("Valitud"), remembered in the company's
// settings file under the report's code.
class TfmIStatPrintSetup : public QDialog
{
    Q_OBJECT
public:
    TfmIStatPrintSetup(QWidget *owner, const QString &reportCode, bool &printAll, int kind,
        TfmIStatPrinterData *printerData);
    ~TfmIStatPrintSetup() override;

    int FFormId = 0;
    bool FFormOma = false;
    QString FFormName;

    QLabel *lblTrykiVormNimi = nullptr;
    QPushButton *btValiTrykiVorm = nullptr;
    QGroupBox *rgTryki = nullptr; // "Kõik", "Valitud"
    QPushButton *btPrinter = nullptr;
    QPushButton *btOK = nullptr;
    QPushButton *btCancel = nullptr;

    void btValiTrykiVormClick();
    void btPrinterClick();
    void btOKClick();

private:
    void showFormName();
    QString m_section;
    TfmIStatPrinterData *m_data;
    bool &m_printAll;
    QString m_savedId;
    QString m_savedOma;
    std::unique_ptr<TSaveCompList> m_settings;
};

// Makes the print data of the result: none when the databases hold no form
// of the class (said so) or the user gave up in the print setup. All
// headers, or only the one at currentHeader, with every row and the period.
std::unique_ptr<TfmIStatPrinterData> MakeIStatPrintData(QWidget *parent, const QString &reportCode,
    const TIntrastatSettings &settings, const TIntrastatResult &result, int currentHeader, int kind);

// Prints (kind 1), previews (kind 2) or writes to the PDF file (kind 3) the
// Intrastat window's result through a print form of document class 16 that
// the user picks in the print setup: every flow header, or only the header
// at currentHeader. False when the user gave up; errors reach the caller.
bool PrintIntrastatWithForm(QWidget *parent, const QString &reportCode, const TIntrastatSettings &settings,
    const TIntrastatResult &result, int currentHeader, int kind, const QString &fileName);

} // namespace warehouse
