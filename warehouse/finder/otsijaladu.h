#pragma once

#include "common/finders/otsija.h"
#include "common/masterdata/docdescs.h"
#include "platform/db/query.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

class TdmLaduMainData;
namespace db
{
class DataSet;
class Field;
class Transaction;
} // namespace db

// The warehouse program's finder: the shared finder with the warehouse
// registers' lookup kinds, its own partner and article matching, and the
// small views and document lookups the warehouse windows call directly.
//
// A kind's list is the list a window library installs for the kind
// (finders::InstallChooser); until one does, the finder offers the
// register's rows in the shared simple choice list. An installed list gets
// the trimmed text with byCode set when the text belongs in its code search
// field, byKey when it names the key to stand on, intKey the current number
// (group, price list, payment term, base-article mode), contextKey the
// article code of kinds 99 and 100 and readOnly from the company; it gives
// the chosen sub-group's group in intKey (kind 11) and a property type's
// unit, decimals and value type in extraOut1 to extraOut3 (kind 99).
//
// Main thread only; one instance, made after the master data module.
class TdmOtsijaLadu : public TdmOtsija
{
    Q_OBJECT
public:
    TdmOtsijaLadu(TdmTolvarMainData &mainData, TdmLaduMainData &masterData, QObject *owner = nullptr);
    ~TdmOtsijaLadu() override;

    TdmLaduMainData *const Ladu;

    // --- lookup kinds ---------------------------------------------------------------

    QString FindByKind(int kind, const QString &text, db::Transaction *transaction, int &intKey,
        QString &name, bool choose, bool byKey, QString &extraOut1, QString &extraOut2, QString &extraOut3,
        QString *extraKey, const QString &secondKey) override;

    // The register lists: the chosen key, empty on cancel.
    QString FindOmaLadu(const QString &text, db::Transaction *transaction, QString *name = nullptr);
    QString FindArtGrupp(const QString &text, db::Transaction *transaction, QString *name = nullptr);
    QString FindArtGrupp2(const QString &text, db::Transaction *transaction, QString *name = nullptr);
    QString FindArtGrupp3(const QString &text, db::Transaction *transaction, QString *name = nullptr);
    QString FindAgent(const QString &text, db::Transaction *transaction, QString *name = nullptr);
    QString FindOmaKassa(const QString &text, db::Transaction *transaction, QString *name = nullptr);
    QString FindCN8(const QString &text, db::Transaction *transaction, QString *name = nullptr);
    QString FindTarneTingimus(const QString &text, db::Transaction *transaction, QString *name = nullptr);
    QString FindResMkLiik(const QString &text, db::Transaction *transaction, QString *name = nullptr);
    QString FindVeebiPoeTranspordiViis(
        const QString &text, db::Transaction *transaction, QString *name = nullptr);
    // Positioned on the current key (0: none).
    QString FindHinnakiri(
        const QString &text, db::Transaction *transaction, QString *name = nullptr, int current = 0);
    QString FindMakseTingimus(
        const QString &text, db::Transaction *transaction, QString *name = nullptr, int current = 0);
    // group > 0: that group's sub-groups; 0: the group current in the master
    // data module's group dataset (which must be open); -1: every group,
    // read-only. The chosen sub-group's group goes to groupId.
    QString FindArtAlamGrupp(const QString &text, db::Transaction *transaction, QString *groupId = nullptr,
        QString *name = nullptr, int group = 0);
    QString FindArtAlamGruppOfGrupp(
        const QString &text, db::Transaction *transaction, QString *groupId, QString *name);
    // The one cash desk whose id (digits) or name is the text, else the list.
    QString FindKassaByText(const QString &text, db::Transaction *transaction, QString *name = nullptr);
    // An extra-property type, with its unit, decimals and value type.
    QString FindArtVarTyyp(const QString &text, db::Transaction *transaction, const QString &articleCode,
        QString *unit, QString *decimals, QString *type, QString *name);
    // An extra-property value of the type (in/out) that applies to the
    // article; empty at once when an article is given without a type.
    QString FindArtVarVar(const QString &text, db::Transaction *transaction, const QString &articleCode,
        QString *name, QString *type);

    // --- the shared finder's operations, as the warehouse program has them ---------------

    // The one partner (not agent) whose id (digits), code or name is the
    // text, else the partner register as a chooser.
    QString FindPartnerByText(
        const QString &text, db::Transaction *transaction, int *personType, QString *name);
    // The article list as a chooser. baseMode: 0 all, 1 no base articles,
    // 2 base articles only. With a selection list every chosen row adds
    // "code=unit". A non-empty caption replaces the list's.
    QString ChooseArticle(const QString &text, db::Transaction *transaction, QStringList *selection,
        const QString &caption, bool separateList, int baseMode, bool codeOnly, QString *unit, QString *name,
        bool recipesOnly = false);
    // The one article whose barcode, name or code is the text (digits:
    // exactly; other texts in any letter case), else ChooseArticle.
    QString FindArticleByText(const QString &text, db::Transaction *transaction, bool separateList,
        int baseMode, QString *unit, QString *name);
    // The document types of the class (0: all); the text is not used.
    QString FindDokTyyp(
        const QString &text, db::Transaction *transaction, int documentClass, bool showTransactionKinds);
    // The partner's full name and code into the two fields; both cleared
    // when the id is null or names no partner.
    void PartnerNameAndCode(db::Field &partnerId, db::Field &nameField, db::Field &codeField);
    bool IsikKoguNimi(int personId, db::Transaction &transaction, QString &fullName) override;
    // The invoice address, else the general one; empty for an id <= 0.
    QString PartnerInvoiceEMail(int partnerId, db::Transaction &transaction, bool *byEmail = nullptr);

    // --- views and document lookups (otsijaladuvaated.cpp) ------------------------------

    // The cash desk's name into nameField; cleared when none.
    void KassaNimi(db::Field &idField, db::Field &nameField);
    bool KassaNimiById(int cashDeskId, QString &name, db::Transaction &transaction);
    // True only when the kind has both a transaction kind and an article.
    bool GetResMkLiikData(const QString &kindId, db::Transaction &transaction, QString &secondInvoiceText,
        QString &invoiceText, QString &article, QString &transactionKind);
    // The head of the newest version; 0 when none.
    int FindLDokByNr(int documentNumber, const QString &typeCode, int *state = nullptr);
    // The version chosen in the history list, 0 on cancel. skipWhenNewest:
    // the newest version's own id comes back without a list.
    int ShowLDokHistory(int headId, db::Transaction &transaction, bool skipWhenNewest);
    void ShowArtStock(const QString &articleCode, db::Transaction &transaction, int warehouseId = -1);
    void ShowArtPrices(const QString &articleCode, db::Transaction &transaction);
    bool IsViitenumberUsed(const QString &reference) override;
    // The chosen problem document's head id, -1 when none was chosen.
    int ChooseProblemDoc(int mode, strDokID &kind);
    int LDokRowHead(int rowId, db::Transaction &transaction, int &headId);
    int LDokRowHeadByNum(int rowNumber, db::Transaction &transaction, int &rowId, int &headId);
    int LDokReaNumOfRow(int rowId, db::Transaction &transaction);
    int LDokRowIdOfNum(int rowNumber, db::Transaction &transaction, int headId);
    // The list that replaces the price list on the date; 0 when none.
    int ValidPriceList(int priceListId, db::Transaction &transaction, const QDate &date);
    // Appends the component rows of a chosen recipe to the document rows.
    void ChooseRecipe(db::DataSet &rows, db::Transaction &transaction, const QString &initialCode);

    // The problem-document list lives above this module: the window library
    // installs it (mode, kind out, read-only, transaction -> the chosen head
    // id as text, empty when none).
    std::function<QString(int mode, strDokID &kind, int readOnly, db::Transaction &transaction)>
        ProblemDocList;

    // --- queries of the views ---------------------------------------------------------
    db::Query quKassaNimi;
    db::Query quOtsiLDokID;
    db::Query quLDokAjalugu;
    db::Query quLDokReaPaiseInfo;
    db::Query quLDokReaNumPaiseInfo;
    db::Query quArtLaoJaagid;
    db::Query quArtLaoJaagidTell;
    db::Query quArtHinnad;
    db::Query quViideOlemasLadu;

    // One register list of a lookup kind (defined where the lists are).
    struct TListKind;

private:
    QString chooseFromList(const TListKind &kindList, finders::TChooserCall &call);
    QString simpleList(const TListKind &kindList, finders::TChooserCall &call);
    QString lookupByKind(int kind, const QString &text, db::Transaction *transaction, int current,
        QString *name, finders::TChooserCall *out = nullptr);
    // A statement of the finder in the transaction (the base-data one when
    // none), run and read row by row; closed afterwards.
    void readRows(const QString &sql, db::Transaction *transaction,
        const std::function<void(db::SqlStatement &)> &bind,
        const std::function<bool(db::SqlStatement &)> &row);
    int firstInteger(const QString &sql, db::Transaction &transaction,
        const std::function<void(db::SqlStatement &)> &bind);
    void buildViews();

    QString m_pricesArticle;
};

// The program's warehouse finder while it exists (also dmOtsija).
extern TdmOtsijaLadu *dmOtsijaLadu;
