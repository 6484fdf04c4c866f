#pragma once

// The company's document types and transaction kinds: each kind links a
// screen form, three print forms (one per document language), extra print
// forms and a posting description, each a row of the common or the
// company database.
//
// A copy of a common description ("Kopeeri endale ja kasuta") and the
// re-linking of the other kinds are committed at once; the edits of kinds,
// menu groups and extra print forms are committed when the MDI window
// closes.

#include <QDialog>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QMdiArea;
class QPushButton;
class QTableView;
class QVBoxLayout;
class TDBCheckBox;
class TDBEdit;
class TDBEditBtn;
class TDBLookupComboBox;
class TDBRadioGroup;
class TDBText;
class TDBValComboBox;
class TDescStorage;
class TfmBaasOmaYld;

namespace db
{
class DataSet;
class DataSetModel;
class Field;
class Query;
class Transaction;
}

// "Firma dokumendid ja tehingud".
class TfmFirmaTehingud : public QWidget
{
    Q_OBJECT
public:
    explicit TfmFirmaTehingud(QWidget *owner = nullptr);
    ~TfmFirmaTehingud() override;

    // "Üldine: " / "Oma: " and the row's trimmed name, "... TUNDMATU" when
    // the row is gone, "Määramata" for any other marker.
    QString PrintFormCaption(int ownMarker, int id);
    // The same for a link of any kind (1 posting description, 2 screen
    // form, 3 print form).
    QString LinkCaption(int kind, int ownMarker, int id);
    void EditMenuGroup();

    virtual void UpdateButtons();

    // The link a chooser button sets: the kind's own slots, or a column of
    // the extra print forms' grid.
    enum class TPrintSlot { Kind1, Kind2, Kind3, Extra };

    // --- handlers
    void btValiKonteeringClick();
    void btValiEkraanivormClick();
    // slot: the print slot of the kind (1 to 3); for the extra print forms
    // the selected grid column decides.
    void btValiTrykivormClick(int slot, bool extra = false);
    void btKorvaldaKonteeringClick();
    void btKorvaldaEkraanivormClick();
    void btKorvaldaTrykivormClick(int slot);
    // kind 1 posting description, 2 screen form, 3 print form (slot 1-3).
    void btEkrVormKasutusClick(int kind, int slot = 1);
    virtual void btEditEkrVormClick() { }
    virtual void btEditKonteeringClick() { }
    virtual void btEditTrVormClick(int slot) { (void)slot; }
    void bMuudaMenyygruppClick();
    void btUusMenyygruppClick();
    void btFirTehTrykiVormidClick();
    void DBNavigator3Click(int button); // 0 insert, 1 delete, 2 post, 3 cancel
    void dsFirTehDataChange();

    // --- state
    bool Changed = false;
    db::Transaction *trFirDok = nullptr;
    db::Transaction *trYldDok = nullptr;
    db::Query *quFirDok = nullptr;
    db::Query *quFirTeh = nullptr;
    db::Query *quFirTehTrykiVormid = nullptr;
    db::Query *quMenyyGrupid = nullptr;
    db::Query *quEKirjaVormid = nullptr;

    // The choosers run modally through the UI service; tests reach them here.
    std::function<void(TfmBaasOmaYld &)> OnChooserMade;

    // --- components
    QLabel *lbFirma = nullptr;
    QTableView *DBGrid1 = nullptr; // "Dokumenditüübid"
    QTableView *DBGrid2 = nullptr; // "Tehinguliigid"
    QPushButton *btNavInsert = nullptr, *btNavDelete = nullptr, *btNavPost = nullptr, *btNavCancel = nullptr;
    TDBEdit *edTEH_LIIK_KOOD = nullptr;
    TDBEdit *edTEH_LIIK_NIMI = nullptr;
    TDBEdit *edKOONDAB_TEH_LIIK = nullptr;
    TDBEditBtn *edPVK_KOOD = nullptr;
    TDBText *txEKR_VORMI_ID = nullptr, *txEKR_VORM_NIMI = nullptr;
    TDBText *txKONT_ID = nullptr, *txKONTEERING_NIMI = nullptr;
    TDBText *txTRYKIVORM_ID[3] = {}, *txTRYKIVORM_NIMI[3] = {};
    QPushButton *btValiEkraanivorm = nullptr, *btKorvaldaEkraanivorm = nullptr, *btEditEkrVorm = nullptr,
                *btEkrVormKasutus = nullptr;
    QPushButton *btValiKonteering = nullptr, *btKorvaldaKonteering = nullptr, *btEditKonteering = nullptr,
                *btKontKasutus = nullptr;
    QPushButton *btValiTrykivorm[3] = {}, *btKorvaldaTrykivorm[3] = {}, *btEditTrVorm[3] = {},
                *btTrVormKasutus[3] = {};
    TDBCheckBox *cbMAN_TYYPLAUSEND = nullptr;
    TDBCheckBox *cbAKTIIVNE = nullptr;
    TDBCheckBox *cbKONTEERI_KOHE = nullptr;
    TDBCheckBox *cbINV_PUUDU = nullptr, *cbINV_YLE = nullptr, *cbINV_PEALE = nullptr, *cbINV_MAHA = nullptr;
    TDBCheckBox *cbON_INTRASTAT_TEHING = nullptr;
    TDBCheckBox *cbKASITSI_KOOSTATAV = nullptr, *cbKASITSI_MUUDETAV = nullptr, *cbKASITSI_TULETATAV = nullptr;
    TDBCheckBox *cbAUT_YLEARV_KEELATUD = nullptr;
    TDBRadioGroup *rgRES_OPT = nullptr;
    TDBRadioGroup *rgKM_OPT = nullptr; // carried, hidden
    TDBValComboBox *cbTEH_LIIK_KASUTUS = nullptr;
    TDBValComboBox *cbTELL_OPT = nullptr;
    TDBLookupComboBox *lcMenyyGrupp = nullptr;
    TDBLookupComboBox *lcIntrastat = nullptr;
    TDBLookupComboBox *lcEKirjaVorm = nullptr;
    QPushButton *bMuudaMenyygrupp = nullptr, *btUusMenyygrupp = nullptr;
    QPushButton *btFirTehTrykiVormid = nullptr;

protected:
    // The current document type's class; 0 when none.
    int CurrentDokKlass() const;
    // The window boundary: an error is shown in the "Viga" box.
    void Guarded(const std::function<void()> &handler);

private:
    struct TLinkFields {
        QString id, oma, name;
    };
    static TLinkFields linkFields(int kind, int slot);
    // Algorithm of the three choosers: shows the chooser and writes the
    // chosen link into the row (copying a common row on request).
    void chooseLink(int kind, int slot, db::DataSet &row, bool postOnlyFromBrowse);
    void removeLink(int kind, int slot, const QString &question);
    void buildDatasets();
    void buildKindDatasets();
    void buildLinkDatasets();
    void buildControls();
    void buildLists(QVBoxLayout *layout);
    void buildKindForm(QVBoxLayout *layout);
    void connectLinkButtons();
    void buildSwitches(QVBoxLayout *layout);
    void refreshMenuGroups();
    // Reads the kinds again when other kinds were re-linked or stock-count
    // acts were saved, keeping the current kind; waits while one is edited.
    void refreshKinds();
    QString nameOf(int kind, int ownMarker, int id);

    std::unique_ptr<db::Transaction> m_trFirDok, m_trYldDok;
    std::unique_ptr<db::Query> m_quFirDok, m_quFirTeh, m_quFirTehTrykiVormid, m_quMenyyGrupid,
        m_quEKirjaVormid;
    std::unique_ptr<TDescStorage> m_storage;
    db::DataSetModel *m_dokModel = nullptr;
    db::DataSetModel *m_tehModel = nullptr;
    bool m_updating = false;
    bool m_refreshKinds = false;
};

// What the main window gives the MDI form: the editors of a kind's
// descriptions, the rebuild of its standard-entry menu and the forgetting
// of its one instance. The main window installs them once at start-up;
// until then "Redigeeri" answers that the editor is not available.
struct TFirmaTehingudLinks {
    std::function<void(int ekrOma, int ekrVormiId, int dokKlass)> EditFirmaTehingEkrVorm;
    std::function<void(int kontOma, int kontId)> EditFirmaTehingKonteering;
    std::function<void(int trykiVormOma, int trykiVormId, int dokKlass)> OpenFormDesigner;
    std::function<void()> OnTyypLausendidChanged;
    std::function<void(QWidget *window)> Closed;
};

// "Tehinguliigid": the MDI child a program's main window opens (one at a
// time); it adds the editors and the finder on PVK_KOOD, and commits its
// work when it closes.
class TfmFirmaTehingudMDI : public TfmFirmaTehingud
{
    Q_OBJECT
public:
    explicit TfmFirmaTehingudMDI(QWidget *owner = nullptr);
    ~TfmFirmaTehingudMDI() override;

    static void InstallLinks(TFirmaTehingudLinks links);
    static TFirmaTehingudLinks &Links();

    void btEditEkrVormClick() override;
    void btEditKonteeringClick() override;
    void btEditTrVormClick(int slot) override;
    void DBEditBtn1BtnClick();
    void quFirTehPVK_KOODSetText(db::Field &field, const QString &text);
    // Commits both transactions when running and tells the main window when
    // a kind, a menu group or an extra print form was saved.
    void FormClose();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    bool m_closed = false;
};

// "Menüügrupi nimi": edits DOK_MENYYGRUPP_TIITEL of the given row.
class TfmDokumendiMenyygrupp : public QDialog
{
    Q_OBJECT
public:
    TfmDokumendiMenyygrupp(QWidget *owner, db::DataSet *dataSource);
    TDBEdit *edTiitel = nullptr;
    QPushButton *btOK = nullptr;
    QPushButton *btCancel = nullptr;
};

// "Täiendavad trükivormid" of the current kind.
class TfmFirTehTrykiVormid : public QDialog
{
    Q_OBJECT
public:
    TfmFirTehTrykiVormid(QWidget *owner, TfmFirmaTehingud *kinds);
    ~TfmFirTehTrykiVormid() override;

    TfmFirmaTehingud *Kinds = nullptr;
    QTableView *DBGrid1 = nullptr;
    QPushButton *btLisa = nullptr;
    QPushButton *btKustuta = nullptr;
    QPushButton *btOK = nullptr;
    QPushButton *btCancel = nullptr;

    // The grid column of the selection: 1 to 3 for a print-form link, 0 for
    // any other.
    int SelectedPrintSlot() const;
    void SelectColumn(const QString &fieldName);
    void btLisaClick();
    void btKustutaClick();
    void btOKClick();
    void btCancelClick();

private:
    db::DataSetModel *m_model = nullptr;
    int m_observer = 0;
    QString m_selectedField;
};
