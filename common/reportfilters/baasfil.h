#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class TDBLookupComboBox;
class TEditBtn;
class TfrAruParamsMem;
class TmunLanguage;
class TSaveCompList;

// The base of the report filter dialogs. A report command makes the filter,
// hands it the report's two preference boxes and entry name, loads the
// remembered values (LoadParams), shows it, and on OK reads the controls
// into the report's parameters; once the report window exists it saves the
// values into the window's link keys (SaveParams with a list).
//
// Values are remembered per report in an ini file: the company's own file
// while "Salvesta aruannete parameetrid igale firmale eraldi" is ticked, else
// the shared one; under the entry name when the report saves separately,
// else in the section "ARUANNE" that all reports share; not at all while the
// report's saving box is off.
//
// Derived filters add controls (RegisterParamControls, CheckParams) and
// answer the option operations; nothing else changes. The options are asked
// once, by Initialize, which must run when the object is already its most
// derived class: each public constructor of a filter builds through the
// protected deferring constructor of its base and calls Initialize() as its
// last statement. A class derived further does the same.
class TfmBaasFil : public QDialog
{
    Q_OBJECT
public:
    explicit TfmBaasFil(QWidget *owner);
    TfmBaasFil(QWidget *owner, const QString &caption);
    TfmBaasFil(QWidget *owner, const QString &entryName, const QString &caption);
    ~TfmBaasFil() override;

    // Made by RegisterParamControls; its settings file is GetParamsSection.
    std::unique_ptr<TSaveCompList> SaveCompList;
    // The report's preference boxes for saving at all and for saving under
    // its own section; not owned; both must be set before loading or saving.
    QCheckBox *SalvestamiseJuhtbox = nullptr;
    QCheckBox *EraldiSalvestamiseJuhtbox = nullptr;
    // The report's own section and the report type of its saved sets.
    QString EntryName;

    // --- the form ------------------------------------------------------------
    // The main area: derived forms add their rows to MainLayout below the
    // base's period and account rows.
    QWidget *panMain = nullptr;
    QGridLayout *MainLayout = nullptr;
    QLabel *Label1 = nullptr; // "K&uupäev: "
    QLabel *Label3 = nullptr; // "kuni"
    TEditBtn *edP_KUUP_ALG = nullptr;
    TEditBtn *ed_P_KUUP_LOPP = nullptr;
    QLabel *Label2 = nullptr; // "Konto:"
    QLabel *Label4 = nullptr; // "kuni"
    QLineEdit *edP_KONTO_ALG = nullptr;
    QLineEdit *edP_KONTO_LOPP = nullptr;
    QPushButton *btOtsiKontoAlg = nullptr;
    QPushButton *btOtsiKontoLopp = nullptr;

    QWidget *panButtons = nullptr;
    QPushButton *btOk = nullptr;
    QPushButton *btCancel = nullptr;
    QPushButton *btPuhasta = nullptr;
    QWidget *panEsitusValuuta = nullptr;
    QLabel *lblEsitusVal = nullptr;
    TDBLookupComboBox *cbEsitusValuuta = nullptr;

    // State-accounting codes.
    QWidget *panRRmtpFilt = nullptr;
    QLineEdit *edP_R_TEH_PART_KOOD = nullptr, *edP_R_TEGEVUSALA_KOOD = nullptr, *edP_R_ALLIKAS_KOOD = nullptr,
              *edP_R_RAHAVOO_KOOD = nullptr;
    QPushButton *btOtsiR_TEH_PART_KOOD = nullptr, *btOtsiR_TEGEVUSALA_KOOD = nullptr,
                *btOtsiR_ALLIKAS_KOOD = nullptr, *btOtsiR_RAHAVOO_KOOD = nullptr;

    // The classifier ranges, each with its only-undefined box.
    QWidget *panPVKlassFilt = nullptr;
    QLineEdit *edP_PVK_ALG = nullptr, *edP_PVK_LOPP = nullptr;
    QPushButton *btOtsiPVK_ALG = nullptr, *btOtsiPVK_LOPP = nullptr;
    QCheckBox *cbP_PVK_NULL = nullptr;
    QWidget *panOkklFilt = nullptr;
    QLineEdit *edP_OMAKAPIT_KOOD_ALG = nullptr, *edP_OMAKAPIT_KOOD_LOPP = nullptr;
    QPushButton *btOtsiOMAKAPIT_KOOD_ALG = nullptr, *btOtsiOMAKAPIT_KOOD_LOPP = nullptr;
    QCheckBox *cbP_OMAKAPIT_KOOD_NULL = nullptr;
    QWidget *panObklFilt = nullptr;
    QLineEdit *edP_OBJKL_KOOD_ALG = nullptr, *edP_OBJKL_KOOD_LOPP = nullptr;
    QPushButton *btOtsiOBJKL_KOOD_ALG = nullptr, *btOtsiOBJKL_KOOD_LOPP = nullptr;
    QCheckBox *cbP_OBJKL_KOOD_NULL = nullptr;
    QWidget *panTaklFilt = nullptr;
    QLineEdit *edP_TEGEVUSALA_KOOD_ALG = nullptr, *edP_TEGEVUSALA_KOOD_LOPP = nullptr;
    QPushButton *btOtsiTEGEVUSALA_KOOD_ALG = nullptr, *btOtsiTEGEVUSALA_KOOD_LOPP = nullptr;
    QCheckBox *cbP_TEGEVUSALA_KOOD_NULL = nullptr;
    QWidget *panEMTAKFilt = nullptr;
    QLineEdit *edP_EMTAK_KOOD_ALG = nullptr, *edP_EMTAK_KOOD_LOPP = nullptr;
    QPushButton *btOtsiEMTAK_KOOD_ALG = nullptr, *btOtsiEMTAK_KOOD_LOPP = nullptr;
    QCheckBox *cbP_EMTAK_KOOD_NULL = nullptr;
    // The sales-tax kinds are shown but never remembered.
    QWidget *panMmklFilt = nullptr;
    QLineEdit *edP_MM_KOOD_ALG = nullptr, *edP_MM_KOOD_LOPP = nullptr;
    QPushButton *btOtsiMmkl_ALG = nullptr, *btOtsiMmkl_LOPP = nullptr;
    QCheckBox *cbP_MM_KOOD_NULL = nullptr;

    TfrAruParamsMem *frAruParamsMem1 = nullptr;
    TmunLanguage *munLanguage1 = nullptr;

    // --- virtual operations, in slot order ----------------------------------
    virtual void RegisterParamControls();
    // The section: empty while the report's saving box is off, "ARUANNE"
    // while its separate-saving box is off, else the entry name. Raises
    // "Salvestamise juhtbox NULL", "Eraldi salvestamise juhtbox NULL" or
    // "Entry name NULL" when what it needs is missing.
    virtual QString GetParamsEntry();
    // The settings file (see the class comment).
    virtual QString GetParamsSection();
    // Appends one line per fault; true when the list holds none afterwards.
    virtual bool CheckParams(QStringList &messages);
    virtual bool AlgKuupRequired();
    virtual bool UsesPvk();
    virtual bool UsesPvkNull();
    virtual bool UsesRahavoo();
    virtual bool UsesParamSets();
    virtual bool UsesKlassifikaatorid();
    virtual bool UsesOmaKapitNull();
    virtual bool UsesObjKlNull();
    virtual bool UsesTegevusalaNull();
    virtual bool UsesEmtakNull();
    virtual bool UsesMmKlass();
    virtual bool UsesMmKlassNull();
    virtual bool UsesEsitusValuuta();

    // With a list (key=value lines of a link): from it; else from the
    // settings file. A key that is absent gives its control the default.
    void LoadParams(QStringList *list = nullptr);
    // With a list: its content replaced by the key=value lines; else into
    // the settings file.
    void SaveParams(QStringList *list = nullptr);
    // The chosen presentation currency; empty when none.
    QString GetEsitusValuuta() const;
    void SetEsitusValuuta(const QString &currency);

    // The finders: each starts from the edit's text in the base-data
    // transaction and writes a chosen code into the edit; a cancelled
    // choice leaves it as it was.
    void OtsiKonto(QLineEdit *edit);
    void OtsiProjekt(QLineEdit *edit);
    void OtsiLeping(QLineEdit *edit);
    void OtsiRVKlass(QLineEdit *edit);
    void OtsiKMKood(QLineEdit *edit);
    void OtsiRiik(QLineEdit *edit);
    // By the lookup kind the edit carries in its "Tag" property.
    void OtsiKoodTagiJargi(QLineEdit *edit);

    // The check of one parameter edit (kind: 0 whole number, 1 number,
    // 2 date, 3 time, 4 date and time, 5 anything), its fault appended to
    // the list as "Muutuja '<label>' väärtustamine on kohustuslik!" or
    // "Muutuja '<label>' ei ole sobiv <word>!". The first takes the label's
    // caption without its hot-key mark and colon.
    static void ValidateParamEdit(
        QLineEdit *edit, int kind, bool required, QLabel *label, QStringList &messages);
    static void ValidateParamEditLit(
        QLineEdit *edit, int kind, bool required, const QString &label, QStringList &messages);

    // --- handlers --------------------------------------------------------------
    void btOkClick();
    void btPuhastaClick();
    // Leaving a date edit: a typed date expanded by the main data module.
    void edP_KUUP_ALGExit(QObject *sender);
    // The calendar of a date edit.
    void edP_KUUP_ALGBtnClick(QObject *sender);
    void btOtsiKontoAlgClick();
    void btOtsiKontoLoppClick();
    // The saved-set frame's edit mode: OK only outside it, so that no
    // keyword reaches a report.
    void OnParamsEditModeChanged(TfrAruParamsMem *frame);

    // Shows a bottom panel directly above the bottom panels shown before
    // it; nothing when it is shown already.
    void ShowFilterPanel(QWidget *panel);
    // A classifier panel: shown at the bottom unless it is shown already
    // (a derived form's main area); its only-undefined box visible exactly
    // when offered.
    void ShowClassifierPanel(QWidget *panel, QCheckBox *nullBox, bool offered);

    void accept() override; // Enter: as OK

protected:
    // The conditions open ready to be typed, at their period's start when
    // nothing else has the focus.
    void showEvent(QShowEvent *event) override;

    struct DeferInit {
    };
    // Builds the form without asking the options: for the constructors of
    // this class and of derived ones, which end with Initialize(). A null
    // caption keeps the form's own.
    TfmBaasFil(QWidget *owner, const QString &entryName, const QString &caption, DeferInit);
    // Registers the controls, shows the panels the options ask for and sets
    // the presentation currency; once per object.
    void Initialize();

    // For derived forms: a further date edit that behaves as the period
    // edits do (exit expansion, calendar button).
    void BindDateEdit(TEditBtn *edit);
    // A panel of the bottom moved into the main area at the row given,
    // visible; and back to the bottom, hidden.
    void PlaceInMainArea(QWidget *panel, int row);
    void ReturnToBottom(QWidget *panel);
    // The rows of the main area that hold these controls first, in this
    // order, then the others as they stood; the tab order follows.
    void ArrangeMainRows(const QList<QWidget *> &leading);
    // A finder button "..." that runs the action.
    QPushButton *finderButton(const char *name, std::function<void()> action);
    QPushButton *finderButton(const char *name, QLineEdit *edit, void (TfmBaasFil::*finder)(QLineEdit *));

private:
    void build();
    QWidget *buildRangePanel(const char *panelName, const QString &caption, QLineEdit *&start,
        const char *startName, QLineEdit *&end, const char *endName, QPushButton *&startButton,
        const char *startButtonName, QPushButton *&endButton, const char *endButtonName, QCheckBox *&nullBox,
        const char *nullBoxName, const QString &nullCaption);
    void applyTabOrder();
    QList<QWidget *> mainAreaReadingOrder() const;

    QVBoxLayout *m_bottom = nullptr;
    bool m_initialized = false;
};
