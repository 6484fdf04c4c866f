#pragma once

#include "common/finders/filtertext.h"
#include "warehouse/mainwin/laduaknad.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TEditBtn;

// "Artiklid": the article register and the article chooser, over the master
// data module's article set. Its query is built from the search fields at
// every search, with every typed value bound; the picture editor reads its
// own view of the articles instead of ARTIKKEL.
//
// In choice mode OK gives ChosenCode, ChosenName, ChosenUnit and
// ChosenIsBase of the current row (and ResultCode/ResultName); with a
// multiple-choice list every selected row adds "code=unit" to it.
class TfmArtiklidList : public TfmLaduListBaas
{
    Q_OBJECT
public:
    explicit TfmArtiklidList(QWidget *owner = nullptr);
    TfmArtiklidList(QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly);
    ~TfmArtiklidList() override;

    // Set by the chooser's caller: 0 every article, 1 no base articles, 2
    // base articles only.
    int BaseArticleFilter = 0;
    // Set by the chooser's caller: the grid then selects several rows and is
    // read-only.
    QStringList *MultiChoice = nullptr;
    QString ChosenCode, ChosenName, ChosenUnit;
    bool ChosenIsBase = false;
    // The card's "Hoia avatud", kept between cards.
    bool KeepOpen = false;
    // Whether the list started its transaction itself.
    bool OwnsTransaction() const { return OwnTransaction; }

    QString SourceName() const { return m_source; }
    QString CurrentArtId() const;
    bool OnlyActive() const;
    void SetOnlyActive(bool on);

    // --- the query
    // The select list, the source and its joins; returns "WHERE".
    QString BuildBaseSelect(QStringList &sqlLines);
    void AppendOrderBy(QStringList &sqlLines);
    void UpdateMultiSelect();
    // The fields the grid shows, in their order; the others are hidden.
    virtual QStringList GridColumns() const;
    void ArrangeGridColumns();
    virtual bool AllowVarFilter() const { return true; }

    // Search controls.
    QLineEdit *edKood = nullptr, *edNimi = nullptr, *edJoonKood = nullptr;
    TEditBtn *edArtGrupp = nullptr, *edArtAllGrupp = nullptr, *edHankija = nullptr;
    QComboBox *dbcbPakendiMaterjal = nullptr;
    QCheckBox *cbAinultAktiivsed = nullptr, *cbAinultRetseptid = nullptr, *cbNaitaViimastOstuHinda = nullptr;
    QWidget *panPilt = nullptr;
    QCheckBox *cbPiltOlemas = nullptr, *cbPiltPuudub = nullptr;
    QPushButton *btVeel = nullptr, *btPeida = nullptr;
    QWidget *panArtVarFilter = nullptr;
    QComboBox *cbArtVarFiltTyyp = nullptr, *dbcbArtVarTyyp = nullptr, *cbArtVarVordlusTehe = nullptr,
              *cbArtVarValue = nullptr;
    QPushButton *btArtVarTyyp = nullptr;
    QPushButton *btLaojaak = nullptr, *btHinnad = nullptr;

    // The extra-property filter's type: its kind and value list are loaded.
    void ChooseVarType(int typeId);
    void ShowVarFilter(bool show);

    void BuildQuery(QStringList &sqlLines) override;
    void StoreSelection() override;
    void AfterRunQuery() override;
    void AddRecord() override;
    int EditRecord() override;
    void DeleteRecord() override;
    void UpdateButtons() override;
    void ClearSearch() override;
    void RegisterSortSettings() override;
    QString GetSettingsSection() override;
    bool ResearchOnSort() override { return true; }
    EditFormClass GetEditFormClass() override;
    void PrepareEditForm(QDialog *form) override;
    bool FormShortCut(QKeyEvent *key) override;

    void btLaojaakClick();
    void btHinnadClick();

protected:
    void SetQueryParams(db::Query &query) override;
    // A derived list's own conditions, after the list's: source is the
    // select's name of the article source; add joins each with its connector.
    virtual void AddConditions(const QString &source, const std::function<void(const QString &)> &add)
    {
        (void)source;
        (void)add;
    }
    // value as the statement's parameter :name; the parameter's text.
    QString bind(const QString &name, const QVariant &value);

private:
    void build();
    void buildVarFilter();
    QString numberOrName(
        const QString &text, const QString &keyColumn, const QString &nameColumn, const QString &prefix);
    QString varFilterCondition();

    QString m_source;
    QList<TFilterParam> m_params;
    int m_varType = -1; // kind of the filter's type, -1 none
    QString m_codeSearch;
    static bool s_varPanelShown;
};

// The list as the register of the menu, read-only at the level given.
void ShowArtiklidList(int readOnly);
