#pragma once

#include "common/printdata/printerdata.h"
#include "platform/db/memtable.h"

#include <QDate>
#include <QIODevice>
#include <memory>

// Printer data of cash documents, price lists, partner special prices and
// tax payment notices. Each offers its document's datasets under the names
// print forms of its document class use and opens them for one document.

// Cash documents (R_DOK).
class TfmRDokPrinterData : public TfmBaasPrinterData
{
    Q_OBJECT
public:
    explicit TfmRDokPrinterData(QObject *owner = nullptr);
    ~TfmRDokPrinterData() override;

    std::unique_ptr<db::Query> DOKUMENT;
    std::unique_ptr<db::Query> PARTNER;
    std::unique_ptr<db::Query> SIHT_KASSA;
    std::unique_ptr<db::Query> LAHTE_KASSA;
    std::unique_ptr<db::Query> VALUUTA;

    // By R_DOK_HEAD_ID; false when there is no such document.
    bool OpenData(qint64 documentId) override;
    void CloseData() override;
};

// Price lists (HK_PAIS with its rows).
class TfmHKiriPrinterData : public TfmBaasPrinterData
{
    Q_OBJECT
public:
    explicit TfmHKiriPrinterData(QObject *owner = nullptr);
    ~TfmHKiriPrinterData() override;

    std::unique_ptr<db::Query> DOKUMENDI_PAIS;
    // Parameter PEIDA_NULLID: 0 prints every row, else rows without a price
    // are left out.
    std::unique_ptr<db::Query> DOKUMENDI_READ;
    std::unique_ptr<db::Query> quTrykiVormKesk;
    std::unique_ptr<db::Query> quTrykiVormFirma;
    std::unique_ptr<QIODevice> Stream;

    // By HK_ID; false when there is no such price list.
    bool OpenData(qint64 documentId) override;
    void CloseData() override;
};

// A partner's special prices valid on a date.
class TfmPartEriHindPrinterData : public TfmBaasPrinterData
{
    Q_OBJECT
public:
    explicit TfmPartEriHindPrinterData(QObject *owner = nullptr);
    ~TfmPartEriHindPrinterData() override;

    // Invalid: today, taken at OpenData.
    QDate ValidOn;

    std::unique_ptr<db::Query> PARTNER;
    std::unique_ptr<db::Query> ERI_HINNAD;
    std::unique_ptr<db::Query> ERI_HINNA_TARNE_TING;
    std::unique_ptr<db::Query> quTrykiVormKesk;
    std::unique_ptr<db::Query> quTrykiVormFirma;
    std::unique_ptr<QIODevice> Stream;

    // By PART_ID; false when there is no such partner.
    bool OpenData(qint64 documentId) override;
    void CloseData() override;
};

// Tax payment notices: the calling report fills the tables; the module
// opens them, keeps the details on the current tax group and closes them.
class TfmMaksuTeatisPrinterData : public TfmBaasPrinterData
{
    Q_OBJECT
public:
    explicit TfmMaksuTeatisPrinterData(QObject *owner = nullptr);
    ~TfmMaksuTeatisPrinterData() override;

    db::MemTable DOKUMENDI_PAIS;
    db::MemTable DOKUMENDI_READ;
    db::MemTable DOKUMENDI_REA_DETAILID;
    db::MemTable DOK_KOKKU_READ;
    db::MemTable MAKSUKOGUJA_PANGAKONTOD;
    std::unique_ptr<db::Query> quTrykiVormKesk;

    // Always true; database errors pass on.
    bool OpenData(qint64 documentId) override;
    void CloseData() override;

private:
    void FilterDetails();
};
