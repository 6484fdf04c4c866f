#pragma once

#include "common/masterdata/ladumaindata.h"
#include "platform/db/memtable.h"

#include <QString>
#include <QStringList>
#include <QVariant>

// The value of resultField in the first row of a lookup list whose keyField
// holds key, read without moving the list; null when the list is closed, the
// key is null or no row has it. The list is fetched to its end first.
QVariant LookupListValue(
    db::DataSet &list, const QString &keyField, const QVariant &key, const QString &resultField);

// Article groups, suppliers, sales packaging and recipes. The master data
// module owns it (dmLaduMainData->ArticleGroups).
//
// The suppliers, the packaging and the recipe are details of the current
// article (dmLaduMainData->Articles->quArtiklid): they follow it, take its
// code into a new row and post it first while it is being inserted.
class TArticleGroupsModule
{
    TdmLaduMainData *const dm; // the owner

public:
    explicit TArticleGroupsModule(TdmLaduMainData &owner)
        : dm(&owner)
    {
    }
    // Sets the SQL, keys and handlers of the datasets below; the owner calls
    // it once, when all its areas exist.
    void Build();

    // --- groups ---------------------------------------------------------------------
    // All article groups with names and descriptions in three languages and
    // the picture; insert and modify write every column but the picture (the
    // id may change). A new group's id comes from MakeArtGruppId.
    db::Query quArtGrupp { &dm->Main->dbFirma, &dm->Main->trBaasAndmed };
    // Sub-groups of the current group (master quArtGrupp), the same columns
    // with ART_SUB_ID as key.
    db::Query quArtAllGrupp { &dm->Main->dbFirma, &dm->Main->trBaasAndmed };
    // ART_G_ID, NIMI of every group; opens in the article set's transaction.
    db::Query quArtGruppLookup { &dm->Main->dbFirma, &dm->Main->trBaasAndmed };
    // ART_SUB_ID, NIMI of every sub-group.
    db::Query quArtAllGruppLookup { &dm->Main->dbFirma, &dm->Main->trBaasAndmed };
    // The two extra groupings: a typed code (ART_G_ID_2, ART_G_ID_3; it may
    // change) with a name in two languages.
    db::Query quArtGrupp2 { &dm->Main->dbFirma, &dm->Main->trBaasAndmed };
    db::Query quArtGrupp3 { &dm->Main->dbFirma, &dm->Main->trBaasAndmed };
    // UUS_ID of MAKE_ARTG_ID(:GRUPP, :MEETOD, :POHIGRUPP), in the main data
    // module's build transaction.
    db::Query quGroupIdMaker { &dm->Main->dbFirma, &dm->Main->trBuild };

    // A new id for a group (level 1) or a sub-group (level 2): method 1 the
    // level's next free number, 2 the greatest id plus one. Runs in the given
    // transaction, else in quGroupIdMaker's own. Database errors reach the
    // caller.
    int MakeArtGruppId(int level, int method, int mainGroup, db::Transaction *transaction = nullptr);

    void quArtGruppAfterOpen(db::DataSet &dataSet);
    void quArtGruppBeforeClose(db::DataSet &dataSet);
    void quArtAllGruppAfterOpen(db::DataSet &dataSet);
    void quArtAllGruppBeforeClose(db::DataSet &dataSet);
    // A sub-group saved without a group takes the current group.
    void quArtAllGruppBeforePost(db::DataSet &dataSet);
    void quArtGruppLookupBeforeOpen(db::DataSet &dataSet);

    // --- suppliers --------------------------------------------------------------------
    // Suppliers of the current article, the main supplier first, with the
    // partner's full name; key from GEN_ART_HANKIJAD_ID when posted. Marking
    // a main supplier clears the mark of the others in the database.
    db::Query quArtHankijad { &dm->Main->dbFirma, &dm->Main->trBaasAndmed };
    // NIMI of the partner :PART_ID.
    db::Query quHankijaNimi { &dm->Main->dbFirma, &dm->Main->trBaasAndmed };

    // The first supplier of an article is its main supplier.
    void quArtHankijadNewRecord(db::DataSet &dataSet);
    // A main supplier saved beside others: read them again so that the
    // marks the database cleared show, and stand on the saved row.
    void quArtHankijadAfterPost(db::DataSet &dataSet);
    void quArtHankijadAfterOpen(db::DataSet &dataSet);

    // --- packaging ----------------------------------------------------------------------
    // Sales packaging of the current article, open-ended rows first, then by
    // end of validity descending; key from GEN_MYYGI_PAKENDID_ID when posted.
    // PAK_MAT_NIMI is the material's name from quPakendiMaterjalid.
    db::Query quArtMyygiPakend { &dm->Main->dbFirma, &dm->Main->trBaasAndmed };
    // Packaging materials by name.
    db::Query quPakendiMaterjalid { &dm->Main->dbFirma, &dm->Main->trBaasAndmed };
    // A copy of the materials (PAK_MAT_ID, PAK_MAT_NIMI) sorted by id, for
    // choice lists: loaded when it opens while the materials are closed
    // (opening them), closed when they close.
    db::MemTable tamPakendiMaterjalid;
    // What the choice lists bind to.
    db::DataSet &dsPakendiMaterjalidFilt = tamPakendiMaterjalid;

    void quArtMyygiPakendBeforeOpen(db::DataSet &dataSet);
    void quArtMyygiPakendAfterOpen(db::DataSet &dataSet);
    // Normalises the fixed-point fields and refuses a validity that ends
    // before it starts.
    void quArtMyygiPakendBeforePost(db::DataSet &dataSet);
    void quPakendiMaterjalidAfterOpen(db::DataSet &dataSet);
    void quPakendiMaterjalidAfterClose(db::DataSet &dataSet);
    void tamPakendiMaterjalidBeforeOpen(db::DataSet &dataSet);
    void tamPakendiMaterjalidAfterOpen(db::DataSet &dataSet);

    // --- recipe -------------------------------------------------------------------------
    // Components of the current article with their name and unit; key from
    // GEN_ART_RETSEPT_ID when posted.
    db::Query quArtRetsept { &dm->Main->dbFirma, &dm->Main->trBaasAndmed };

    void quArtRetseptAfterOpen(db::DataSet &dataSet);
    // Refuses a component that is the article itself or whose recipe, at any
    // depth, contains the article.
    void quArtRetseptBeforePost(db::DataSet &dataSet);
    // The articles from component down to article through the recipes saved
    // in the transaction (component first, article last); empty when the
    // component's recipe does not lead to the article.
    QStringList FindRecipePath(
        const QString &component, const QString &article, db::Transaction &transaction);

private:
    void buildArticleDetailQueries(db::Query &articles);
    bool m_loadMaterials = false;
};
