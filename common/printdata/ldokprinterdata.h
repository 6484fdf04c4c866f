#pragma once

#include "common/printdata/printerdata.h"
#include "platform/db/query.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

// A query of a printer-data module with calculated fields: columns the
// select does not have, worked out for each row as it is fetched, and again
// for the current row when what they read has opened since.
class TPrintDataQuery : public db::Query
{
public:
    using db::Query::Query;

    // Added after the select's columns (a selected column of the same name
    // stands in for one).
    std::vector<db::FieldDef> CalcFields;
    // Reads the row through the fields and gives the calculated ones their
    // values with SetCalcValue; they are null otherwise.
    std::function<void(TPrintDataQuery &)> OnCalcFields;
    void SetCalcValue(const QString &name, const QVariant &value);
    // Runs OnCalcFields again for the current row; nothing when the query is
    // closed, empty or being edited.
    void RecalcCurrentRow();

protected:
    void internalOpen(std::vector<db::FieldDef> &defs) override;
    bool internalFetch(db::Row &row) override;

private:
    db::Row *m_calcRow = nullptr;
};

// The printer data of one warehouse document (the goods and services
// documents of L_DOK_HEAD): its head and rows with VAT rows, warehouses,
// partner with place, contacts, agent and bank accounts, terms, contract,
// project, the paying cash document, the base document, the documents a
// consolidated invoice stands for, weights, debts and prepayments and the
// balances printed on it. Print forms of warehouse documents name these
// datasets.
//
// The datasets that hang on the head or a row open when it scrolls, each
// only when its key is set; once open they follow their master. CloseData
// closes everything and rolls the transactions back, so one module serves a
// run of documents.
class TfmLDokPrinterData : public TfmBaasPrinterData
{
    Q_OBJECT
public:
    explicit TfmLDokPrinterData(QObject *owner = nullptr);
    ~TfmLDokPrinterData() override;

    // Opens the document whose L_DOK_HEAD_ID is given (0: the one the head's
    // parameter already holds) with its rows and VAT rows, then the company,
    // the user and the author; false, with the head closed and nothing else
    // open, when there is no such document. Database errors reach the
    // caller.
    bool OpenData(qint64 documentId) override;
    void CloseData() override;
    // Once per module, at the first OpenData: with the contract versions
    // table (LEPING_ISE) the contracts are read from their valid version and
    // the bank accounts follow the head's contract.
    void PrepareQueries();

    // The VAT-rows query as the module makes it; a caller may put its own
    // text into KAIBEMAKSUD and restore this one afterwards.
    QString DefaultKaibemaksudSql() const { return m_defaultKaibemaksudSql; }

    // The print data of the document with that L_DOK_HEAD_ID: false when
    // there is no such document, else what OpenData gives.
    bool PrintForm(qint64 headId);
    using TfmBaasPrinterData::PrintForm;
    // Puts the text into KAIBEMAKSUD (an empty text brings back the module's
    // own) so that a document prints the VAT rows its window shows. An open
    // query is reopened on the new text; the text it already has leaves it
    // untouched.
    void SetKMQuery(const QString &sql);

    // The VAT number of a source (a row with KMREGNR, KMREG_KUUP and
    // KMREG_KUSTUT_KUUP) on the document's tax date: false when the source
    // has no number, so the caller asks the next source; otherwise true,
    // with the number in target when it was valid on the tax date and an
    // empty target when it was not.
    bool SelectVatNumber(const db::DataSet &source, QString &target);
    // The same rule over plain values: the number and its validity dates
    // (a null date bounds nothing) against the tax date.
    static bool SelectVatNumber(const QString &number, const QDate &registered, const QDate &deregistered,
        const QDate &taxDate, QString &target);
    // The head's MAKSUSTAMIS_KUUP, else its DOK_KUUP.
    QDate TaxDate() const;

    TPrintDataQuery DOKUMENDI_PAIS;
    TPrintDataQuery DOKUMENDI_READ;
    TPrintDataQuery KAIBEMAKSUD;
    TPrintDataQuery LAHTE_LADU;
    TPrintDataQuery SIHT_LADU;
    TPrintDataQuery PARTNER;
    TPrintDataQuery PARTNERI_KOHT;
    TPrintDataQuery PARTNERI_KONTAKTID;
    TPrintDataQuery PARTN_PANGA_KONTOD;
    TPrintDataQuery PARTN_AGENT;
    TPrintDataQuery AGENT;
    TPrintDataQuery VALUUTA;
    TPrintDataQuery HINNAKIRI;
    TPrintDataQuery MAKSETINGIMUS;
    TPrintDataQuery TARNETINGIMUS;
    TPrintDataQuery TASUDOKUMENT;
    TPrintDataQuery PANGA_KONTOD;
    TPrintDataQuery PANGA_KONTOD_DOK_VAL;
    TPrintDataQuery KAALUD;
    TPrintDataQuery PROJEKT;
    TPrintDataQuery LEPING;
    TPrintDataQuery RIDA_PROJEKT;
    TPrintDataQuery RIDA_LEPING;
    TPrintDataQuery KOONDATUD_DOKUMENT;
    TPrintDataQuery KOONDATUD_DOK_LEPING;
    TPrintDataQuery KOONDATUD_DOK_AGENT;
    TPrintDataQuery KOONDATUD_DOK_KOOSTAJA;
    TPrintDataQuery ALUSDOKUMENT_LADU;
    TPrintDataQuery VOLAD;
    TPrintDataQuery ETTEMAKSUD;
    TPrintDataQuery DOK_RMTP_SALDOD;

private:
    void setUpQuery(
        TPrintDataQuery &q, const char *name, const QString &sql, db::DataSet *master, bool onCompany = true);
    void buildQueries();
    void buildDocumentQueries();
    void buildPartnerQueries();
    void buildTermsQueries();
    void buildLinkedQueries();
    // Calculated fields, and the opening of what hangs on the head and the rows.
    void wireQueries();
    void DOKUMENDI_PAISAfterScroll();
    void DOKUMENDI_READAfterScroll();
    void PARTNERAfterOpen();
    void KAIBEMAKSUDBeforeOpen();
    void headCalcFields(TPrintDataQuery &ds, bool ownVatNumber);
    void ownVatNumber(TPrintDataQuery &ds);
    void partnerCalcFields(TPrintDataQuery &ds);
    void rowCalcFields(TPrintDataQuery &ds);
    void openSourceOnDemand(TPrintDataQuery &ds);

    QString m_defaultKaibemaksudSql;
    bool m_prepared = false;
    bool m_opened = false;
    bool m_headScrolled = false; // while the head's row is worked out again after it scrolled
};
