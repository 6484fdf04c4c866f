#pragma once

#include "common/masterdata/ladumaindata.h"

#include <QString>

// Web-shop files of articles, the web-shop settings and the extra-cost kinds.
// The master data module owns it (dmLaduMainData->WebShop).
class TWebShopModule
{
    TdmLaduMainData *const dm; // the owner

public:
    explicit TWebShopModule(TdmLaduMainData &owner)
        : dm(&owner)
    {
    }
    // Sets the SQL, keys and handlers of the datasets below; the owner calls
    // it once, when all its areas exist.
    void Build();

    // --- files of articles ----------------------------------------------------------------
    // Files and links of the current article (dmLaduMainData->Articles->
    // quArtiklid) together with those of its base article (parameters ART_ID
    // and BAAS_ART_ID), with the extra property and choice value a file
    // belongs to; key from GEN_ITEM_INFO_FILES_ID when posted. The base
    // article's rows cannot be changed or deleted here.
    db::Query quArtWShopDoc { &dm->Main->dbFirma, &dm->Main->trBaasAndmed };

    // The company's documents folder, without asking or creating it; empty
    // when none is set.
    QString GetWebShopDocDir();
    // A link (file type not 0) as it is; a stored file by its name alone, or
    // with relative set, relative to the documents folder (see
    // WebShopDocFileName).
    QString GetWebShopDocFileName(const QString &name, int fileType, bool relative);
    // The same for a given documents folder. Both "\" and "/" separate
    // folders and "X:" names a drive. Relative: a relative name is first
    // placed in the folder, then expressed from the folder ("..\" where it
    // lies above); a name on another drive, or the folder itself, stays
    // absolute; without a folder the name is kept as it is.
    static QString WebShopDocFileName(
        const QString &name, int fileType, bool relative, const QString &docDir);
    // The MIME type of a file by its extension; application/octet-stream for
    // one we do not know.
    static QString MimeTypeOfFileName(const QString &fileName);
    // The display text of an extra property's value type ("Tekst", "Arv",
    // "JahEi", "Valik", "PikkTekst"); an unknown type shows its number.
    static QString ArtVarTypeText(int type);

    void quArtWShopDocAfterOpen(db::DataSet &dataSet);
    // A new row is a link unless the company's web shop is in use.
    void quArtWShopDocNewRecord(db::DataSet &dataSet);
    void quArtWShopDocBeforeEdit(db::DataSet &dataSet);
    void quArtWShopDocBeforeDelete(db::DataSet &dataSet);
    // A link never keeps content.
    static void quArtWShopDocBeforePost(db::DataSet &dataSet);
    void quArtWShopDocFILE_NAMESetText(db::Field &field, const QString &text);
    // MIME_TYPE follows FILE_NAME and FILE_TYPE: a stored file's type by its
    // extension, nothing for a link or an empty name.
    static void quArtWShopDocFileChange(db::Field &field);
    // Another property clears the value and type of the former one.
    static void quArtWShopDocART_VAR_TYYP_IDChange(db::Field &field);
    // Only choice properties (type 3) are meant here; others are warned of.
    static void quArtWShopDocART_VAR_TYPEChange(db::Field &field);
    static QString quArtWShopDocART_VAR_TYPEGetText(const db::Field &field, bool display);

    // --- web-shop settings ------------------------------------------------------------------
    // Payment methods (text key) with the account that receives the money,
    // its bank and the payment term.
    db::Query quVeebiPoeMakseViisid { &dm->Main->dbFirma, &dm->Main->trBaasAndmed };
    // Transport methods (text key, from GEN_W_TRANSPORT_METHODS_ID when none
    // is typed) with the transport-cost article and the delivery term.
    db::Query quVeebiPoeTranspordiViisid { &dm->Main->dbFirma, &dm->Main->trBaasAndmed };
    // Order types with the transaction kinds (and their names) of the
    // documents made from an order.
    db::Query quVeebiPoeTehinguLiigid { &dm->Main->dbFirma, &dm->Main->trBaasAndmed };

    static void quVeebiPoeTehinguLiigidNewRecord(db::DataSet &dataSet);
    // Only one order type is used by default: a second one is refused.
    static void quVeebiPoeTehinguLiigidBeforePost(db::DataSet &dataSet);
    // A code left empty is given one from the generator.
    static void quVeebiPoeTranspordiViisidBeforePost(db::DataSet &dataSet);

    // --- extra-cost kinds -------------------------------------------------------------------
    // Extra-cost kinds with their VAT rate; a new row gets its key from
    // LKL_ID_GEN at once. While open it keeps the VAT lookup
    // (dmLaduMainData->Vat->quKMLookup) open, whose text KM_NIMI shows.
    db::Query quLisaKuluLiigid { &dm->Main->dbFirma, &dm->Main->trBaasAndmed };

    void quLisaKuluLiigidNewRecord(db::DataSet &dataSet);
    void quLisaKuluLiigidAfterOpen(db::DataSet &dataSet);
    void quLisaKuluLiigidAfterClose(db::DataSet &dataSet);
    QString quLisaKuluLiigidKM_NIMIGetText(const db::Field &field, bool display);

private:
    QString currentArticleCode();
};
