#pragma once

#include "common/shell/editforms.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QVariant>

class QCheckBox;
class QComboBox;
class QPushButton;
class QTabWidget;
class QVBoxLayout;
class TDBCheckBox;
class TDBEdit;
class TDBEditBtn;
class TDBLookupComboBox;
class TDBMemo;
class TDBRadioGroup;
class TfmArtiklidList;
namespace db
{
class DataSet;
}
namespace warehouse
{
class TDetailGrid;
class TPropUsePage;
}

// "Artikkel": the card of one article of the master data module's article
// set, with its details: VAT rates per country ("KM-määrad"), sales
// packages, sales-tax exemptions, warehouse places, suppliers, recipe,
// extra-property values ("Lisaomadused"), for a base article the properties
// of its variants ("Artiklite lisaomadused"), and its web-shop documents.
// The article list opens it and commits what it saved; with "Hoia avatud"
// the card commits each save itself and stays open. While it is open it
// answers the article set's duplicate-code question.
class TfmArtikkel : public TfmDataEditForm
{
    Q_OBJECT
public:
    TfmArtikkel(QWidget *owner, db::DataSet *articles);
    ~TfmArtikkel() override;

    void SetArticleList(TfmArtiklidList *list) { m_list = list; }
    TfmArtiklidList *ArticleList() const { return m_list; }
    bool NewRecord() const { return m_newRecord; }

    TDBEdit *edART_ID, *edJOON_KOOD, *edNIMI, *edYHIK, *edBAASHIND, *edBAASHIND_KM, *edART_G_NIMI,
        *edART_SUB_NIMI, *edBAAS_ART_ID, *edART_TOOTJA_BRAND;
    TDBEditBtn *edART_G_ID = nullptr, *edART_SUB_ID = nullptr, *edVAL_KOOD = nullptr, *edBaasArt = nullptr;
    TDBCheckBox *cbLADUSTATUD, *cbON_AKTIIVNE, *cbART_AVALIK, *cbBAASARTIKKEL;
    TDBRadioGroup *rgART_KASUTUS = nullptr;
    QCheckBox *cbSalvestamiselEiSulge = nullptr; // "Hoia avatud"
    QPushButton *btUusKoopia = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QWidget *tsArtVarUse = nullptr;
    warehouse::TPropUsePage *ArtVarUsePage = nullptr; // "Artiklite lisaomadused"
    warehouse::TDetailGrid *KMMaaradGrid = nullptr, *ArtVarValuesGrid = nullptr, *ArtVarUseGrid = nullptr,
                           *ArtWShopDocGrid = nullptr, *MyygiPakendidGrid = nullptr, *MMVabastGrid = nullptr,
                           *ArtLaoKohadGrid = nullptr, *ArtHankijadGrid = nullptr, *ArtRetseptGrid = nullptr;
    QWidget *tsWShopDoc = nullptr;
    QPushButton *bOpenArtWShopDoc = nullptr; // "Ava"
    QPushButton *btArtWShopDocLisaMitu = nullptr; // "Lisa mitu"
    TDBEditBtn *dbedMIN_KOGUS = nullptr; // "Min.laojääk:", opens the quantities per warehouse
    QComboBox *dbcbART_KMS_ERI = nullptr;
    TDBLookupComboBox *dblcART_KM_ID = nullptr; // "Käibemaks:"

    void SaveData() override;

    // Chooses a VAT rate for a country and writes it into the article's
    // rates: true when a row was written.
    bool EditVatRateRow(bool insert);
    // Optionally appends a value row and chooses its property type through
    // the finder: true when a type was chosen.
    bool AddVarValueRow(bool append);
    // The ellipsis of the current value: a choice through the finder, a long
    // text in the memo editor.
    void EditVarValue();
    // The enabling rules of the record (base article, variant, groups).
    void MainDataSourceDataChange();
    // The value column of the extra properties follows the current row's
    // kind: a yes/no property offers "Jah" and "Ei".
    void dsArtVarValuesDataChange();
    void btUusKoopiaClick();
    // The record navigator: first, prior, next, last.
    enum class TMove { First, Prior, Next, Last };
    QPushButton *btFirst = nullptr, *btPrior = nullptr, *btNext = nullptr, *btLast = nullptr;
    // Saves or drops what is being edited as the user answers and commits;
    // false when the user stayed (Cancel, or No on a new article).
    bool LeaveRecord();
    // LeaveRecord, then the move.
    void MoveRecord(TMove move);
    // Opens the current web-shop document: a known kind of document through
    // the desktop, anything else by showing its folder. A stored file is
    // never run.
    void bOpenArtWShopDocClick();

    // Told by the article set when a typed code (barcode empty) or barcode
    // belongs to another article: true takes the typed value. From the list
    // the user may instead open the existing article, which aborts the input.
    bool OnDuplicateCode(db::DataSet &articles, const QString &code, bool isError, const QString &barcode);
    // A place of the article in the warehouse: the main one when the
    // warehouse has no main place among the rows yet. The row is left in
    // insert state for its place code.
    void AddWarehousePlace(int warehouseId, const QString &warehouseName);
    // The own-warehouse chooser, then AddWarehousePlace.
    void ArtLaoKohadInsert();
    // A sales-tax exemption row whose code is chosen through the finder.
    void MMVabastInsert();
    // Each file as a stored web-shop document of the article (its bare
    // name, time and content) unless the article has one of that name
    // already: the number of rows added.
    int AddWebShopDocFiles(const QStringList &paths);
    // "Lisa mitu": the files chosen, then AddWebShopDocFiles.
    void btArtWShopDocLisaMituClick();
    // The article's quantities per own warehouse, modal, for its minimum
    // stock; the row is read again when their total changed.
    void dbedMIN_KOGUSBtnClick();
    // Ctrl+J: the article's stock per own warehouse.
    void ShowStock();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void pageChanged();
    void lookup(db::DataSet &dataSet, const QString &field);
    // The card is laid out page by page, in the order of its tabs.
    QWidget *buildGeneralTab();
    QWidget *buildDetailsTab();
    void buildDetailGridTabs(bool picture);
    void buildWShopDocTab(bool picture);
    void buildTextTabs();
    void hideUnofferedPages();
    void buildBottomRow(QVBoxLayout &layout);
    void connectData(bool picture);
    QWidget *buildClassifiersTab();
    void syncKmsEri();
    QPointer<TfmArtiklidList> m_list;
    bool m_stockWindowOpen = false;
    bool m_newRecord = false;
    int m_observer = 0;
    int m_valuesObserver = 0;
};

namespace warehouse
{
// Whether a file of that name is a kind of document the desktop may open
// for the user (documents, pictures, plain texts and web addresses); any
// other file, a program or script above all, is only shown in its folder.
bool IsOpenableDocument(const QString &path);
// The finder's lookup kind of an article.
inline constexpr int kArticleLookupKind = 9;
// Tells the open entry modules that the saved article changed, so that none
// keeps its old copy.
void AnnounceArticleChanged(const QString &code);
// Whether a sales package whose validity ends on until (null: open-ended)
// is no longer valid today.
bool PackageExpired(const QVariant &until, const QDate &today);
} // namespace warehouse
