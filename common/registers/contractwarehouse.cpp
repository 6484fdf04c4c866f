/*
 * Builds the contract editor around one shared dataset, MainDataSource: partner, payment
 * reference, dates, comments and default terms, added to the id and name of the base form. The
 * constructor makes the panels first; takeFieldHandlers then puts typed-text handlers into the
 * contract's fields, and showDocumentTerms opens the lookup lists behind the three combos. The
 * destructor gives the old handlers back, because the dataset outlives the form. Button clicks and
 * keys run inside registers::Guarded and reach the finder through registers::Links().
 * InstallContractWindows puts a factory for the form into the same links, so that the contracts
 * list can open it.
 */
#include "common/registers/contractwarehouse.h"

#include "common/dbcore/datepickers.h"
#include "common/dbcore/fieldhandlers.h"
#include "common/dbcore/finance.h"
#include "common/dbcore/maindata.h"
#include "common/masterdata/ladumaindata.h"
#include "common/masterdata/partners.h"
#include "common/registers/registerdata.h"
#include "common/registers/registerlinks.h"
#include "common/shell/datasetfun.h"
#include "common/shell/dbcontrols.h"
#include "common/shell/language.h"
#include "common/shell/munlanguage.h"
#include "common/shell/owncontrols.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/ui/uiservice.h"

#include <QAbstractItemView>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

// A field of the contract and the typed-text handler it had before this
// form gave it one.
struct TfmLepinguAndmedLadu::TakenHandler {
    // Kept by name and not by pointer: the destructor looks the field up afresh and skips one the
    // dataset no longer has.
    QString field;
    // May be empty; giving an empty function back leaves the field without a handler, as it was
    // before.
    std::function<void(db::Field &, const QString &)> before;
};

namespace
{

// The transaction of a dataset that is a query; none for others.
db::Transaction *contractFormTransaction(const db::DataSet *dataSet)
{
    // A dynamic_cast of a null pointer gives null, so a missing dataset ends in the same null
    // result as one that is not a query.
    const auto *query = dynamic_cast<const db::Query *>(dataSet);
    return query ? query->transaction() : nullptr;
}

} // namespace

TfmLepinguAndmedLadu::TfmLepinguAndmedLadu(QWidget *owner)
    : TfmLepinguAndmed(owner)
{
    setObjectName(QStringLiteral("fmLepinguAndmedLadu"));
    TdmLaduMainData &md = registers::PartnerMasterData();
    // The base was called without a dataset, so this is the main data module's quLeping, shared
    // with the contracts list.
    db::DataSet *contract = MainDataSource;

    const auto label = [](const QString &caption, QWidget *buddy, QWidget *parent, const char *name) {
        auto *l = new QLabel(caption, parent);
        l->setObjectName(QLatin1String(name));
        l->setBuddy(buddy);
        return l;
    };
    // Takes and returns a TDBEdit, so callers that pass a TDBEditBtn cast the result back; the
    // static_cast holds because they have just created that very type.
    const auto edit = [contract](TDBEdit *e, const char *name, const char *field) {
        e->setObjectName(QLatin1String(name));
        e->setDataSource(contract);
        e->setDataField(QLatin1String(field));
        return e;
    };

    // The partner and the payment reference.
    panTop = new QWidget(Panel1);
    panTop->setObjectName(QStringLiteral("panTop"));
    auto *top = new QGridLayout(panTop);
    top->setContentsMargins(0, 0, 0, 0);
    dbedPartner = static_cast<TDBEditBtn *>(edit(new TDBEditBtn(panTop), "dbedPartner", "PART_NIMI"));
    dbedPartner->OnBtnClick = [this](QObject *) { registers::Guarded([this] { dbedPartnerBtnClick(); }); };
    lbPartner = label(_(QStringLiteral("Partner:")), dbedPartner, panTop, "lbPartner");
    top->addWidget(lbPartner, 0, 0);
    top->addWidget(dbedPartner, 0, 1, 1, 2);
    dbedVIITENUMBER = edit(new TDBEdit(panTop), "dbedVIITENUMBER", "VIITE_NR");
    lbViitenumber = label(_(QStringLiteral("Viitenumber:")), dbedVIITENUMBER, panTop, "lbViitenumber");
    btGenereeriViiteNr = new QPushButton(_(QStringLiteral("Genereeri")), panTop);
    btGenereeriViiteNr->setObjectName(QStringLiteral("btGenereeriViiteNr"));
    btGenereeriViiteNr->setToolTip(_(QStringLiteral("Genereeri viitenumber")));
    connect(btGenereeriViiteNr, &QPushButton::clicked, this,
        [this] { registers::Guarded([this] { btGenereeriViiteNrClick(); }); });
    top->addWidget(lbViitenumber, 1, 0);
    top->addWidget(dbedVIITENUMBER, 1, 1);
    top->addWidget(btGenereeriViiteNr, 1, 2);

    panArveYlemPiir = new QWidget(Panel1);
    panArveYlemPiir->setObjectName(QStringLiteral("panArveYlemPiir"));
    auto *limit = new QGridLayout(panArveYlemPiir);
    limit->setContentsMargins(0, 0, 0, 0);
    dbedARVE_YLEMPIIR = edit(new TDBEdit(panArveYlemPiir), "dbedARVE_YLEMPIIR", "ARVE_YLEMPIIR");
    lbArveYlemPiir
        = label(_(QStringLiteral("Arve ülempiir:")), dbedARVE_YLEMPIIR, panArveYlemPiir, "lbArveYlemPiir");
    limit->addWidget(lbArveYlemPiir, 0, 0);
    limit->addWidget(dbedARVE_YLEMPIIR, 0, 1);

    // Dates, purchase reference and comments.
    panSecond = new QWidget(Panel1);
    panSecond->setObjectName(QStringLiteral("panSecond"));
    auto *second = new QGridLayout(panSecond);
    second->setContentsMargins(0, 0, 0, 0);
    dbedSOLMITUD = static_cast<TDBEditBtn *>(edit(new TDBEditBtn(panSecond), "dbedSOLMITUD", "SOLMITUD"));
    dbedLOPETATUD = static_cast<TDBEditBtn *>(edit(new TDBEditBtn(panSecond), "dbedLOPETATUD", "LOPETATUD"));
    // Both dates share one handler. The loop variable is captured by value, so each button passes
    // its own edit.
    for (TDBEditBtn *date : { dbedSOLMITUD, dbedLOPETATUD })
        date->OnBtnClick
            = [this, date](QObject *) { registers::Guarded([this, date] { dbedSOLMITUDBtnClick(date); }); };
    lbSolmitud = label(_(QStringLiteral("Sõlmitud kp:")), dbedSOLMITUD, panSecond, "lbSolmitud");
    lbLopetatud = label(_(QStringLiteral("Lõpetatud kp:")), dbedLOPETATUD, panSecond, "lbLopetatud");
    second->addWidget(lbSolmitud, 0, 0);
    second->addWidget(dbedSOLMITUD, 0, 1);
    second->addWidget(lbLopetatud, 0, 2);
    second->addWidget(dbedLOPETATUD, 0, 3);
    dbedOSTU_VIIDE = edit(new TDBEdit(panSecond), "dbedOSTU_VIIDE", "OSTU_VIIDE");
    lbOstuviide = label(_(QStringLiteral("Ostuviide:")), dbedOSTU_VIIDE, panSecond, "lbOstuviide");
    second->addWidget(lbOstuviide, 1, 0);
    second->addWidget(dbedOSTU_VIIDE, 1, 1, 1, 3);
    DBMemo1 = new TDBMemo(panSecond);
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
    DBMemo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The memo holds no more than the column, whose size it reads itself.
    DBMemo1->setDataSource(contract, QStringLiteral("LEP_KOMMENT"));
    lbKommentaarid = label(_(QStringLiteral("Kommentaarid:")), DBMemo1, panSecond, "lbKommentaarid");
    second->addWidget(lbKommentaarid, 2, 0, 1, 4);
    second->addWidget(DBMemo1, 3, 0, 1, 4);
    // Row 3 holds the memo, so the comments take the spare height when the window grows.
    second->setRowStretch(3, 1);

    // The contract's defaults for warehouse and service documents.
    panLaoAsjad = new QWidget(Panel1);
    panLaoAsjad->setObjectName(QStringLiteral("panLaoAsjad"));
    auto *terms = new QGridLayout(panLaoAsjad);
    terms->setContentsMargins(0, 0, 0, 0);
    // Makes one combo with its label and stores both in the members passed by reference. keyField
    // is used twice, as the key column of the list and as the contract's column: MAKSE_T_ID of the
    // contract is matched with MAKSE_T_ID in quMaksTingimusLu. The lambda itself may capture by
    // reference since it is called only within the constructor; the handlers it installs run later
    // and so capture the form's pointer by value.
    const auto combo
        = [&](TDBLookupComboBox *&box, QLabel *&boxLabel, const char *name, const char *labelName,
              const QString &caption, db::Query &list, const char *keyField, int row) {
              box = new TDBLookupComboBox(panLaoAsjad);
              box->setObjectName(QLatin1String(name));
              box->ListSource = &list;
              box->KeyField = QLatin1String(keyField);
              box->ListField = QStringLiteral("NIMI");
              box->DataSource = contract;
              box->DataField = QLatin1String(keyField);
              box->setToolTip(_(QStringLiteral("ALt+O avab valikute nimekirja")));
              box->OnDropDown = [this](QWidget *control) { dblcbTARNE_T_IDDropDown(control); };
              box->OnKeyDown = [this](QWidget *control, int key, Qt::KeyboardModifiers shift) {
                  registers::Guarded([=, this] { dblcbMAKSE_T_IDKeyDown(control, key, shift); });
              };
              boxLabel = label(caption, box, panLaoAsjad, labelName);
              terms->addWidget(boxLabel, row, 0);
              terms->addWidget(box, row, 1);
          };
    combo(dblcbMAKSE_T_ID, lbMakseTingimus, "dblcbMAKSE_T_ID", "lbMakseTingimus",
        _(QStringLiteral("Maksetingimus:")), md.Partners->quMaksTingimusLu, "MAKSE_T_ID", 0);
    combo(dblcbTARNE_T_ID, lbTarneTingimus, "dblcbTARNE_T_ID", "lbTarneTingimus",
        _(QStringLiteral("Tarnetingimus:")), md.Partners->quTarneTingimusLU, "TARNE_T_ID", 1);
    combo(dblcbHK_ID, lbHinnakiri, "dblcbHK_ID", "lbHinnakiri", _(QStringLiteral("Hinnakiri:")),
        md.Partners->quHinnakiriLU, "HK_ID", 2);
    // This is the least width of the drop-down list, not of the combo, so price list names can get
    // more room than the box has.
    dblcbHK_ID->view()->setMinimumWidth(300);

    // The panels already belong to Panel1; this places them as full-width rows below the rows that
    // are there. It relies on Panel1 having a form layout: with another kind the cast gives null
    // and no panel is added.
    if (auto *form = qobject_cast<QFormLayout *>(Panel1->layout())) {
        for (QWidget *panel : { panTop, panArveYlemPiir, panSecond, panLaoAsjad })
            form->addRow(panel);
    }

    // These two calls come after the controls are made: showDocumentTerms hides panels and reloads
    // combos through the member pointers set above.
    takeFieldHandlers();
    showDocumentTerms();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

// A typed partner name is looked up by the finder, typed dates are
// completed; the fields get back what they had when the form goes.
void TfmLepinguAndmedLadu::takeFieldHandlers()
{
    TdmTolvarMainData &dm = registers::MainDataModule();
    TdmLaduMainData &md = registers::PartnerMasterData();
    db::DataSet *contract = MainDataSource;
    // Remembers the field's present handler before the new one takes its place. A field the
    // dataset lacks is skipped and leaves no entry in m_handlers, so the destructor restores just
    // what was replaced.
    const auto take = [&](const char *name, std::function<void(db::Field &, const QString &)> handler) {
        db::Field *field = contract ? contract->FindField(QLatin1String(name)) : nullptr;
        if (!field) return;
        m_handlers.push_back({ QLatin1String(name), field->OnSetText });
        field->OnSetText = std::move(handler);
    };
    // The handlers hold a reference to md and, for the dates, a raw pointer to the field handlers.
    // Both belong to the data modules and must live as long as the handlers are installed.
    take("PART_NIMI", [&md](db::Field &f, const QString &t) { md.OnSetInputTextCheck(f, t); });
    TFieldHandlers *handlers = dm.FieldHandlers.get();
    for (const char *date : { "SOLMITUD", "LOPETATUD" })
        take(date, [handlers](db::Field &f, const QString &t) { handlers->OnDateFieldSetText(f, t); });
}

// Warehouse documents and service documents take the contract's terms
// and price list; only service documents have the invoice limit.
void TfmLepinguAndmedLadu::showDocumentTerms()
{
    TdmTolvarMainData &dm = registers::MainDataModule();
    TdmLaduMainData &md = registers::PartnerMasterData();
    db::DataSet *contract = MainDataSource;
    // With only the warehouse in use, the terms show and the invoice limit stays hidden. With only
    // service documents, both panels show. With neither, both are hidden and the lists are not
    // opened at all.
    panLaoAsjad->setVisible(dm.UsesWarehouse || dm.HasLdrServiceTable);
    panArveYlemPiir->setVisible(dm.HasLdrServiceTable);
    if (dm.UsesWarehouse || dm.HasLdrServiceTable) {
        db::Transaction *transaction = contractFormTransaction(contract);
        for (db::Query *list : { &md.Partners->quMaksTingimusLu, &md.Partners->quTarneTingimusLU,
                 &md.Partners->quHinnakiriLU }) {
            // The binding is made before the list is closed or moved, while the list still has the
            // transaction it is to go back to.
            m_listBindings.push_back(std::make_unique<registers::TSharedDataSetBinding>(*list));
            // A list on another transaction is closed before it is moved and opened again below. A
            // list that is already on the contract's transaction, or a contract whose transaction
            // is unknown, needs no move, and an open list then stays open.
            if (transaction && list->transaction() != transaction) {
                list->Close();
                list->setTransaction(transaction);
            }
            if (!list->Active()) list->Open();
            // The boxes show the contract's own term only among the rows
            // the list has read.
            list->FetchAll();
        }
        // The boxes were bound before the lists were opened and read to the end, so they are
        // filled again now.
        for (TDBLookupComboBox *box : { dblcbMAKSE_T_ID, dblcbTARNE_T_ID, dblcbHK_ID })
            box->reloadList();
    }
}

TfmLepinguAndmedLadu::~TfmLepinguAndmedLadu()
{
    // The contracts list keeps its dataset open after the form.
    db::DataSet *contract = MainDataSource;
    // Each field was taken once, so the order of giving back does not matter. The list bindings
    // are members and are released only after this body has run.
    for (TakenHandler &taken : m_handlers) {
        db::Field *field = contract ? contract->FindField(taken.field) : nullptr;
        if (field) field->OnSetText = std::move(taken.before);
    }
}

void TfmLepinguAndmedLadu::dbedPartnerBtnClick()
{
    if (ReplacingPartner) {
        ui::ShowMessage(
            _(QStringLiteral("Partneri / allkonto asendamise ajal ei saa siin valikut näidata!")));
        return;
    }
    db::Field *partner = MainDataSource->FieldByName(QStringLiteral("PART_NIMI"));
    // No transaction is passed here, unlike Alt+O in the combos, which hands over that of the list
    // behind the box.
    registers::Require(registers::Links().LookupField, "Valikuloend")(*partner, QString(), nullptr, true);
}

void TfmLepinguAndmedLadu::btGenereeriViiteNrClick()
{
    db::DataSet &contract = *MainDataSource;
    UpdateDataControls(this);
    if (contract.FieldByName(QStringLiteral("PART_NIMI"))->IsNull()) {
        ui::ShowMessage(_(QStringLiteral("Määrake enne partner!")));
        return;
    }
    db::Field *reference = contract.FieldByName(QStringLiteral("VIITE_NR"));
    // Trimmed, so a reference made of blanks counts as none and is replaced without a question.
    const QString current = reference->AsString().trimmed();
    // An answer other than Yes, closing the question included, leaves before a new number is asked
    // for.
    if (!current.isEmpty()
        && ui::messageBox(ui::mtConfirmation, windowTitle(),
               _(QStringLiteral("Lepingule on juba viitenumber määratud, kas soovite muuta ?")), ui::mbYesNo)
            != ui::mrYes)
        return;
    const QString number = registers::MainDataModule().Finance->GenerateReferenceNumber();
    // Without a new number there is nothing to write; leaving here keeps an unchanged contract out
    // of edit mode.
    if (number.isEmpty() || number == current) return;
    // Only a dataset that is just browsing has to be put into edit mode; one that is already
    // inserting or editing takes the value as it is.
    if (contract.State() == db::DataSetState::Browse) contract.Edit();
    reference->setAsString(number);
}

void TfmLepinguAndmedLadu::dbedSOLMITUDBtnClick(TDBEditBtn *edit)
{
    // Serves both date edits, whatever its name says: the edit passed in decides whether SOLMITUD
    // or LOPETATUD is set.
    registers::MainDataModule().DatePickers->PickDateForDBEdit(edit);
}

void TfmLepinguAndmedLadu::dblcbTARNE_T_IDDropDown(QWidget *control)
{
    FitLookupDropDownRows(control);
}

void TfmLepinguAndmedLadu::dblcbMAKSE_T_IDKeyDown(QWidget *control, int key, Qt::KeyboardModifiers shift)
{
    auto *box = qobject_cast<TDBLookupComboBox *>(control);
    // Only the Alt bit is tested, so Alt+Shift+O opens the list as well.
    if (box && key == Qt::Key_O && (shift & Qt::AltModifier)) {
        db::Field *field = box->dataField();
        if (!field) return;
        // The list's transaction is the contract's here, since showDocumentTerms moved the list to
        // it where the contract has one.
        registers::Require(registers::Links().LookupField, "Valikuloend")(
            *field, QString(), contractFormTransaction(box->ListSource), true);
        // The finder works on the field and not on the box, so the box is made to show the field's
        // key again.
        box->showKey();
        return;
    }
    // Keys other than Alt+O end up here, as do those of a control that is not a lookup combo.
    DoClearDBLookupOnKeyDown(control, key, shift);
}

void TfmLepinguAndmedLadu::DoClearDBLookupOnKeyDown(QWidget *control, int key, Qt::KeyboardModifiers shift)
{
    ClearDBLookupOnKeyDown(control, key, shift);
}

void TfmLepinguAndmedLadu::CancelData()
{
    // The base cancels first, then the combos show the keys the contract has got back. In the
    // other order they would still show the values being given up.
    TfmLepinguAndmed::CancelData();
    showKeys();
}

void TfmLepinguAndmedLadu::showKeys()
{
    for (TDBLookupComboBox *box : { dblcbMAKSE_T_ID, dblcbTARNE_T_ID, dblcbHK_ID })
        box->showKey();
}

namespace registers
{

void InstallContractWindows()
{
    Links().LepinguAndmedLadu = [](QWidget *owner, bool replacingPartner) -> QDialog * {
        auto *form = new TfmLepinguAndmedLadu(owner);
        // Setting the flag after construction is early enough, because it is read only when the
        // partner button is clicked.
        form->ReplacingPartner = replacingPartner;
        return form;
    };
}

} // namespace registers
