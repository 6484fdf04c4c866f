/*
 * Shows a partner's bank accounts in a list and edits one of them in a form. Both work on the
 * account set of the shared partner module, which the list borrows and does not own. The list runs
 * in two modes: with FixedPartnerId 0 the partner comes from the account set's master, otherwise
 * its number is written into the select. The foreign-payment controls edit the master, a different
 * dataset from the accounts, so accepting or cancelling the list must also post or cancel that
 * set. The list creates the form first and binds it to the accounts afterwards.
 */
#include "common/registers/partnerbankaccounts.h"

#include "common/masterdata/ladumaindata.h"
#include "common/masterdata/partnerbanking.h"
#include "common/registers/banks.h"
#include "common/registers/listparts.h"
#include "common/registers/registerdata.h"
#include "common/registers/registerlinks.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "common/shell/munlanguage.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ui/uiservice.h"

#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QTableView>

namespace
{

// Inactive: PKONTO_AKTIIVNE holds 0 (an empty flag counts as active).
bool inactiveAccount(const QVariant &flag)
{
    // A null QVariant gives 0 from toInt(), so without the null tests an empty flag would count as
    // inactive. 0 gives true; 1 and null give false.
    return flag.isValid() && !flag.isNull() && flag.toInt() == 0;
}

} // namespace

// --- the grid's drawing ---------------------------------------------------------------------

void TPangaKontodDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // The dataset is reached through the index's own model, so the delegate needs no link to the
    // list. An index of another kind of model, or a closed set, keeps the usual drawing.
    const auto *model = qobject_cast<const db::DataSetModel *>(index.model());
    const db::DataSet *accounts = model ? model->dataSet() : nullptr;
    if (!accounts || !accounts->Active()) return;
    const db::Field *flag = accounts->FindField(QStringLiteral("PKONTO_AKTIIVNE"));
    // The flag is read for the row being drawn, not for the current record. The column plays no
    // part in the test, which is why the whole row is struck through.
    if (flag && inactiveAccount(accounts->valueAt(index.row(), flag->Index())))
        option->font.setStrikeOut(true);
}

// --- TfmPartneriPangaKontod ---------------------------------------------------------------------

TfmPartneriPangaKontod::TfmPartneriPangaKontod(QWidget *owner)
    : TfmListTransBaas(owner)
{
    // build() comes first, so that the controls exist when the language is loaded.
    build();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmPartneriPangaKontod::TfmPartneriPangaKontod(
    QWidget *owner, int fixedPartnerId, int readOnly, bool registerMode, db::Transaction *transaction)
    : TfmListTransBaas(owner, transaction, registerMode, readOnly)
    , FixedPartnerId(fixedPartnerId)
{
    build();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmPartneriPangaKontod::~TfmPartneriPangaKontod()
{
}

void TfmPartneriPangaKontod::build()
{
    setObjectName(QStringLiteral("fmPartneriPangaKontod"));
    setWindowTitle(QStringLiteral("Partneri pangakontod"));
    // BuildQuery() takes no search text, so the search and clear buttons would have nothing to act
    // on here.
    btOtsi->setVisible(false);
    btPuhasta->setVisible(false);

    registers::AddPartnerCaption(SearchArea(), lblPartner, lblPartnerNimi);
    lblMaksebilansiKood = new QLabel(QStringLiteral("Välismakse maksebilansi kood:"), SearchArea());
    lblMaksebilansiKood->setObjectName(QStringLiteral("lblMaksebilansiKood"));
    dbedMAKSEBILANSI_KOOD = new TDBEdit(SearchArea());
    dbedMAKSEBILANSI_KOOD->setObjectName(QStringLiteral("dbedMAKSEBILANSI_KOOD"));
    lblMaksebilansiKood->setBuddy(dbedMAKSEBILANSI_KOOD);
    lblMaksePangakulud = new QLabel(QStringLiteral("Välismakse pangakulud:"), SearchArea());
    lblMaksePangakulud->setObjectName(QStringLiteral("lblMaksePangakulud"));
    dbcbMAKSE_PANGAKULUD = new TDBWordBox(
        { QString(), _(QStringLiteral("Kahasse")), _(QStringLiteral("Maksja")), _(QStringLiteral("Saaja")) },
        SearchArea());
    dbcbMAKSE_PANGAKULUD->setObjectName(QStringLiteral("dbcbMAKSE_PANGAKULUD"));
    lblMaksePangakulud->setBuddy(dbcbMAKSE_PANGAKULUD);
    for (QWidget *w : std::initializer_list<QWidget *> {
             lblMaksebilansiKood, dbedMAKSEBILANSI_KOOD, lblMaksePangakulud, dbcbMAKSE_PANGAKULUD })
        SearchArea()->layout()->addWidget(w);

    // Borrowed from the module, never deleted here. It is set before SetDataSet() because
    // partnerSet(), StoreSelection() and other methods read it without a test.
    m_query = &registers::PartnerMasterData().PartnerBanking->quPartnPangaKontod;
    // The account set is the module's: leave it with its select for the
    // next window, which may be keyed by the partner set again.
    m_binding = std::make_unique<registers::TSharedDataSetBinding>(
        *m_query, registers::TSharedDataSetBinding::KeepSelect);
    SetDataSet(m_query);
    DBGrid1->setItemDelegate(new TPangaKontodDelegate(DBGrid1));
    // The payment controls exist only now, so this call brings them in line with the read-only
    // mode.
    UpdateButtons();
}

db::DataSet *TfmPartneriPangaKontod::partnerSet() const
{
    // Asked of the query each time and not cached, as the master may be set or taken away while
    // the window lives. It can be null, and callers must allow for that.
    return m_query->master();
}

void TfmPartneriPangaKontod::bindForeignPayment()
{
    // Called from each BuildQuery(), so a master attached after the window was made is still
    // picked up. Without one, the four widgets are hidden and the controls keep whatever binding
    // they had.
    db::DataSet *partners = partnerSet();
    for (QWidget *w : std::initializer_list<QWidget *> {
             lblMaksebilansiKood, dbedMAKSEBILANSI_KOOD, lblMaksePangakulud, dbcbMAKSE_PANGAKULUD })
        w->setVisible(partners != nullptr);
    if (!partners) return;
    dbedMAKSEBILANSI_KOOD->setDataSource(partners);
    dbedMAKSEBILANSI_KOOD->setDataField(QStringLiteral("MAKSEBILANSI_KOOD"));
    dbcbMAKSE_PANGAKULUD->setDataSource(partners, QStringLiteral("MAKSE_PANGAKULUD"));
    // The controls have just been bound to the partner set, so their read-only state is set again.
    UpdateButtons();
}

void TfmPartneriPangaKontod::UpdateButtons()
{
    TfmListTransBaas::UpdateButtons();
    // The edit is null until build() has made it; an earlier call ends after the base's part.
    if (!dbedMAKSEBILANSI_KOOD) return;
    // Mode 0 is the only writable one; any other value locks both payment controls.
    const bool writable = ReadOnlyMode == 0;
    dbedMAKSEBILANSI_KOOD->setReadOnlyLink(!writable);
    dbcbMAKSE_PANGAKULUD->setReadOnlyLink(!writable);
    dbedMAKSEBILANSI_KOOD->setEnabled(writable);
}

void TfmPartneriPangaKontod::BuildQuery(QStringList &sqlLines)
{
    // The payment controls are tied to the master before the select is written, so both speak of
    // the same partner.
    bindForeignPayment();
    // Partner 42 gives "= 42", which needs no parameter; 0 gives "= :PART_ID", the key of the
    // master's partner.
    const QString key = FixedPartnerId != 0 ? QString::number(FixedPartnerId) : QStringLiteral(":PART_ID");
    // The left join keeps accounts that have no bank, with an empty RIIGI_KOOD. Both flags are
    // sorted descending, so 1 comes before 0.
    sqlLines << QStringLiteral("select PART_PANGAKONTOD.*, PANGAD.RIIGI_KOOD from PART_PANGAKONTOD")
             << QStringLiteral("left join PANGAD on PANGAD.PANK_ID=PART_PANGAKONTOD.PANK_ID")
             << QStringLiteral("where PART_PANGAKONTOD.PART_ID = ") + key
             << QStringLiteral(
                    "order by PART_PANGAKONTOD.PKONTO_AKTIIVNE desc, PART_PANGAKONTOD.POHIKONTO desc");
}

void TfmPartneriPangaKontod::StoreSelection()
{
    // The payment settings are edited in the partner set, which posting an account does not touch;
    // a change still pending there is posted here. CancelSelection() is the counterpart that drops
    // it.
    if (db::DataSet *partners = partnerSet(); db::IsEditing(partners)) partners->Post();
    ResultCode = m_query->FieldByName(QStringLiteral("PKONTO_ID"))->AsString().trimmed();
    // The IBAN stands for the account when there is one; the plain account number is used only
    // when the IBAN is empty.
    QString number = m_query->FieldByName(QStringLiteral("IBAN"))->AsString();
    if (number.isEmpty()) number = m_query->FieldByName(QStringLiteral("PKONTO_NR"))->AsString();
    ResultName = JoinNonEmpty(
        number, m_query->FieldByName(QStringLiteral("PANGA_NIMI"))->AsString(), QStringLiteral(", "));
}

void TfmPartneriPangaKontod::AcceptSelection()
{
    // Only the fixed-partner mode refuses, since there the account is chosen for a payment.
    // HasRecords() is asked before the flag is read, so an empty list goes on to the base and is
    // handled there.
    if (FixedPartnerId != 0 && HasRecords()
        && inactiveAccount(m_query->FieldByName(QStringLiteral("PKONTO_AKTIIVNE"))->Value()))
        return;
    TfmListTransBaas::AcceptSelection();
}

void TfmPartneriPangaKontod::RegisterSortSettings()
{
    lblPartner->setFont(font());
    lblPartnerNimi->setFont(font());
}

void TfmPartneriPangaKontod::CancelSelection()
{
    // Drops unposted payment settings in the partner set before the base closes the selection.
    if (db::DataSet *partners = partnerSet(); db::IsEditing(partners)) partners->Cancel();
    TfmListTransBaas::CancelSelection();
}

void TfmPartneriPangaKontod::AddRecord()
{
    // With a fixed partner the number stands in the select itself, so the new row must be given
    // PART_ID explicitly; otherwise the base's way of adding is enough.
    if (FixedPartnerId == 0)
        TfmListTransBaas::AddRecord();
    else
        registers::AddKeyedRecord(*this, *m_query, QStringLiteral("PART_ID"), FixedPartnerId);
}

TfmListTransBaas::EditFormClass TfmPartneriPangaKontod::GetEditFormClass()
{
    // The list becomes the form's parent. The form has no dataset yet; PrepareEditForm() binds it.
    return [this]() -> QDialog * { return new TfmPartneriPangaKonto(this); };
}

void TfmPartneriPangaKontod::PrepareEditForm(QDialog *form)
{
    // The cast is unchecked and relies on GetEditFormClass() making exactly this type, so the two
    // must be changed together.
    static_cast<TfmPartneriPangaKonto *>(form)->SetDataSet(GetDataSet());
}

void TfmPartneriPangaKontod::ShowPartnerName()
{
    QString name;
    // A fixed partner need not be the master's current row, so its name is read by number in the
    // list's transaction; otherwise the master's row supplies it.
    if (FixedPartnerId != 0) {
        name = registers::Require(registers::Links().GetPartnerName, "Partneri andmete lugemine")(
            FixedPartnerId, GetTransaction());
    } else {
        name = registers::PartnerNameOnRow(partnerSet());
    }
    lblPartnerNimi->setText(name);
}

void TfmPartneriPangaKontod::showEvent(QShowEvent *event)
{
    // Read at every showing and not in the constructor, so the label follows the partner that is
    // current when the window appears.
    registers::Guarded([this] { ShowPartnerName(); });
    TfmListTransBaas::showEvent(event);
}

// --- TfmPartneriPangaKonto -------------------------------------------------------------------------

TfmPartneriPangaKonto::TfmPartneriPangaKonto(QWidget *owner)
    : TfmSimpleEditBaas(owner)
{
    setObjectName(QStringLiteral("fmPartneriPangaKonto"));
    setWindowTitle(QStringLiteral("Partneri pangakonto"));

    auto *grid = new QGridLayout(Panel1);
    int row = 0;
    // Both lambdas and the checkboxes below share the grid: addRow() uses the counter for the
    // label, then raises it while placing the control, so calls made in sequence fill the rows
    // from the top.
    const auto addRow = [&](const QString &caption, QWidget *control) {
        auto *label = new QLabel(caption, Panel1);
        label->setBuddy(control);
        grid->addWidget(label, row, 0);
        grid->addWidget(control, row++, 1);
    };
    // Returns the base type, so the two button edits are cast back to TDBEditBtn; the cast holds
    // because the object passed in was just made as one.
    const auto edit = [this](TDBEdit *e, const char *name) {
        e->setObjectName(QLatin1String(name));
        return e;
    };
    dbedPK_LIIK_NIMI = static_cast<TDBEditBtn *>(edit(new TDBEditBtn(Panel1), "dbedPK_LIIK_NIMI"));
    // Typing here would change the name but leave PK_LIIK_KOOD as it was. The button's handler
    // writes the code and the name together.
    dbedPK_LIIK_NIMI->setReadOnlyLink(true);
    dbedPK_LIIK_NIMI->OnBtnClick
        = [this](QObject *) { registers::Guarded([this] { dbedPK_LIIK_NIMIBtnClick(); }); };
    addRow(QStringLiteral("Pangakonto liik"), dbedPK_LIIK_NIMI);
    dbedPKONTO_NR = edit(new TDBEdit(Panel1), "dbedPKONTO_NR");
    addRow(QStringLiteral("Pangakonto nr (BBAN)"), dbedPKONTO_NR);
    dbedIBAN = edit(new TDBEdit(Panel1), "dbedIBAN");
    // An IBAN is written in capitals, whatever is typed.
    registers::TypeInUpperCase(dbedIBAN);
    addRow(QStringLiteral("IBAN"), dbedIBAN);
    dbedPANGA_NIMI = static_cast<TDBEditBtn *>(edit(new TDBEditBtn(Panel1), "dbedPANGA_NIMI"));
    // The bank is chosen, never typed: its name alone names no bank.
    dbedPANGA_NIMI->setReadOnlyLink(true);
    dbedPANGA_NIMI->OnBtnClick
        = [this](QObject *) { registers::Guarded([this] { dbedPANGA_NIMIBtnClick(); }); };
    addRow(QStringLiteral("Pank"), dbedPANGA_NIMI);
    dbedPKONTO_NR_IMP = edit(new TDBEdit(Panel1), "dbedPKONTO_NR_IMP");
    addRow(QStringLiteral("Pangakonto nr impordil / otsingutes"), dbedPKONTO_NR_IMP);
    dbedPKONTO_OMANIK_ERI = edit(new TDBEdit(Panel1), "dbedPKONTO_OMANIK_ERI");
    addRow(QStringLiteral("Pangakonto omanik, kui ei ole ise"), dbedPKONTO_OMANIK_ERI);
    cbPOHIKONTO = new TDBCheckBox(QStringLiteral("On põhikonto"), Panel1);
    cbPOHIKONTO->setObjectName(QStringLiteral("cbPOHIKONTO"));
    // A checkbox carries its own text, so it takes only the second column but still uses up a row.
    grid->addWidget(cbPOHIKONTO, row++, 1);
    cbPKONTO_AKTIIVNE = new TDBCheckBox(QStringLiteral("On aktiivne (kasutusel)"), Panel1);
    cbPKONTO_AKTIIVNE->setObjectName(QStringLiteral("cbPKONTO_AKTIIVNE"));
    grid->addWidget(cbPKONTO_AKTIIVNE, row++, 1);

    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

void TfmPartneriPangaKonto::SetDataSet(db::DataSet *accounts)
{
    // The set is remembered for the two button handlers, which do nothing while it is null.
    MainDataSource = accounts;
    // Pairs each control with its field, so that a new edit needs one entry here besides its
    // creation in the constructor.
    const std::pair<TDBEdit *, const char *> edits[] = { { dbedPK_LIIK_NIMI, "PK_LIIK_NIMI" },
        { dbedPKONTO_NR, "PKONTO_NR" }, { dbedIBAN, "IBAN" }, { dbedPANGA_NIMI, "PANGA_NIMI" },
        { dbedPKONTO_NR_IMP, "PKONTO_NR_IMP" }, { dbedPKONTO_OMANIK_ERI, "PKONTO_OMANIK_ERI" } };
    for (const auto &[control, field] : edits) {
        control->setDataSource(accounts);
        control->setDataField(QLatin1String(field));
    }
    cbPOHIKONTO->setDataSource(accounts, QStringLiteral("POHIKONTO"));
    cbPKONTO_AKTIIVNE->setDataSource(accounts, QStringLiteral("PKONTO_AKTIIVNE"));
}

void TfmPartneriPangaKonto::dbedPANGA_NIMIBtnClick()
{
    if (!MainDataSource) return;
    // A set that is a query lends its transaction to the lookup; any other kind passes none.
    auto *query = dynamic_cast<db::Query *>(MainDataSource);
    registers::Require(registers::Links().LookupField, "Valikuloend")(
        *MainDataSource->FieldByName(QStringLiteral("PANGA_NIMI")), QString(),
        query ? query->transaction() : nullptr, true);
}

void TfmPartneriPangaKonto::dbedPK_LIIK_NIMIBtnClick()
{
    if (!MainDataSource) return;
    const QString current = MainDataSource->FieldByName(QStringLiteral("PK_LIIK_KOOD"))->AsString();
    TdmTolvarMainData &mainData = *registers::PartnerMasterData().Main;
    QString code, name;
    // The kinds open with 0 for an administrator and 1 for others, in the same sense as
    // ReadOnlyMode, where 0 is writable. If nothing is chosen, the account is left untouched and
    // is not put into edit state.
    if (!registers::ChoosePangaKontoLiik(mainData, this, current, mainData.UserIsAdmin ? 0 : 1, code, name))
        return;
    // Fields can be set only while the row is edited. A row already being inserted or edited keeps
    // its state, so only Browse is switched.
    if (MainDataSource->State() == db::DataSetState::Browse) MainDataSource->Edit();
    MainDataSource->FieldByName(QStringLiteral("PK_LIIK_KOOD"))->setAsString(code);
    MainDataSource->FieldByName(QStringLiteral("PK_LIIK_NIMI"))->setAsString(name);
}
