#pragma once

#include "common/masterdata/ladumaindata.h"

#include <QDate>
#include <QString>
#include <vector>

// VAT rates of articles by country and date, and sales-tax exemptions. The
// master data module owns it (dmLaduMainData->ArticleVat).
//
// An article's VAT rate is a dated list of VAT codes per country
// (ART_KM_MAARAD); the database procedure GET_ART_KM_MAAR picks the one in
// force for an article, a country and a date. Both sets here are details of
// the article register and work in its transaction.
class TArticleVatModule
{
    TdmLaduMainData *const dm; // the owner

public:
    explicit TArticleVatModule(TdmLaduMainData &owner)
        : dm(&owner)
    {
    }
    // Sets the SQL, keys and handlers of the datasets below; the owner calls
    // it once, when all its areas exist.
    void Build();

    // VAT codes of the current article, the company's country first, within
    // a country the latest start date first; key from GEN_ART_KM_MAARAD_ID.
    db::Query quArtKMMaarad { &dm->Main->dbFirma, &dm->Main->trBaasAndmed };
    // Sales-tax exemptions of the current article; key from
    // GEN_ART_MM_VABAST_ID.
    db::Query quArtMMVabast { &dm->Main->dbFirma, &dm->Main->trBaasAndmed };

    // AddArticleVatCode works in this transaction of its own and commits
    // only its own row, never what other windows have pending in the
    // base-data transaction. No wait: a row it would have to wait for (an
    // article still uncommitted elsewhere) fails at once.
    db::Transaction trLisaArtKmKood { &dm->Main->dbFirma };
    // The insert of quArtKMMaarad, given its text at first use and kept
    // prepared for the next calls.
    db::SqlStatement sqlLisaArtKmKood { &trLisaArtKmKood };

    // Adds a VAT code without start date to an article outside the editing
    // sets (the journal engine, after the user chose a code for an article
    // without a rate in a country) and commits it; returns the new
    // ART_KM_MAARAD_ID. A database error reaches the caller and nothing is
    // committed.
    int AddArticleVatCode(const QString &artId, const QString &vatCode);

    // Writes the rate chosen on the article card (the register's
    // KmIdBeforePost) after the article was saved: the article's current row
    // for the rate's country (ArtKmMaaradIdBeforePost) takes the new code
    // and keeps its start date; without one a row without start date is
    // added; the same code writes nothing.
    void WriteArticleVatRate();

    // The article's special VAT treatment (ART_KMS_ERI) as it applies on
    // the date: metal products (36) count as none before 1 January 2017. A
    // null date is today.
    static int AdjustVatKindForDate(int code, const QDate &date);

    // The values of ART_KMS_ERI with the texts of the article card's list,
    // in the list's order.
    struct TVatKind {
        int value;
        QString text;
    };
    static const std::vector<TVatKind> &ArticleVatKinds();

    // --- rules ------------------------------------------------------------------------
    void quArtKMMaaradBeforeOpen(db::DataSet &dataSet);
    void quArtKMMaaradAfterOpen(db::DataSet &dataSet);
    // Of two or more rates only a country's newest may be deleted.
    void quArtKMMaaradBeforeDelete(db::DataSet &dataSet);
    void quArtKMMaaradAfterPost(db::DataSet &dataSet);
    void quArtKMMaaradAfterDelete(db::DataSet &dataSet);
    void quArtKMMaaradKM_KOODSetText(db::Field &field, const QString &text);
    void quArtMMVabastAfterOpen(db::DataSet &dataSet);
};
