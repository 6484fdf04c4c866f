/*
 * Builds the edit form of one person as rows of data-bound controls over a single dataset, the one
 * given or the shared quKontIsikud. The constructor does nearly all the work: small local helpers
 * bind each edit to its field, add it as a labelled row and give lookup buttons their handler.
 * Typed values then travel between the controls and the dataset's current row without code here.
 * Two click handlers remain, one opening the partners related to the person and one running a
 * field lookup. Both run inside Guarded and do nothing unless the dataset is active.
 */
#include "common/registers/persondataform.h"

#include "common/masterdata/ladumaindata.h"
#include "common/masterdata/partnercontacts.h"
#include "common/masterdata/partners.h"
#include "common/registers/registerdata.h"
#include "common/registers/registerlinks.h"
#include "common/shell/dbcontrols.h"
#include "common/shell/language.h"
#include "common/shell/munlanguage.h"
#include "common/shell/owncontrols.h"
#include "platform/db/field.h"
#include "platform/db/query.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

// The base receives a dataset in either case: without persons the form works on the master data
// module's own query, so it shares that query's current row with whatever else uses it.
TfmIsikuAndmedL::TfmIsikuAndmedL(QWidget *owner, db::DataSet *persons)
    : TfmDataEditForm(
        owner, persons ? persons : &registers::PartnerMasterData().PartnerContacts->quKontIsikud)
{
    setObjectName(QStringLiteral("fmIsikuAndmedL"));
    setWindowTitle(_(QStringLiteral("Isiku andmed")));
    db::DataSet *ds = MainDataSource;

    auto *grid = new QGridLayout(Panel1);
    int row = 0;
    // The object name is derived from the field, so "EESNIMI" gives "dbedEESNIMI". The result is a
    // plain TDBEdit pointer, which is why callers that pass a TDBEditBtn cast it back. The dataset
    // pointer is captured by value.
    const auto bind = [ds](TDBEdit *edit, const char *field) {
        edit->setObjectName(QStringLiteral("dbed") + QLatin1String(field));
        edit->setDataSource(ds);
        edit->setDataField(QLatin1String(field));
        return edit;
    };
    // Captures row by reference, and the increment happens in the second addWidget, so label and
    // control land on the same grid row and the next call starts one lower. The order of the calls
    // is therefore the order on screen.
    const auto addRow = [&](const QString &caption, QWidget *control) {
        auto *label = new QLabel(caption, Panel1);
        label->setBuddy(control);
        grid->addWidget(label, row, 0);
        grid->addWidget(control, row++, 1);
    };
    // Both lookup edits share one handler. The sender is passed on because the handler learns from
    // it which field to look up.
    const auto lookupButton = [this](TDBEditBtn *edit) {
        edit->OnBtnClick
            = [this](QObject *sender) { registers::Guarded([this, sender] { DBEditBtn1BtnClick(sender); }); };
    };

    dbedEESNIMI = bind(new TDBEdit(Panel1), "EESNIMI");
    addRow(_(QStringLiteral("Eesnimi:")), dbedEESNIMI);
    dbedPERENIMI = bind(new TDBEdit(Panel1), "PERENIMI");
    addRow(_(QStringLiteral("Perenimi:")), dbedPERENIMI);
    dbedAADRESS = bind(new TDBEdit(Panel1), "AADRESS");
    dbedAADRESS->setMinimumWidth(300);
    addRow(_(QStringLiteral("Aadress:")), dbedAADRESS);
    dbedISIKUKOOD = bind(new TDBEdit(Panel1), "ISIKUKOOD");
    addRow(_(QStringLiteral("Isikukood:")), dbedISIKUKOOD);

    // Day, month and year of birth side by side.
    auto *birth = new QWidget(Panel1);
    auto *birthLayout = new QHBoxLayout(birth);
    birthLayout->setContentsMargins(0, 0, 0, 0);
    dbedSYNNI_PAEV = bind(new TDBEdit(birth), "SYNNI_PAEV");
    dbedSYNNI_KUU = bind(new TDBEdit(birth), "SYNNI_KUU");
    dbedSYNNI_AASTA = bind(new TDBEdit(birth), "SYNNI_AASTA");
    for (TDBEdit *part : { dbedSYNNI_PAEV, dbedSYNNI_KUU, dbedSYNNI_AASTA }) {
        // The year holds four digits and gets 60 pixels, day and month 40 each.
        part->setMaximumWidth(part == dbedSYNNI_AASTA ? 60 : 40);
        birthLayout->addWidget(part);
    }
    birthLayout->addStretch(1);
    addRow(_(QStringLiteral("Sünniaeg (p/k/a):")), birth);

    dbedDOK_NR = bind(new TDBEdit(Panel1), "DOK_NR");
    addRow(_(QStringLiteral("Dokum.nr:")), dbedDOK_NR);
    dbedDOK_VALJASTATUD = bind(new TDBEdit(Panel1), "DOK_VALJASTATUD");
    addRow(_(QStringLiteral("Dokum.väljast.kuup:")), dbedDOK_VALJASTATUD);
    // The cast is sound because bind returns the very object it was given, created here as a
    // TDBEditBtn. The next line replaces the name "dbedRIIGI_KOOD" that bind has just set.
    DBEditBtn1 = static_cast<TDBEditBtn *>(bind(new TDBEditBtn(Panel1), "RIIGI_KOOD"));
    DBEditBtn1->setObjectName(QStringLiteral("DBEditBtn1"));
    lookupButton(DBEditBtn1);
    addRow(_(QStringLiteral("Riik:")), DBEditBtn1);

    cbKASUTA_TEIST_KEELT = new TDBValComboBox(Panel1);
    cbKASUTA_TEIST_KEELT->setObjectName(QStringLiteral("cbKASUTA_TEIST_KEELT"));
    cbKASUTA_TEIST_KEELT->setComboStyle(TDBValComboBox::csDropDownList);
    cbKASUTA_TEIST_KEELT->setItems(
        { _(QStringLiteral("Põhikeel")), _(QStringLiteral("Keel 2")), _(QStringLiteral("Keel 3")) });
    // Values pair with the items by position, so choosing "Keel 2" stands for "1" in the field. A
    // language added to one list needs its value at the same place in the other.
    cbKASUTA_TEIST_KEELT->setValues({ QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2") });
    cbKASUTA_TEIST_KEELT->setDataSource(ds);
    cbKASUTA_TEIST_KEELT->setDataField(QStringLiteral("KASUTA_TEIST_KEELT"));
    addRow(_(QStringLiteral("Keel:")), cbKASUTA_TEIST_KEELT);

    // The agent is a partner, chosen; its name is not the person's to type.
    dbedAGENT_NIMI = static_cast<TDBEditBtn *>(bind(new TDBEditBtn(Panel1), "AGENT_NIMI"));
    dbedAGENT_NIMI->setReadOnlyLink(true);
    lookupButton(dbedAGENT_NIMI);
    addRow(_(QStringLiteral("Agent:")), dbedAGENT_NIMI);

    dbmKOMMENT = new TDBMemo(Panel1);
    dbmKOMMENT->setObjectName(QStringLiteral("dbmKOMMENT"));
    dbmKOMMENT->setDataSource(ds, QStringLiteral("KOMMENT"));
    dbmKOMMENT->setMaximumHeight(70);
    // The length limit comes from the field's size and can be read only from an active dataset.
    // When the dataset is absent or closed, or lacks the field, MaxLength is left as it was.
    if (const db::Field *comment = ds && ds->Active() ? ds->FindField(QStringLiteral("KOMMENT")) : nullptr)
        dbmKOMMENT->MaxLength = comment->Size();
    addRow(_(QStringLiteral("Komment:")), dbmKOMMENT);

    grSidevahendid = new QGroupBox(_(QStringLiteral("Sidevahendid (isiklikud)")), Panel1);
    grSidevahendid->setObjectName(QStringLiteral("grSidevahendid"));
    auto *contacts = new QGridLayout(grSidevahendid);
    // Each entry holds the address of a member pointer, so the loop below can create the edit and
    // store it in the right member, for example the "TEL2" edit in dbedTEL2.
    const struct {
        const char *caption;
        const char *field;
        TDBEdit **edit;
    } means[] = {
        { "Tel 1:", "TEL", &dbedTEL },
        { "Tel 2:", "TEL2", &dbedTEL2 },
        { "e-mail:", "E_POST", &dbedE_POST },
        { "Fax:", "FAX", &dbedFAX },
    };
    // The group box has a grid of its own, hence a row counter separate from row.
    int line = 0;
    for (const auto &mean : means) {
        *mean.edit = bind(new TDBEdit(grSidevahendid), mean.field);
        auto *label = new QLabel(_(QString::fromUtf8(mean.caption)), grSidevahendid);
        label->setBuddy(*mean.edit);
        contacts->addWidget(label, line, 0);
        contacts->addWidget(*mean.edit, line++, 1);
    }
    // Spans the label and the control column, since the group carries its labels inside.
    grid->addWidget(grSidevahendid, row++, 0, 1, 2);

    btSeotudPartnerid = new QPushButton(_(QStringLiteral("Seotud partnerid")), panButtons);
    btSeotudPartnerid->setObjectName(QStringLiteral("btSeotudPartnerid"));
    // Qt makes push buttons in a dialog auto-default, and Enter could then press this one.
    btSeotudPartnerid->setAutoDefault(false);
    // Relies on the button panel being laid out by a QHBoxLayout; index 0 puts the button ahead of
    // those already there.
    static_cast<QHBoxLayout *>(panButtons->layout())->insertWidget(0, btSeotudPartnerid);
    connect(btSeotudPartnerid, &QPushButton::clicked, this,
        [this] { registers::Guarded([this] { btSeotudPartneridClick(); }); });

    // Comes last, when the controls exist and have their object names and captions.
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmIsikuAndmedL::~TfmIsikuAndmedL() = default;

void TfmIsikuAndmedL::btSeotudPartneridClick()
{
    // The dataset is dereferenced below, so a missing or closed one ends the click silently.
    if (!MainDataSource || !MainDataSource->Active()) return;
    registers::PartnerMasterData().Partners->ShowPersonRelatedPartners(*MainDataSource, nullptr, nullptr);
}

// Works for whichever bound edit sent the click: the edit's DataField picks the field, RIIGI_KOOD
// for the country and AGENT_NIMI for the agent. A sender that is no TDBEdit is ignored.
void TfmIsikuAndmedL::DBEditBtn1BtnClick(QObject *sender)
{
    auto *edit = dynamic_cast<TDBEdit *>(sender);
    if (!edit || !MainDataSource || !MainDataSource->Active()) return;
    db::Field *field = MainDataSource->FieldByName(edit->DataField());
    // Only a db::Query has a transaction to hand on. With another kind of dataset the cast gives
    // null and the lookup is called with a null transaction.
    const auto *query = dynamic_cast<db::Query *>(MainDataSource);
    registers::Require(registers::Links().LookupField, "Valikuloend")(
        *field, edit->text().trimmed(), query ? query->transaction() : nullptr, true);
}
