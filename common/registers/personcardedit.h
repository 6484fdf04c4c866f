#pragma once

#include "common/shell/mdibaasl.h"

#include <QString>
#include <functional>
#include <map>

class QAction;
class QGridLayout;
class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;
class QTableView;
class TDBCheckBox;
class TDBEdit;
class TDBEditBtn;
class TDBLookupComboBox;
class TDBMemo;
class TDBRadioGroup;
class TDBText;
class TdmIsikuKaart;
namespace db
{
class DataSet;
class Field;
} // namespace db

// "Isikukaart": one version of an employee card in an MDI window, over a
// card module of its own. The window's record states are those of the
// versioned-document base; the card module asks why a valid card is
// changed (the change-reason dialog the window installs), checks and saves
// the version. The window adds the files kept in the card (the scanned
// document, the picture, the contract files), the person's sub-account
// link, the version history, the funded-pension check, the
// employment-register notice and the printout.
//
// Files taken out of the database are handed to the desktop only when
// their name says they are a document or a picture: a stored file is data
// from whoever stored it, and letting the desktop start a program or a
// script from it would run that on the user's machine.
class TfmIsikuKaartEdit : public TfmMDIBaasL
{
    Q_OBJECT
public:
    // A new card (newCard) opens in state 5 with the first name, when one is
    // given, already in EESNIMI; otherwise the card's version opens. A
    // read-only window shows the card and its files but changes nothing.
    TfmIsikuKaartEdit(QWidget *owner, int cardId, int cardVersion, bool newCard,
        const QString &firstName = QString(), int readOnly = 0);
    ~TfmIsikuKaartEdit() override;

    int IsikuKaartId = -1;
    int IsikuKaartVersioon = -1;
    int ReadOnlyMode = 0;

    TdmIsikuKaart *Card() const;
    // The window shows this card at this version.
    bool ShowsPerson(int cardId, int version) const;

    // The extensions the desktop may be given, lower case.
    static const QStringList &ViewableFileExtensions();
    // The name ends in one of them (case ignored); a name without an
    // extension, or ending in a dot or a blank, is not.
    static bool IsViewableFileName(const QString &fileName);
    // Opens a written-out file with the desktop's viewer; tests put their
    // own in.
    static std::function<bool(const QString &fileName)> OpenWithDesktop;

    // --- controls
    QWidget *panHead = nullptr;
    QLabel *_lblTegevus = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QWidget *tsAmetid = nullptr, *tsHaridusTee = nullptr, *tsYlalPeetavad = nullptr,
            *tsTLPeatamised = nullptr, *tsPalgapaketid = nullptr, *tsMakstudTasud = nullptr,
            *tsMvTulu = nullptr, *tsLepingud = nullptr, *tsVarad = nullptr, *tsMakseviisid = nullptr,
            *tsPohiPuhkus = nullptr, *tsAlgSaldod = nullptr, *tsKlassif = nullptr, *tsTmMaarad = nullptr,
            *tsMuud = nullptr, *tsTooVoimetPens = nullptr;
    // Edits of the card row by field name.
    std::map<QString, TDBEdit *> Edits;
    TDBMemo *dbmMUUDAT_KIRJELDUS = nullptr;
    TDBLookupComboBox *dblcISIK_DOK = nullptr;
    TDBLookupComboBox *dblcTL_LOPET_LIIK = nullptr;
    TDBLookupComboBox *dblcHARID_TASE = nullptr;
    TDBRadioGroup *dbrgISIKU_SEOS_LIIK = nullptr;
    TDBCheckBox *dbcbON_RESIDENT = nullptr;
    TDBCheckBox *dbcbTOOKOHT_RIIGIS = nullptr;
    TDBCheckBox *dbcbJUHATUSE_LIIGE = nullptr;
    TDBCheckBox *dbcbNOUKOGU_LIIGE = nullptr;
    TDBCheckBox *dbcbKOG_PENS_ERI_1 = nullptr;
    TDBCheckBox *dbcbKOG_PENS_ERI_2 = nullptr;
    TDBEdit *dbedKOG_PENS_KUNI = nullptr;
    TDBEdit *dbedALLKONTO_NR = nullptr;
    TDBEditBtn *edDokumendiFail = nullptr;
    TDBEditBtn *edPildiFail = nullptr;
    QPushButton *btAvaDokumendiFail = nullptr;
    QPushButton *btAvaPildiFail = nullptr;
    QPushButton *btAvaLepinguFail = nullptr;
    QPushButton *btSeostaAllkontoga = nullptr;
    QPushButton *btDelAllkontoSeos = nullptr;
    QPushButton *btKogPensKontroll = nullptr;
    QPushButton *btTorKandeExp = nullptr;
    QPushButton *btAjalugu = nullptr;
    TDBText *dbtSTATE = nullptr;
    TDBText *dbtVERSIOON = nullptr;
    TDBText *dbtMADE_BY = nullptr;
    TDBText *dbtMADE = nullptr;
    QTableView *DBGrid1 = nullptr; // positions
    QTableView *LepingudDBGrid = nullptr;
    // Every list grid of the pages by its dataset's name.
    std::map<QString, QTableView *> Grids;
    QMenu *popFileOperations = nullptr;
    QAction *mnuLisaFail = nullptr;
    QAction *mnuAvaFail = nullptr;
    QAction *mnuEemaldaFail = nullptr;
    QAction *mnuTorRegExp = nullptr;

    // --- the versioned-document window
    void CreateDataModule() override;
    bool OpenData(bool newRecord) override;
    void UpdateButtons() override;

    // --- the MDI window
    void RestoreFormPos() override;
    void FillTsKeys(QStringList &keys) override;
    void Refresh() override;
    std::unique_ptr<TfmBaasQReport> CreateReport() override;

    // --- handlers
    void btAjaluguClick();
    // The file commands take the control they were given for: the document
    // or picture edit or button, the contract grid or button; the pop-up
    // menu gives the control it was opened over.
    void mnuLisaFailClick(QObject *sender = nullptr);
    void mnuAvaFailClick(QObject *sender = nullptr);
    void mnuEemaldaFailClick(QObject *sender = nullptr);
    void LepingudDBGridEditButtonClick();
    void btSeostaAllkontogaClick();
    void btDelAllkontoSeosClick();
    void MasterDataSourceDataChange(db::Field *field);
    void DBGrid1EditButtonClick();
    void DBEdit54BtnClick(QObject *sender);
    void DBEditBtn1BtnClick(QObject *sender);
    void btKogPensKontrollClick();
    void mnuTorRegExpClick();

    // The control the file pop-up menu was opened over.
    QObject *PopupComponent = nullptr;

private:
    struct FilePair {
        db::DataSet *dataSet = nullptr;
        QString blobField;
        QString nameField;
    };
    FilePair filePairOf(QObject *sender) const;
    bool editingRecord() const;
    void buildHead(QWidget *parent);
    void buildIdentityGroup();
    void buildDocumentGroup();
    void buildEmploymentGroup();
    void buildOtherGroup();
    // The head's controls, each on the card's row under its label. A check
    // box stands on a row of its own (alone), or two side by side (first,
    // then second), so that the card keeps few rows.
    enum class CheckPlace { Alone, First, Second };
    QGridLayout *headGroup(const QString &title, const char *name);
    void addHeadRow(QGridLayout *grid, const QString &label, QWidget *control);
    TDBEdit *headEdit(QGridLayout *grid, const QString &label, const char *field);
    TDBEditBtn *headEditBtn(QGridLayout *grid, const QString &label, const char *field,
        void (TfmIsikuKaartEdit::*handler)(QObject *));
    TDBLookupComboBox *headLookup(QGridLayout *grid, const QString &label, const char *name,
        db::DataSet *list, const char *key, const char *listField);
    TDBCheckBox *headCheck(
        QGridLayout *grid, const QString &caption, const char *field, CheckPlace place = CheckPlace::Alone);
    void buildPages();
    void buildBottom(QWidget *parent);
    void updateCaption();
    void followPensionStart();

    QWidget *m_body = nullptr;
    int m_masterObserver = 0;
};
