#pragma once

#include "common/printdata/printerdata.h"
#include "platform/db/memtable.h"

#include <memory>

// Printer data of payroll documents: the employee's card version and bank
// accounts beside the document's head and rows. Payroll documents always
// print one-sided.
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

    // The names of the card's classifier codes, read from lists the caller
    // gives (education level, identity document and end-of-employment
    // kinds); call it while the card is closed.
    void BindCardLookups(db::DataSet &educationLevels, db::DataSet &documentKinds, db::DataSet &endKinds);

    bool OpenData(qint64 documentId) override;

protected:
    // Sets the head's key parameter, closing the head first when it is open
    // for another document.
    void SetHeadKey(const QString &param, qint64 documentId);
    // After the head scrolls, these fetch all their rows.
    std::vector<db::DataSet *> m_fetchOnScroll;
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
    std::unique_ptr<db::Query> PALGAORDERI_MAKSUD;

    // By PALGAORDERI_HEAD_ID; always true.
    bool OpenData(qint64 documentId) override;
    void CloseData() override;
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
    bool OpenData(qint64 documentId) override;
    void CloseData() override;

private:
    void CopyWorkUnitRows();
    bool m_copying = false;
};
