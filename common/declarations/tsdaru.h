#pragma once

// The income and social tax return (TSD) of one month. The TSD command makes
// one module after its parameters dialog, sets month, year, report type and
// presentation currency, calculates and saves once, then frees it. Every
// amount is a sum over the company's journal rows picked by the account
// filters that the report type's descriptions hold per return cell. A report
// type of class 1 computes the XML form annex by annex; class 0 computes the
// numbered cells of the text form used before 2015.
//
// The module shows computed tables for review and lets the user choose the
// annexes to save; being a data module it does that through the dialogs the
// declaration windows install (InstallDeclarationWindows).

#include "platform/db/memtable.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ui/uiservice.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <functional>
#include <map>

class TdmMainData;
class TXMLNode;

// The dialogs the module asks for. Review shows a computed table modally and
// answers whether the user confirmed it with OK; ChooseSeveral shows the
// items with their ticks, lets the user change them and answers whether OK
// was pressed (OK is refused while nothing is ticked). Unset, a review is
// not confirmed and nothing is chosen.
struct TTsdAruDialogs {
    std::function<bool(db::DataSet &table, const QString &caption, const QString &settingsKey)> Review;
    std::function<bool(const QString &caption, const QStringList &items, QList<bool> &ticked)> ChooseSeveral;
};
TTsdAruDialogs &TsdAruDialogs();

class TdmTsdAru
{
public:
    explicit TdmTsdAru(TdmMainData &mainData);
    ~TdmTsdAru();
    TdmTsdAru(const TdmTsdAru &) = delete;
    TdmTsdAru &operator=(const TdmTsdAru &) = delete;

    // --- run parameters, set by the creator --------------------------------
    int Kuu = 0; // 1 to 12
    int Aasta = 0;
    int AruTyypId = 0; // TSD_ARU_TYYP_ID
    QString AruTyypNimi; // as the dialog showed it
    QString EsitusValuuta; // presentation currency code

    // --- taken at the start of the run -------------------------------------
    int AruKlass = 1; // 1 the XML form, 0 the text form before 2015
    QString TeenusArtId; // trimmed; empty: no service job
    QString TeenusArtNimi;
    QString Title; // TSD_ARU_NIMI + ": " + "MM/yyyy"
    double RoundingStep = 0.01;
    QString NumberFormat = QStringLiteral("0.00"); // "0" when the step is 1
    bool After2008 = false, After2010 = false, After2011 = false;
    QDate PerAlgus, PerLopp, AastaAlgus;

    // The computed cells of the XML form: code -> amount (invalid or null
    // when not set).
    std::map<int, QVariant> CellValues;

    // --- memory tables -------------------------------------------------------
    db::MemTable tamLisa1; // annex 1: person sub-account and income kind
    db::MemTable tamINF1; // INF1: partner and payment kind
    db::MemTable tamINF11; // annex 7 table II: partner, payment kind, date

    // --- lines -----------------------------------------------------------------
    QStringList OutputLines; // the text form's declaration
    QStringList Lisa1Lines; // text form: person lines (codes 18 and 181)
    QStringList Group30Lines; // text form: partner groups of code 30
    QStringList Group32Lines; // text form: partner groups of code 32
    QStringList Errors; // each "* " + text

    // --- annex choice ----------------------------------------------------------
    bool ChooseLisa1 = false, ChooseInf1 = false, ChooseLisa4 = false, ChooseLisa5 = false,
         ChooseLisa6 = false, ChooseLisa7 = false;
    bool HasLisa7Cells = false, HasLisa7Tabel2 = false;

    // --- the run (tsdaru.cpp) ---------------------------------------------------
    bool Calculate();
    // The name of the file written; empty when nothing was written. An empty
    // name asks for one in the company's "Tsd" documents folder.
    QString SaveToFile(const QString &fileName);
    bool ChooseAnnexes();
    bool CalcLisa4(const QDate &start, const QDate &end);
    bool CalcLisa5(const QDate &start, const QDate &end);
    bool CalcLisa6(const QDate &start, const QDate &end);
    bool CalcLisa7(const QDate &start, const QDate &end);
    bool CalcLisa7Tabel2(const QDate &start, const QDate &end);
    bool CalcInf1(const QDate &start, const QDate &end);
    // True when some code in [first, last] holds a non-null, non-zero value.
    bool HasCellValues(int first, int last) const;
    // The proposed file name: "TSD-" + company code + "-yyyy-MM." + extension.
    QString ProposedFileName(const QString &extension) const;

    // --- the cell queries (tsdcells.cpp) --------------------------------------
    // Application value: -1 none, 0 without a tax-free income application,
    // 1 with one, 2 the column only. Sub-account condition: -1 none, 0 only
    // rows without a sub-account, 1 only rows with one. Amount kind: 0 D-K,
    // 1 D, 2 K, 3 K-D. The income kind and the presentation currency are
    // bound as parameters, never pasted into the text: their values collect
    // in CellParams in text order, each text naming its markers by their
    // place there, so RunCells binds any of the texts built since the last
    // ClearCellSql, joined in any order.
    QString BuildCellSql(const QString &accountFilter, int cellCode, const QString &equityFilter,
        bool withHoldingShare, bool withEntryDate, bool withPartner, int applicationValue, int amountKind,
        const QString &incomeKind, bool withCellColumn, int subAccountCondition, bool bySubAccount,
        const QDate &periodEnd, const QDate &periodStart);
    QString CellSql(int cellCode, bool bySubAccount, bool withHoldingShare, bool withEntryDate,
        bool withPartner, bool splitByApplication, int defaultAmountKind, const QString &defaultIncomeKind,
        bool withCellColumn, int subAccountCondition, const QDate &periodEnd, const QDate &periodStart);
    // The parameter values of the texts built since the last ClearCellSql,
    // in order.
    QList<QVariant> CellParams;
    void ClearCellSql() { CellParams.clear(); }
    // Runs the texts (joined by "UNION ALL" lines) with a trailing text
    // ("ORDER BY ...", may be empty) in trAru and calls row for each result
    // row; the statement's columns are read by name. Nothing to run: false,
    // and row is never called.
    bool RunCells(
        const QStringList &queries, const QString &tail, const std::function<void(db::SqlStatement &)> &row);

    // --- annex 1 (tsdlisa1.cpp) ---------------------------------------------------
    bool CalcLisa1(const QDate &start, const QDate &end);
    bool FindPerson(int subAccount, int personCardId, const QDate &periodEnd, double &partTimeRate,
        QString &a1Country, QString &error, QString &name, QString &personalCode);
    bool Lisa1RowHasAmounts();
    bool Lisa1HasAmounts();

    // --- the XML form's file (tsdxml.cpp) -------------------------------------------
    bool WriteXml(const QString &fileName);
    void AddXmlCell(int code, const QString &suffix, int decimals, bool writeZero, TXMLNode &parent);

    // --- the text form before 2015 (tsdtext.cpp) ---------------------------------
    double GetCell(int number) const;
    void SetCell(int number, double value);
    void AddLine(const QString &text, QStringList *list = nullptr);
    void AddCodeLine(int code, const QString &text, QStringList *list = nullptr);
    void AddAmountLine(int code, bool skipWhenZero, QStringList *list, double amount);
    void AddAmount(QStringList *list, double amount);
    // The rate of the constant valid on 1 January of the year, read once per
    // run. A missing constant adds "VIGA: ei leia aasta <year> maksumäära
    // <name>" to Errors and answers found = false.
    double GetTaxRateOfYear(const QString &constant, int year, bool &found);
    double GetIncomeTaxGrossUp(int year, bool &found); // r / (1 - r)
    double GetSocialTaxRate(int year, bool &found);
    // The steps of the text form, in their order; Calculate runs them for a
    // report type of class 0 and then WriteTextLines.
    bool CalcTextForm();
    bool CalcLisa1Text(const QDate &start, const QDate &end);
    bool CalcLisa2Cells(const QDate &start, const QDate &end);
    bool CalcLisa3Cells(const QDate &start, const QDate &end);
    bool CalcLisa4Cells(const QDate &start, const QDate &end);
    bool CalcLisa5Cells(const QDate &start, const QDate &end);
    bool CalcLisa6Text(const QDate &start, const QDate &end);
    bool CalcBalanceCells(const QDate &start, const QDate &end);
    bool CalcLisa7Text(const QDate &start, const QDate &end);
    bool CalcVormCells(const QDate &start, const QDate &end);
    void WriteTextLines();
    bool SaveTextFile(const QString &fileName);

    // --- components -----------------------------------------------------------
    TdmMainData &dm;
    db::Transaction trAru; // company database, read only
    db::SqlStatement IBSQL1;
    db::SqlStatement sqlOtsiIsik;
    db::Query quLisa1Kontod; // common database, the descriptions' transaction
    ui::FileRequest SaveDialog1;

private:
    // The text form's cells 102 to 231 and the year's two rates.
    std::array<double, 130> m_oldCells {};
    double m_incomeTaxRate = 0, m_socialTaxRate = 0;
    bool m_readIncomeTax = true, m_readSocialTax = true;
};
