#pragma once

#include "common/shell/editforms.h"
#include "warehouse/mainwin/laduaknad.h"

#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class TDBCheckBox;
class TDBEdit;
class TDBRadioGroup;
namespace db
{
class Query;
}

namespace warehouse
{
class TDetailGrid;
}

// "Artikli lisaomaduste tüübid": the extra-property types of articles, over
// the master data module's type set. As the chooser of one article (a
// target article) it offers only the types whose use applies to the
// article, with their required mark, and leaves out a type the article
// already has a value for unless several values are allowed; a row without
// the mark cannot be chosen for the article.
//
// The choice: ResultCode the ART_VAR_TYYP_ID, ResultName its name, and the
// kind, decimals and unit in ChosenType, ChosenDecimals and ChosenUnit.
class TfmArtVarTyybid : public TfmLaduListBaas
{
    Q_OBJECT
public:
    explicit TfmArtVarTyybid(QWidget *owner = nullptr);
    TfmArtVarTyybid(QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly);

    QString ChosenType, ChosenDecimals, ChosenUnit;

    // The box "Näita ainult lubatuid" is shown and ticked when the code
    // changes to a non-empty one, hidden when it is empty.
    void SetTargetArticle(const QString &articleCode);
    QString TargetArticle() const { return m_targetArticle; }
    // Whether the list shows the types allowed for the target article.
    bool AllowedOnly() const;

    QLabel *lbKood = nullptr;
    QLineEdit *edKood = nullptr; // "ID:"
    QLabel *lbNimi = nullptr;
    QLineEdit *edNimi = nullptr; // "Nimi:"
    QCheckBox *cbAinultLubatud = nullptr; // "Näita ainult lubatuid"

    void BuildQuery(QStringList &sqlLines) override;
    void StoreSelection() override;
    void AcceptSelection() override;
    void RegisterSortSettings() override;
    EditFormClass GetEditFormClass() override;
    void AfterRunQuery() override;

protected:
    void SetQueryParams(db::Query &query) override;

private:
    void build();
    QString m_targetArticle;
    QString m_name;
    bool m_allowedMode = false;
};

// "Artikli lisaomaduse tüüp": one type with its choice values
// ("Valikvariandid") and its uses ("Kasutuskohad").
class TfmArtVarTyypEdit : public TfmDataEditForm
{
    Q_OBJECT
public:
    TfmArtVarTyypEdit(QWidget *owner, db::DataSet *types);
    ~TfmArtVarTyypEdit() override;

    TDBEdit *edID, *edNimi, *edNimi2, *edNimi3, *edYhik, *edYhik2, *edYhik3, *edKomakohti, *edSelgitus;
    QLabel *lbKomakohti = nullptr;
    TDBRadioGroup *rgTyyp = nullptr; // "Tüüp"
    TDBCheckBox *cbOtsitav = nullptr, *cbEsiletostetud = nullptr, *cbLubaMitu = nullptr;
    QTabWidget *PageControl1 = nullptr;
    warehouse::TDetailGrid *grValikud = nullptr; // "Valikvariandid"
    warehouse::TDetailGrid *grKasutus = nullptr; // "Kasutuskohad"

    // The enabling rules of the kind: decimals for numbers only, searching
    // and highlighting for every kind but long text, several values for
    // text and choice.
    void ApplyTypeRules();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void lookupColumn(db::DataSet &dataSet, const QString &field);
    int m_observer = 0;
};

// The type list as the register of the menu.
void ShowArtVarTyybid(int readOnly);
