#pragma once

#include "common/masterdata/ladumaindata.h"
#include "platform/db/dberror.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <utility>

// Field set-up by column name for the stock-side areas (warehouses, price
// lists, cash desks); a column the open dataset lacks is skipped.
namespace stockfields
{
void BindSetText(db::DataSet &dataSet, std::initializer_list<const char *> names,
    const std::function<void(db::Field &, const QString &)> &handler);
void BindGetText(db::DataSet &dataSet, std::initializer_list<const char *> names,
    const std::function<QString(const db::Field &, bool)> &handler);
void SetDisplayFormat(db::DataSet &dataSet, std::initializer_list<const char *> names, const QString &format);
} // namespace stockfields

// A query whose owner answers a delete the database refuses: the handler
// either lets the error go on (it returns) or settles it, after telling the
// user, by raising db::Abort. The rows stay as they were either way.
class TDeleteCheckedQuery : public db::Query
{
public:
    using db::Query::Query;
    std::function<void(db::DataSet &, const db::DbError &)> OnDeleteError;

protected:
    void internalDelete(const db::Row &row) override;
};

// Own warehouses, storage places, minimum and order quantities, and the
// document finders. The master data module owns it
// (dmLaduMainData->Warehouses).
class TWarehousesModule
{
    TdmLaduMainData *const dm; // the owner

public:
    explicit TWarehousesModule(TdmLaduMainData &owner)
        : dm(&owner)
    {
    }
    // Sets the SQL, keys and handlers of the datasets below; the owner calls
    // it once, when all its areas exist.
    void Build();

    // --- warehouses -------------------------------------------------------------------
    // Every own warehouse with its sales-tax name and the consignment
    // partner and place; key from OMA_LADU_ID_GEN when a row is posted.
    TDeleteCheckedQuery quOmaLaod { &dm->Main->dbFirma, &dm->Main->trBaasAndmed };
    // OMA_LADU_ID and LIST_FIELD (name, " - " and the address when there is
    // one): own warehouses before consignment warehouses, then by the text.
    db::Query quluSihtLadu { &dm->Main->dbFirma, &dm->Main->trLookups };

    // --- articles in the warehouses --------------------------------------------------------
    // Storage places of the current article (parameter ART_ID, from the
    // article set as its master), the main place first within a warehouse;
    // key from GEN_ART_LAOKOHAD_ID when a row is posted.
    db::Query quArtLaoKohad { &dm->Main->dbFirma, &dm->Main->trBaasAndmed };
    // Minimum and purchase quantities of every article by warehouse; key
    // from GEN_ART_LADU_KOGUS_ID when a row is posted.
    db::Query quArtLaduKogused { &dm->Main->dbFirma, &dm->trArtLaduKogused };

    // --- document finders and the document log ----------------------------------------
    // Cash documents with the partner's name and code; the finder adds its
    // conditions. Refreshes one R_DOK_HEAD_ID.
    db::Query quOtsiRDok { &dm->Main->dbFirma, &dm->trOtsiRDok };
    // Warehouse documents (alias LH1) with the partner's delivery ways, the
    // place, project, payment term, agent and first document of the family;
    // the search window adds its conditions. Refreshes one L_DOK_HEAD_ID.
    db::Query quOtsiLDok { &dm->Main->dbFirma, &dm->trOtsiLDok };
    // Document properties; its user sets the text.
    db::Query quOtsiDokProp { &dm->Main->dbFirma, &dm->trOtsiDokProp };
    // Stock-count acts with their warehouse and their shortage and surplus
    // documents; the opener adds its conditions. Key from GEN_INV_PAIS_ID
    // when a row is posted.
    db::Query quOtsiInvAkt { &dm->Main->dbFirma, &dm->trOtsiInvAkt };
    // One log row of a warehouse document: DOK_ID, TOIMING, SELGITUS.
    db::SqlStatement sqlLDokLog { &dm->trOtsiLDok };

    // --- handlers --------------------------------------------------------------------------
    void quOmaLaodBeforeOpen(db::DataSet &dataSet);
    void quOmaLaodAfterOpen(db::DataSet &dataSet);
    // After a post or a delete: the warehouse lookup is read again when open.
    void quOmaLaodAfterPost(db::DataSet &dataSet);
    // The database's own refusal (an exception of the schema) is shown as
    // "Viga: " and its message, and the delete is abandoned silently; any
    // other error goes on as it is.
    void quOmaLaodDeleteError(db::DataSet &dataSet, const db::DbError &error);

    // The article's first place is its main place.
    void quArtLaoKohadNewRecord(db::DataSet &dataSet);
    // A main place goes only after the extra places of its warehouse.
    void quArtLaoKohadBeforeDelete(db::DataSet &dataSet);
    // A posted main place among several: read the places again (the database
    // cleared the mark of the warehouse's other places) and stand on it.
    void quArtLaoKohadAfterPost(db::DataSet &dataSet);

    void quOtsiInvAktBeforeOpen(db::DataSet &dataSet);
    // State and stage words for display; empty shows nothing.
    static QString quOtsiInvAktKINNITATUDGetText(const db::Field &field, bool display);
    static QString quOtsiInvAktINV_TYYPGetText(const db::Field &field, bool display);
    // The document's type and number, marked "(kustutatud)" when deleted.
    static QString quOtsiInvAktPUUDU_DOK_NRGetText(const db::Field &field, bool display);
    static QString quOtsiInvAktYLE_DOK_NRGetText(const db::Field &field, bool display);
};
