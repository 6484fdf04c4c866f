#pragma once

#include "common/printdata/printerdata.h"
#include "platform/db/memtable.h"

#include <QByteArray>
#include <QStringList>
#include <memory>
#include <optional>

// Printer data of payroll documents: the employee's card version and bank
// accounts beside the document's head and rows, printed on the form of the
// document's transaction kind. Payroll documents always print one-sided.
//
// The employee's card holds the personal code and the scans of the identity
// document: a form gets only the card columns it names (and never the
// scans), so that a form that does not print the personal code never reads
// it.
class TfmPalkBaasPrinterData : public TfmBaasPrinterData
{
    Q_OBJECT
public:
    explicit TfmPalkBaasPrinterData(QObject *owner = nullptr);
    ~TfmPalkBaasPrinterData() override;

    // Their select is the descendant's; the rows follow the head.
    std::unique_ptr<db::Query> DOKUMENDI_PAIS;
    std::unique_ptr<db::Query> DOKUMENDI_READ;
    std::unique_ptr<db::Query> ISIKU_KAART;
    std::unique_ptr<db::Query> ISIKU_PANGAKONTOD;
    std::unique_ptr<db::Query> quOtsiTehLiik;
    std::unique_ptr<db::Query> quLoeTrykiVorm;

    // The card columns a form may name; the file blobs are not among them.
    static const QStringList &IsikuKaartColumns();

    // The names of the card's classifier codes from lists the caller keeps
    // (education levels, identity document and end-of-employment kinds);
    // without them the data reads its own lists when it opens. Call it while
    // the card is closed.
    void BindCardLookups(db::DataSet &educationLevels, db::DataSet &documentKinds, db::DataSet &endKinds);

    // The print form of the transaction kind, from the database its link
    // names; false (and nothing loaded) when the kind, its form or the
    // form's content is missing.
    bool LoadTrykivorm(const QString &tehLiik);
    bool HasTrykivorm() const { return !m_trykivorm.isEmpty(); }
    const QByteArray &Trykivorm() const { return m_trykivorm; }

    // Each opens the data of the document (headId) and hands the loaded
    // form to the report dialog; nothing happens without a loaded form.
    void Preview(qint64 headId);
    // Below one copy prints once, above three three times.
    void Print(qint64 headId, int copies);
    // True when the writer says it wrote the file and the file is there; an
    // old file of the name is gone first. False without a loaded form, with
    // the reason in error when the file was not written.
    bool ExportPdf(qint64 headId, const QString &fileName, QString *error = nullptr);

    // A condition (over the head's own table name, its person IP and its
    // period P, as the document lists write them) in place of the kind's
    // own key: the head covers every document of it in one run. An empty
    // text changes nothing.
    void SetDokumendiPais(const QString &condition);

    bool OpenData(qint64 documentId) final;
    // The descendant opens its document datasets, then calls this for the
    // card, its bank accounts and the shared part.
    virtual bool PrepareData(qint64 headId);
    void ReportLoaded(TReportPrinterDialog &sender, report::Report *loaded) override;
    void CloseData() override;

protected:
    // Sets the head's key parameter, closing the head first when it is open
    // for another document; nothing when the head has no such parameter.
    void SetHeadKey(const QString &param, qint64 documentId);
    // Money columns show as "#,##0.00" in every open of the dataset.
    static void ShowMoney(db::DataSet &dataSet, const QStringList &fields);
    // After the head scrolls, these fetch all their rows.
    std::vector<db::DataSet *> m_fetchOnScroll;
    // A list of the data's own lookups, in the common database, kept as
    // long as the data.
    db::Query &OwnLookupList(const QString &name, const QString &sql);

private:
    void SetCardColumns(const QStringList &formFields);
    QString CardSelect() const;
    void BindOwnCardLookups();
    bool m_cardLookupsBound = false;
    std::vector<std::unique_ptr<db::Query>> m_ownLookups;
    QByteArray m_trykivorm;
    // The card columns the loaded form names, beside the keys.
    QStringList m_cardColumns;
};

// Pay orders (PALGAORDERI_HEAD).
class TfmPalgaOrdPrinterData : public TfmPalkBaasPrinterData
{
    Q_OBJECT
public:
    explicit TfmPalgaOrdPrinterData(QObject *owner = nullptr);
    ~TfmPalgaOrdPrinterData() override;

    std::unique_ptr<db::Query> PALGA_AK_READ;
    std::unique_ptr<db::Query> PALGA_AK_TTY_KOOND;
    std::unique_ptr<db::Query> PALGAORDERI_KINNIPIDAMISED;
    // Each tax with its base, allowance, taxed sum (MAKSUSTATAV_SUM_VAL)
    // and rate in per cent (MAKSU_MAAR); the same apart for the taxes
    // withheld from the person and those the employer bears.
    std::unique_ptr<db::Query> PALGAORDERI_MAKSUD;
    std::unique_ptr<db::Query> PALGAORDERI_KINNIPEETUD_MAKSUD;
    std::unique_ptr<db::Query> PALGAORDERI_TOOANDJA_MAKSUD;

    // The rate in per cent that gave the tax, rounded to the cent, on the
    // taxed sum: the one of the fewest decimals the rounding allows. None
    // on a taxed sum of nothing.
    static std::optional<double> TaxRatePercent(double tax, double taxed);

    // By PALGAORDERI_HEAD_ID; always true.
    bool PrepareData(qint64 headId) override;
    void CloseData() override;

private:
    std::unique_ptr<db::Query> MakeTaxQuery(const QString &name);
    void BindOwnKindLookups();
    bool m_kindLookupsBound = false;
};

// Pay calculation cards (PALGA_AK_HEAD).
class TfmPalgaAkPrinterData : public TfmPalkBaasPrinterData
{
    Q_OBJECT
public:
    explicit TfmPalgaAkPrinterData(QObject *owner = nullptr);
    ~TfmPalgaAkPrinterData() override;

    std::unique_ptr<db::Query> KOOND_READ;
    std::unique_ptr<db::Query> TOOAEG_KOKKU;
    // The card rows that have a work unit, copied when the rows open.
    db::MemTable PALGA_AK_TTY_KOOND;

    // By PALGA_AK_HEAD_ID; always true.
    bool PrepareData(qint64 headId) override;
    void CloseData() override;

private:
    void CopyWorkUnitRows();
    bool m_copying = false;
};
