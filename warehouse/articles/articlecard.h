#pragma once

#include "common/shell/editforms.h"

#include <QPointer>
#include <QString>

class QCheckBox;
class QComboBox;
class QPushButton;
class QTabWidget;
class TDBCheckBox;
class TDBEdit;
class TDBEditBtn;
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
}

// "Artikkel": the card of one article of the master data module's article
// set, with its VAT rates per country ("KM-määrad"), its extra-property
// values ("Lisaomadused"), for a base article the properties of its variants
// ("Artiklite lisaomadused"), and its web-shop documents. The article list
// opens it and commits what it saved; with "Hoia avatud" the card commits
// each save itself and stays open.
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
    warehouse::TDetailGrid *KMMaaradGrid = nullptr, *ArtVarValuesGrid = nullptr, *ArtVarUseGrid = nullptr,
                           *ArtWShopDocGrid = nullptr;
    QWidget *tsWShopDoc = nullptr;
    QPushButton *bOpenArtWShopDoc = nullptr; // "Ava"

    void SaveData() override;

    // Chooses a VAT rate for a country and writes it into the article's
    // rates: true when a row was written.
    bool EditVatRateRow(bool insert);
    // Optionally appends a value row and chooses its property type through
    // the finder: true when a type was chosen.
    bool AddVarValueRow(bool append);
    // The enabling rules of the record (base article, variant, groups).
    void MainDataSourceDataChange();
    void btUusKoopiaClick();
    // Opens the current web-shop document: a known kind of document through
    // the desktop, anything else by showing its folder. A stored file is
    // never run.
    void bOpenArtWShopDocClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void pageChanged();
    void lookup(db::DataSet &dataSet, const QString &field);
    QPointer<TfmArtiklidList> m_list;
    bool m_newRecord = false;
    int m_observer = 0;
};

namespace warehouse
{
// Whether a file of that name is a kind of document the desktop may open
// for the user (documents, pictures, plain texts and web addresses); any
// other file, a program or script above all, is only shown in its folder.
bool IsOpenableDocument(const QString &path);
} // namespace warehouse
