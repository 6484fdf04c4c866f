#pragma once

#include "common/dbcore/filterquery.h"
#include "common/masterdata/ladumaindata.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

// The article register's query: a filtered query that can also read its
// current row again alone, so that a saved article whose VAT rate was just
// written keeps its place even when the list's search would no longer
// find it.
class TArticlesQuery : public TFilterQuery
{
public:
    using TFilterQuery::TFilterQuery;
    // Runs the refresh statement for the current row (its fields and the
    // query's own parameters bound by name) and takes the columns it returns
    // into the row. Nothing happens outside browse state or without a row.
    void RefreshRecord();
};

// Articles: the article register, its lookups and the article lists of
// documents and stock counts. The master data module owns it
// (dmLaduMainData->Articles).
//
// The register quArtiklid is edited in the base-data transaction; its
// details (VAT rates, sales-tax exemptions, places, suppliers, packaging,
// recipe, extra properties, web-shop files) follow the current article. The
// article's VAT rate (KM_ID) is no column of ARTIKKEL: it is today's rate for
// the company's country from ART_KM_MAARAD, and a rate chosen on the card is
// written there after the article is saved.
class TArticlesModule
{
    TdmLaduMainData *const dm; // the owner

public:
    explicit TArticlesModule(TdmLaduMainData &owner)
        : dm(&owner)
    {
    }
    // Closes the register while its list of details still exists.
    ~TArticlesModule();
    // Sets the SQL, keys and handlers of the datasets below; the owner calls
    // it once, when all its areas exist.
    void Build();

    // The register's select: every column of the article's fields, with the
    // names of its group, sub-group, supplier, agent, codes and today's VAT
    // rate for the country in :VAIKIMISI_RIIK. condition (SQL on ARTIKKEL
    // as A, may be empty) goes into the where clause. withAllColumns adds
    // the project, object class, contract, base-article and extra-group
    // columns that the stored default leaves to the article list.
    static QString ArticleSelectSql(const QString &condition, bool withAllColumns);

    // --- datasets ---------------------------------------------------------------------
    // The article register; created filtered (inactive articles hidden).
    // The article list replaces the text with its own search.
    TArticlesQuery quArtiklid { &dm->Main->dbFirma, &dm->Main->trBaasAndmed };
    // Article choice lists; the opener sets the text (the register's
    // fields). Its filter shows only active articles.
    TFilterQuery quArtiklidLU { &dm->Main->dbFirma, &dm->Main->trBaasAndmed };
    // Stocked articles offered for a stock count.
    db::Query quArtInvValik { &dm->Main->dbFirma, &dm->Main->trBaasAndmed };
    // The name of a combined-nomenclature code (:CN8).
    db::Query quCN8LU { &dm->Main->dbFirma, &dm->Main->trBaasAndmed };

    // --- state ------------------------------------------------------------------------
    // Stocked flag of a new article; negative leaves it unset. The warehouse
    // program sets it from its company setting, the others leave it 0.
    int DefaultStocked = 0;
    // The article's code when its edit began; empty for a new article.
    QString EditStartArtId;
    // An inactive article that stays in the filtered register after its own
    // save.
    QString KeepVisibleArtId;
    // The article a new one is being copied from (the card's new-copy
    // command); empty otherwise.
    QString CopySourceArtId;
    // KM_ID and ART_KM_MAARAD_ID just before the article was saved.
    int KmIdBeforePost = 0;
    int ArtKmMaaradIdBeforePost = 0;
    // Set by the article card while it is open: told when a typed code or
    // barcode belongs to another article. A code: the typed code, isError
    // set, no barcode (the answer is not used). A barcode: the other
    // article's code, isError clear, the barcode; true accepts the barcode.
    std::function<bool(db::DataSet &dataSet, const QString &code, bool isError, const QString &barcode)>
        OnArticleCodeExists;

    // The details that follow the current article: they take the register's
    // transaction when it opens and are closed when it closes. An area adds
    // its own in its Build; withTransaction false only closes it.
    void RegisterArticleDetail(db::Query &detail, bool withTransaction = true);

    // --- rules of the register ---------------------------------------------------------
    void quArtiklidBeforeOpen(db::DataSet &dataSet);
    void quArtiklidNewRecord(db::DataSet &dataSet);
    void quArtiklidBeforeEdit(db::DataSet &dataSet);
    void quArtiklidBeforePost(db::DataSet &dataSet);
    void quArtiklidAfterPost(db::DataSet &dataSet);
    void quArtiklidAfterCancel(db::DataSet &dataSet);
    void quArtiklidAfterOpen(db::DataSet &dataSet);
    void quArtiklidAfterClose(db::DataSet &dataSet);
    // Shared by both article sets while their filter is on.
    bool quArtiklidFilterRecord(db::DataSet &dataSet);

    // Field rules (bound when the register opens).
    void quArtiklidART_IDSetText(db::Field &field, const QString &text);
    void quArtiklidJOON_KOODSetText(db::Field &field, const QString &text);
    void quArtiklidART_SUB_IDSetText(db::Field &field, const QString &text);
    static void quArtiklidART_G_IDChange(db::Field &field);
    void quArtiklidBAASHINDChange(db::Field &field);
    void quArtiklidBAASHIND_KMSetText(db::Field &field, const QString &text);
    static void quArtiklidKM_IDChange(db::Field &field);
    void quArtiklidBAAS_ART_IDChange(db::Field &field);
    static QString quArtiklidMIN_KOGUSGetText(const db::Field &field, bool display);
    void quArtiklidMIN_KOGUSSetText(db::Field &field, const QString &text);
    // Also the supplier's code of quArtHankijad: white space normalised,
    // empty clears.
    static void quArtiklidPART_ART_IDSetText(db::Field &field, const QString &text);
    static QString quArtiklidART_KASUTUSGetText(const db::Field &field, bool display);
    static QString quArtiklidARVESTUS_MEETODGetText(const db::Field &field, bool display);
    QString quArtiklidART_KONT_KLASS_IDGetText(const db::Field &field, bool display);
    // The calculated country and supplementary-unit names.
    QString quArtiklidRIIGI_NIMI_PGetText(const db::Field &field, bool display);
    QString quArtiklidKN_MOOTYHIKGetText(const db::Field &field, bool display);

    // Copies the source article's packaging, VAT-rate rows and sales-tax
    // exemptions to the new article in the register's transaction; true
    // when anything was copied.
    bool CopyArticleExtras(const QString &sourceArtId, const QString &newArtId);

    // The VAT-rate percent of the register's current KM_ID (0 without one).
    double CurrentVatPercent(const db::DataSet &dataSet) const;
    // Reads the current article again from the database and stays on it.
    void RefreshArticleRow();

    // Replaces the article removed by the one replacing it wherever the
    // company's tables name it and deletes it; an empty replacing code only
    // deletes it (articlereplace.cpp). Runs in the transaction given, which
    // it starts, commits (retaining) and rolls back only when it was not
    // running. True when done or when there is nothing to do (no code, or
    // the same code twice); false after a failure it has shown.
    bool ReplaceArticle(const QString &removed, const QString &replacing, db::Transaction &transaction);

private:
    // The typed code or barcode as stored: white space trimmed and runs of
    // it made one blank.
    static QString normalisedCode(const QString &text);
    // Rows of ARTIKKEL with the column equal to the value, leaving out the
    // article whose edit began (as its code was then).
    int countArticlesWith(const QString &column, const QString &value);
    QString firstArticleWith(const QString &column, const QString &value);
    void bindFieldRules(db::DataSet &dataSet);

    // Another area's detail may go before the register does: each is
    // reached only while its life token holds.
    struct TArticleDetail {
        db::Query *query;
        std::weak_ptr<const void> life;
        bool withTransaction;
    };
    std::vector<TArticleDetail> m_details;
    // The registered details that still exist.
    std::vector<TArticleDetail> liveDetails() const;
};
