#pragma once

#include "common/printdata/descstorage.h"
#include "common/shell/mdibaas.h"

#include <QString>
#include <QStringList>

class AruBaas;
class AruGrupp;
class AruSumDef;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QIODevice;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QRadioButton;
class QToolButton;
class QWidget;

namespace db
{
class DataSet;
class Query;
class Transaction;
}

// The editor of one designed report description: the header, the levels
// and the current level's sum columns, each edited in its own panel. What
// is typed stays in the controls until it is taken into the description
// (another level or sum chosen, or the description saved), so that showing
// a level or sum never marks the description changed by itself.
//
// The description itself belongs to the stock or cash editor derived from
// this; the base reaches it through the abstract accessors.
class TfmLaruDescBaas : public TfmMDIBaas
{
    Q_OBJECT
public:
    explicit TfmLaruDescBaas(QWidget *parent = nullptr);
    ~TfmLaruDescBaas() override;

    // The database targets of "Salvesta nimega".
    enum class Target { Company, Common };

    bool FModified = false;
    int FCurrentGroup = -1; // position in the level list; -1 before one is shown
    int FCurrentSum = -1; // position within the current level; -1 when none
    // RecordId and FileName as the storage place says; CompanyCode is the
    // label: the company code of a company database row, empty otherwise.
    TStorageKeeper Storage;

    // --- the description
    virtual void ShowSum(AruSumDef *sum);
    virtual void SaveSum(AruSumDef *sum);
    virtual void ShowGroup(AruGrupp &group, int position);
    virtual void SaveGroup(AruGrupp &group);
    // None for a position outside the current level's list; raises "Out of
    // bounds" when no level is current.
    virtual AruSumDef *GetSum(int position);
    // Raises "Out of bounds" outside the level list.
    virtual AruGrupp *GetGroup(int position) = 0;
    virtual int GroupCount() const = 0;
    virtual void UpdateControls();
    virtual void UpdateCaption();
    // Takes the controls into the description, checks what the report's
    // query would refuse, writes the stream; clears the modified flag.
    virtual void SaveToStream(QIODevice &stream) = 0;
    // Reads a whole description in place of the one shown and shows it; a
    // stream that does not read raises its error and changes nothing.
    virtual void LoadFromStream(QIODevice &stream) = 0;
    virtual void ShowDescription();
    virtual void SaveDescription();
    virtual void SetListFields(db::DataSet &row);
    virtual QString GetAruNimi();
    virtual QString GetAruTiitel();
    // -1 stands for 4 levels, 4 sum columns.
    virtual void NewDescription(int levels, int sums) = 0;
    virtual void ClearDescription() = 0;
    // ARU_TYYP: 2 stock, 1 cash.
    virtual int GetAruTyyp();
    int GetChooserKind() { return GetAruTyyp(); }

    // The main data's lists of stored descriptions and their transactions.
    static db::Query &GetFirLAruQuery();
    static db::Query &GetYldLAruQuery();
    static db::Transaction &GetFirmaDokTransaction();
    static db::Transaction &GetYldDokTransaction();
    // The signed-in user's administrator flag.
    static bool CanWriteCommon();
    // The trimmed code of the open company.
    static QString OpenCompanyCode();

    // --- storage
    bool LoadFromDb(db::Query &query, int recordId, const QString &label);
    bool SaveToDb(db::Query &query, int recordId, const QString &label);
    bool SaveToFile();
    bool SaveToCurrentFile();
    bool SaveAsFile();
    void Save();
    void SaveAs(Target target);

    // --- the formula menu
    void AddFormulaMenuItems(
        QMenu *parent, const QStringList &fields, bool singleRows, const QString &prefix);
    QMenu *FormulaMenu() const { return pmValem; }

    // --- handlers
    void edTitleChange(); // every marked control
    void lbAruGrupidClick();
    void lbSummadClick();
    void btGruppEtteClick();
    void btGruppTahaClick();
    void btSummaEtteClick();
    void btSummaTahaClick();
    void btNewSummaClick();
    void btDelSummaClick();
    void Yx1Click(const QString &caption);
    void Salvesta1Click() { Save(); }
    void Firmaamdmebaasi1Click() { SaveAs(Target::Company); }
    void ldisesseandmebaasi1Click() { SaveAs(Target::Common); }
    void Faili1Click() { SaveAsFile(); }
    // The close question while the description is changed.
    bool FormCloseQuery() override;

    // --- controls
    QWidget *pnAruPais = nullptr;
    QLineEdit *edTitle = nullptr, *edAruNimi = nullptr, *edDokTypes = nullptr, *edsTehLiigid = nullptr;
    QPlainTextEdit *mDescription = nullptr;

    QWidget *pnAruGrupid = nullptr;
    QListWidget *lbAruGrupid = nullptr;
    QToolButton *btGruppEtte = nullptr, *btGruppTaha = nullptr, *btNewGrupp = nullptr;
    QLineEdit *edGrupiNimi = nullptr, *edGeoupName = nullptr;
    QComboBox *comGruppAlus = nullptr;
    QGroupBox *gbYldtingimused = nullptr;
    QLineEdit *edGruppDokTypes = nullptr, *edGruppTehLiigid = nullptr;
    QCheckBox *cbDokNaguEelmisel = nullptr;
    QCheckBox *cbNaitaKood = nullptr, *cbNaitaNimi = nullptr;
    QLineEdit *edKoodTiitel = nullptr, *edNimeTiitel = nullptr;
    QRadioButton *rbNaitaKoik = nullptr, *rbNaitaEsimesed = nullptr;
    QLineEdit *edEsimesed = nullptr;
    QCheckBox *cbYksikTehingud = nullptr, *cbPeidaNullRead = nullptr, *cbUueltLehelt = nullptr;
    QLineEdit *edSorteeri = nullptr;
    QLineEdit *edLisaVeerg1 = nullptr, *edLisaVeerg1Tiitel = nullptr;
    QLineEdit *edLisaVeerg2 = nullptr, *edLisaVeerg2Tiitel = nullptr;

    QWidget *pnAruSummad = nullptr;
    QListWidget *lbSummad = nullptr;
    QToolButton *btSummaEtte = nullptr, *btSummaTaha = nullptr, *btNewSumma = nullptr, *btDelSumma = nullptr;
    QLineEdit *edSumTitle = nullptr, *edSumFormula = nullptr;
    QCheckBox *cbHide0 = nullptr, *cbTotal = nullptr;
    QMenu *pmValem = nullptr;

    QAction *Salvesta1 = nullptr;
    QMenu *Salvestanimega1 = nullptr;
    QAction *Firmaamdmebaasi1 = nullptr, *ldisesseandmebaasi1 = nullptr, *Faili1 = nullptr;

protected:
    virtual AruBaas &DescHeader() = 0;
    virtual QString &DescComment() = 0;
    virtual void SwapGroups(int a, int b) = 0;
    // The kind's own conditions of a level, in the "Üldtingimused" box.
    virtual void ShowConditions(AruGrupp &group) = 0;
    virtual void SaveConditions(AruGrupp &group) = 0;
    virtual void EnableConditions(bool enabled) = 0;
    // Refuses, with the query builder's message, a level whose sort text or
    // extra columns (or anything else) the report's query would not take.
    virtual void CheckDescription() = 0;
    // Where the kinds put their condition controls.
    QGridLayout *ConditionsLayout() const { return m_conditions; }
    // Connects a control whose edits mark the description changed.
    void Mark(QWidget *control);
    // Forgets the current level (and sum) without taking the controls.
    void ForgetGroup();
    void FillGroupList();
    void FillSumList();
    // Runs a handler at the window boundary: its error is shown.
    void Run(const std::function<void()> &handler) { guarded(handler); }
    void selectRow(QListWidget *list, int row);

private:
    void build();
    void buildHeader();
    void buildLevels();
    void buildLevelGrid(QHBoxLayout *levelRow);
    void buildSums();
    // What marks the description changed, and what the lists and buttons run.
    void connectControls();
    void buildMenu();
    void moveGroup(int delta);
    void moveSum(int delta);
    // Writes the description into the open, selected row of query.
    void writeRow(db::Query &query);

    QGridLayout *m_conditions = nullptr;
    bool m_filling = false; // lists being refilled: their selection is no click
};
