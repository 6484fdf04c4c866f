#pragma once

#include "common/shell/dbcontrols.h"
#include "common/shell/editforms.h"
#include "common/shell/owncontrols.h"

#include <QGroupBox>
#include <QObject>
#include <QVariant>
#include <functional>
#include <memory>

class QCheckBox;
class QEvent;
class QGridLayout;
class QVBoxLayout;
class QKeyEvent;
class QLabel;
class QPushButton;
class QShowEvent;
class TDBLookupComboBox;
namespace db
{
class DataSet;
class Query;
class Transaction;
} // namespace db

// The company switches and preferences both partner forms read once, when
// they are made.
struct TPartnerFormSwitches {
    bool DirectDebits = false; // OTSEKORR_LUBATUD
    bool WebShop = false;
    bool WebAccounts = false;
    // The owner of a web account may not become a legal person.
    bool WebAccountRule = true;
    bool Leasing = false;
    bool Subledger = false; // KASUTA_RESK
    bool Warehouse = false; // KASUTA_LADU
    bool Services = false; // LDR_TEENUS present
    bool StateChart = false; // KPLAAN_LIIK_R = 1
    bool RetailCustomers = false; // never on in this program
    bool AddressSplitMandatory = false;
    bool SplitAtOnce = false;
    bool SplitAtOnceEE = false;
};

// "Partner": the edit form of the partner register list over the master
// data module's partner set (quPartner), with the partner's satellite lists
// behind its buttons. Saving, cancelling and deleting are the base's; the
// checks on post belong to the partner set.
namespace partnerform
{
class TFormBuilder;
} // namespace partnerform

// What the warehouse and the finance partner cards share: the head fields
// from the name to the postal address, the partner type with its roles and
// the web-account rule, the person data, the web account, and the handlers
// of those fields. Each card lays out the rest of its own form.
class TfmPartnerCardBase : public TfmDataEditForm
{
public:
    explicit TfmPartnerCardBase(QWidget *owner);
    ~TfmPartnerCardBase() override;

    // Passed on to the partner's lists that the buttons open.
    int ReadOnlyMode = 0;

    // Enables the person data group "Isiku andmed" and every control in it.
    virtual void EnablePersonData(bool enable);

    TPartnerFormSwitches Switches;

    QLabel *lblNIMI = nullptr;
    QLabel *lblREGNR = nullptr;
    TDBEdit *dbedNIMI = nullptr;
    TDBEdit *dbedKOOD = nullptr;
    TDBEdit *dbedREGNR = nullptr;
    TDBEdit *dbedKMREGNR = nullptr;
    TDBEdit *dbedKMREG_KUUP = nullptr;
    TDBEdit *dbedKMREG_KUSTUT_KUUP = nullptr;
    TDBEdit *dbedOMVORM = nullptr;
    TDBEdit *dbedPREFIKS = nullptr;
    TDBEditBtn *dbedRIIGI_KOOD = nullptr;
    TDBEdit *dbedRIIGI_NIMI = nullptr;
    TDBEdit *dbedMARGE = nullptr;
    TDBEditBtn *dbedAADR = nullptr;
    TDBEditBtn *dbedPOSTAADR = nullptr;
    TDBRadioGroup *dbrgrPartnTyyp = nullptr;
    TDBCheckBox *dbcbKLIENT = nullptr;
    TDBCheckBox *dbcbHANKIJA = nullptr;
    TDBCheckBox *dbcbJAEKLIENT = nullptr;
    TDBEdit *dbedTEL = nullptr;
    TDBEdit *dbedTEL2 = nullptr;
    TDBEdit *dbedE_POST = nullptr;
    TDBEdit *dbedFAX = nullptr;
    QGroupBox *gbIsikuAndmed = nullptr;
    TDBEdit *dbedISIKUKOOD = nullptr;
    TDBEdit *dbedSYNNI_PAEV = nullptr;
    TDBEdit *dbedSYNNI_KUU = nullptr;
    TDBEdit *dbedSYNNI_AASTA = nullptr;
    TDBEdit *dbedDOK_NR = nullptr;
    TDBEdit *dbedDOK_VALJASTATUD = nullptr;
    TDBEdit *dbedEESNIMI = nullptr;
    TDBEdit *dbedPERENIMI = nullptr;
    TDBLookupComboBox *dblcbAGENT_ID = nullptr;
    QLabel *lblEMTAK = nullptr;
    TDBEditBtn *dbedEMTAK_KOOD = nullptr;
    TDBEdit *dbedEMTAK_NIMI = nullptr;
    TDBEdit *dbedVIITENUMBER = nullptr;
    TDBRadioGroup *dbrgKASUTA_TEIST_KEELT = nullptr;
    TDBEdit *dbedOSTU_VIIDE = nullptr;
    TDBCheckBox *dbcbKM_VABASTUS_TOEND = nullptr;
    QPushButton *btPangaKontod = nullptr;
    QWidget *panWebUid = nullptr;
    QLabel *lblWebUid = nullptr;
    QCheckBox *cbWebUid = nullptr;

    void lblNIMIClick(QObject *sender);
    void dbedAADRBtnClick(TDBEditBtn *sender);
    // The web-account panel: opens the account's dialog; only a private
    // person may be given one.
    void WebUidClick();
    void cbWebUidClick();
    virtual void FormShow() = 0;
    // Sender is the radio group for a click; the form itself from FormShow.
    virtual void dbrgrPartnTyypClick(QObject *sender) = 0;
    virtual void MainDataSourceDataChange() = 0;

    // Esc and "Jä&ta" ask before dropping what was typed.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // Names and titles the card and lays out its two columns over its
    // panel: the captioned lines on the left (the control over controlSpan
    // columns, or one with what stands beside it over the rest), the groups
    // on the right.
    void BeginCard(const char *objectName, int controlSpan);
    void Line(QLabel *caption, QWidget *control, QWidget *extra = nullptr);
    QGridLayout *m_left = nullptr;
    QVBoxLayout *m_right = nullptr;
    int m_row = 0;
    int m_controlSpan = 2;
    struct THeadCaptions {
        const char *Nimi;
        const char *RegNr;
        const char *PostiAadr;
    };
    void BuildHead(partnerform::TFormBuilder &b, QWidget *p, const THeadCaptions &captions);
    void BuildPersonGroup(partnerform::TFormBuilder &b, QWidget *p);
    db::Transaction *transaction() const;
    // The type's buttons remember the type before a click and run the type
    // rules after it; the web box and the partner row's changes are
    // followed.
    void WireTypeAndWeb();
    // A legal person may not own a web account: the click is taken back.
    void CheckWebAccountOwner(QObject *sender, int item);
    void refreshWebUid();

    int m_partnerObserver = 0;
    std::weak_ptr<const void> m_partnerLife;
    QVariant m_typeBeforeClick;
};

class TfmPartner : public TfmPartnerCardBase
{
    Q_OBJECT

public:
    explicit TfmPartner(QWidget *owner = nullptr);
    // Over another partner set of the same shape.
    TfmPartner(QWidget *owner, db::DataSet *partners);
    ~TfmPartner() override;

    // head

    // type and roles

    QGroupBox *gbSidevahendid = nullptr;

    QGroupBox *gbJuht = nullptr;
    TDBEdit *dbedJUHT_NIMI = nullptr;
    TDBEdit *dbedJUHT_PERE = nullptr;
    QGroupBox *gbRaamatupidaja = nullptr;
    TDBEdit *dbedRAAMV_NIMI = nullptr;
    TDBEdit *dbedRAAMV_PERE = nullptr;

    // terms
    TDBLookupComboBox *dblcbDEF_MAKSE_T_ID = nullptr;
    TDBLookupComboBox *dblcbDEF_TARNE_T_ID = nullptr;
    TDBLookupComboBox *dblcbDEF_HK_ID = nullptr;

    // classification
    TDBEditBtn *edPART_GRUPP = nullptr; // PART_G_KOOD
    TDBEdit *dbedPART_G_NIMI = nullptr;
    TDBEditBtn *edPART_SUB = nullptr; // PART_SUB_KOOD
    TDBEdit *dbedPART_SUB_NIMI = nullptr;
    TDBEditBtn *edVOLA_SEIS = nullptr; // VOLA_SEIS_KOOD
    TDBEdit *dbedVOLA_SEIS_NIMI = nullptr;
    TDBEditBtn *dbedSoodustus = nullptr; // DEF_SOODUSTUS, read-only

    // invoicing
    QGroupBox *gbArveSaatmine = nullptr;
    TDBCheckBox *dbcbARVE_POSTIGA = nullptr;
    TDBEditBtn *dbedARVE_POSTAADR = nullptr;
    TDBCheckBox *dbcbARVE_EPOSTIGA = nullptr;
    TDBEdit *dbedARVE_EPOST = nullptr;
    TDBCheckBox *dbcbARVE_FAKSIGA = nullptr;
    TDBEdit *dbedARVE_FAX = nullptr;
    TDBCheckBox *dbcbARVE_EARVEGA = nullptr;

    // other
    QPushButton *btGenereeriViiteNr = nullptr;
    QLabel *lblKRED_LIM = nullptr;
    TDBEdit *dbedKRED_LIM = nullptr;
    TDBCheckBox *dbcbTELL_ETTEMAKSUTEADE = nullptr;
    TDBMemo *dbmKOMMENT = nullptr;

    // buttons
    QPushButton *btTegevuskohad = nullptr; // "&Tegevuskohad"
    QPushButton *BitBtn3 = nullptr; // "Kontaktisikud"
    QPushButton *btOseKorr = nullptr; // "Otsekorr."
    QPushButton *btMarkused = nullptr; // "Märkused"
    QPushButton *btEriHinnad = nullptr; // "Erihinnad", where the special prices are installed
    QLabel *lblPartnerileTeated = nullptr; // "Teated", hidden

    // handlers
    void FormShow() override;
    // Sender is the radio group for a click; the form itself from FormShow.
    void dbrgrPartnTyypClick(QObject *sender) override;
    void btGenereeriViiteNrClick();
    void DBEditBtn2BtnClick(); // RIIGI_KOOD
    void edPART_GRUPPBtnClick(TDBEditBtn *sender);
    void dbedEMTAK_KOODBtnClick();
    void dbedSoodustusBtnClick();
    void DBLookupComboBox1DropDown(TDBLookupComboBox *sender);
    // True when the key was taken.
    bool DBLookupComboBox3KeyDown(TDBLookupComboBox *sender, int key, Qt::KeyboardModifiers shift);
    void btTegevuskohadClick();
    void BitBtn3Click();
    void btPangaKontodClick();
    void btMarkusedClick();
    void btEriHinnadClick();
    void btOseKorrClick();
    void dsPartnOtseKorrDataChange();
    void MainDataSourceDataChange() override;
    void lblPartnerileTeatedClick();

protected:
private:
    void build();
    void buildTermsAndClasses(partnerform::TFormBuilder &b, QWidget *p);
    void buildOtherFields(partnerform::TFormBuilder &b, QWidget *p);
    void buildRolesAndGroups(partnerform::TFormBuilder &b, QWidget *p);
    void buildListButtons(partnerform::TFormBuilder &b);
    void connectControls();
    void construct();

    db::DataSet *m_otseKorr = nullptr; // quPartOtseKorr
    int m_debitsObserver = 0;
    std::weak_ptr<const void> m_debitsLife;
};

class TfmPartnerFin : public TfmPartnerCardBase
{
    Q_OBJECT

public:
    explicit TfmPartnerFin(QWidget *owner = nullptr);
    ~TfmPartnerFin() override;

    TDBEdit *dbedWWW = nullptr;

    QLabel *lblAGENT_ID = nullptr;
    QLabel *lblR_TEH_PART_KOOD = nullptr;
    TDBEditBtn *dbedR_TEH_PART_KOOD = nullptr;
    TDBEdit *dbedPART_ID = nullptr; // read-only

    QPushButton *btPartneriKontaktid = nullptr; // hidden

    void FormShow() override;
    void dbrgrPartnTyypClick(QObject *sender) override;
    // RIIGI_KOOD, R_TEH_PART_KOOD and EMTAK_KOOD.
    void DBEditBtn2BtnClick(TDBEditBtn *sender);
    void dblcbAGENT_IDDropDown();
    bool dblcbAGENT_IDKeyDown(int key, Qt::KeyboardModifiers shift);
    void btPangaKontodClick();
    void btPartneriKontaktidClick();
    void MainDataSourceDataChange() override;

protected:
private:
    void build();
    void construct();
};

namespace registers
{
// Installs the partner card of the partner register list, the partner's
// notes and the address parser into the register links, and the lists in
// which the partners module lets the user choose a related or a replacing
// partner (TPartnersModule::InstalledChoosers).
void InstallPartnerWindows();

// The partner forms as the payroll and fixed-assets programs build them: no
// check of a web account's owner on either card, no web-account panel on
// the finance-style card, and a partner list that keeps "Erihinnad" and
// never offers "iD". Set at the program's start, cleared when its modules go.
void SetPayrollPartnerForms(bool on);
bool PayrollPartnerForms();
} // namespace registers
