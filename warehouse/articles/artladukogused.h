#pragma once

// Minimum and purchase quantities of the articles per own warehouse: the
// list of the rows (for all articles, or for one article from its card),
// the edit of a row, the question of the quantities that change many rows,
// and the article chooser of "Lisa mitu".

#include "common/finders/filtertext.h"
#include "common/shell/editforms.h"
#include "warehouse/articles/articlelist.h"
#include "warehouse/mainwin/laduaknad.h"

#include <QList>
#include <QString>
#include <QStringList>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TDBEdit;
class TDBEditBtn;
class TEditBtn;

// Two quantities asked of the user: each is given only when its text was
// not empty.
struct TArtLaduQuantities {
    bool hasMin = false;
    double min = 0;
    bool hasPurchase = false;
    double purchase = 0;
};

// "Artikkel-Ladu kogused": the quantity rows with the article's name and
// unit and the warehouse's name, filtered by article code, name, group and
// sub-group, warehouse and either quantity (an empty quantity counting as
// 0). Over the master data module's quArtLaduKogused.
class TfmArtLaduKogused : public TfmLaduListBaas
{
    Q_OBJECT
public:
    explicit TfmArtLaduKogused(QWidget *owner = nullptr);
    TfmArtLaduKogused(QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly);

    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr, *Label5 = nullptr,
           *Label6 = nullptr, *Label7 = nullptr;
    QLineEdit *edArtKood = nullptr; // "Art.kood:"
    QLineEdit *edArtNimi = nullptr; // "Art.nimi:"
    TEditBtn *edArtGrupp = nullptr; // "Art.grupp:", a group id filter
    TEditBtn *edArtAllGrupp = nullptr; // "Art.allgrupp:", a sub-group id filter
    TEditBtn *edOmaLadu = nullptr; // "Ladu:", a warehouse id
    QLineEdit *edMinKogus = nullptr; // "Min.kogus:"
    QLineEdit *edOstuKogus = nullptr; // "Ostukogus:"
    QPushButton *btKustutaKoik = nullptr, *btMuudaKoik = nullptr, *btLisaMitu = nullptr;

    // Single-article mode, for the article card: the rows of this article
    // only, no search panel and no "Lisa mitu". An empty code does nothing.
    void SetArticle(const QString &code, const QString &name, const QString &unit);
    bool SingleArticle() const { return !m_article.isEmpty(); }
    // The minimum quantities of the article's rows, summed by OK.
    double MinQuantitySum = 0;
    // The warehouse a new row of the article is proposed: the workstation's
    // default warehouse when the article has no row for it yet; 0 for none.
    int DefaultWarehouse() const;

    void BuildQuery(QStringList &sqlLines) override;
    void AfterRunQuery() override;
    void StoreSelection() override;
    void RegisterSortSettings() override;
    void UpdateButtons() override;
    int EditRecord() override;
    void AddRecord() override;
    EditFormClass GetEditFormClass() override;
    void PrepareEditForm(QDialog *form) override;

    // The question dialog; false on Cancel.
    virtual bool AskQuantities(TArtLaduQuantities &quantities);
    // Every row the list shows, deleted; committed retaining.
    void DeleteAllShown();
    // The given quantities into the current row: each where the stored one
    // is empty, or always with overwrite; stored when changed.
    void SetRowQuantities(const TArtLaduQuantities &quantities, bool overwrite);
    // The article's row among the list's rows filled without overwriting,
    // or a new row with the quantities.
    void AddOrFillRow(int warehouse, const QString &code, const QString &name, const TArtLaduQuantities &q);

    void btKustutaKoikClick();
    void btMuudaKoikClick();
    void btLisaMituClick();

    // The chooser of "Lisa mitu": given the warehouse, it gives the codes and
    // names of the chosen article or of all it lists; false when cancelled.
    // Tests and the article library may replace it.
    struct TChosenArticle {
        QString code, name;
    };
    std::function<bool(int warehouse, QList<TChosenArticle> &chosen)> ChooseArticles;

protected:
    void SetQueryParams(db::Query &query) override;

private:
    void build();
    TEditBtn *addButtonEdit(
        QLabel *&label, const QString &caption, const char *labelName, const char *editName, int kind);
    bool chooseArticles(int warehouse, QList<TChosenArticle> &chosen);

    QString m_article, m_articleName, m_articleUnit;
    int m_proposedWarehouse = 0;
    QList<TFilterParam> m_params;
};

// "Artikkel-Ladu kogus": one row.
class TfmArtLaduKogusEdit : public TfmSimpleEditBaas
{
    Q_OBJECT
public:
    TfmArtLaduKogusEdit(QWidget *owner, db::DataSet *rows);
    TDBEdit *edArtKood, *edMinKogus, *edOstuKogus;
    TDBEditBtn *edArtNimi, *edOmaLaduNimi;
};

// "Artikkel-Ladu kogused": the two quantities for the commands that change
// many rows. OK turns each non-blank text into a plain number and stays
// open on a text that is none.
class TfmArtLaduKysiKogused : public QDialog
{
    Q_OBJECT
public:
    explicit TfmArtLaduKysiKogused(QWidget *owner = nullptr);
    QLineEdit *edMinKogus, *edOstuKogus;
    QPushButton *btOk, *btCancel;
    void btOkClick();
    // The texts as numbers, after OK.
    TArtLaduQuantities Quantities() const { return m_quantities; }

private:
    TArtLaduQuantities m_quantities;
};

// "Artikli(te) valik": the article list as the chooser of "Lisa mitu":
// active stocked articles by the list's searches, base price, unit and
// combined-nomenclature code, with or without ("pole") a row for the
// warehouse. OK chooses the current article; "Lisa kõik" ends with
// ResultAll and every article listed. No extra-property filter.
class TfmArtiklidLisaLaduKog : public TfmArtiklidList
{
    Q_OBJECT
public:
    static constexpr int ResultAll = 8;
    explicit TfmArtiklidLisaLaduKog(QWidget *owner = nullptr);

    QLabel *Label4 = nullptr, *Label5 = nullptr, *Label6 = nullptr, *Label7 = nullptr;
    TEditBtn *edOmaLadu = nullptr; // "Artikkel selle lao koguste tabelis:"
    QCheckBox *cbOmaLaduNot = nullptr; // "pole"
    QLineEdit *edBaasHind = nullptr; // "Baashind:", a number filter
    QLineEdit *edYhik = nullptr; // "Ühik:"
    TEditBtn *edCN8Kood = nullptr; // "KN:"
    QPushButton *btLisaKoik = nullptr; // "Lisa kõik"

    bool AllowVarFilter() const override { return false; }
    QStringList GridColumns() const override;
    void StoreSelection() override;
    void UpdateButtons() override;
    void RegisterSortSettings() override;

protected:
    void AddConditions(const QString &source, const std::function<void(const QString &)> &add) override;
};

// The list from the main menu: a register on the base-data transaction.
void ShowArtLaduKogused(int readOnly);
