/*
 * Runs the finance partner list, in which partners are tied to sub-account numbers, and finds,
 * adds, changes, replaces and deletes them. One column table feeds the partner select, the select
 * of sub-accounts without a partner, and the update statements. A search goes through BuildQuery,
 * which fills m_search, and then SetQueryParams, which binds from it. Adding and changing run
 * inside a TPartnerWork that is committed only after the partner, its sub-account and its
 * reference number are stored. PartnerMode and ContactPersonMode change the columns, the
 * conditions and what a delete removes. When the list stands on the module's shared dataset,
 * build() lends it statements and the destructor gives the old ones back.
 */
#include "common/registers/financepartners.h"
#include "common/registers/partnerwork.h"

#include "common/dbcore/accounts.h"
#include "common/dbcore/country.h"
#include "common/dbcore/finance.h"
#include "common/dbcore/generalchart.h"
#include "common/dbcore/maindata.h"
#include "common/finders/partnerlinks.h"
#include "common/masterdata/ladumaindata.h"
#include "common/masterdata/partners.h"
#include "common/registers/gridcolumns.h"
#include "common/registers/listparts.h"
#include "common/registers/partneredit.h"
#include "common/registers/subaccountdelete.h"
#include "common/shell/conversions.h"
#include "common/shell/dbcontrols.h"
#include "common/shell/helperfun.h"
#include "common/shell/hourglass.h"
#include "common/shell/language.h"
#include "common/shell/munlanguage.h"
#include "platform/db/dberror.h"
#include "platform/db/field.h"
#include "platform/db/params.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ui/uiservice.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <exception>

namespace
{

// The SQL texts below write this group as a literal AKG_ID 1, so the constant and those texts have
// to change together.
constexpr int FinPartnerGroup = 1;
constexpr int FinPartnerLookupKind = 14;

// One column of the list's select: the partner's, and the same column of a
// sub-account without a partner (a typed or untyped null unless said).
struct FinListColumn {
    const char *name;
    const char *partner; // nullptr: P1.<name>
    const char *subAccount; // nullptr: NULL
};

// The order of the rows is part of the contract. The two halves of the union are matched by
// position, and "ORDER BY 3, 2" counts on NIMI being third and ALLKONTO_NR second. A new column is
// best added at the end; one inserted before NIMI would change the default order without any
// error.
const FinListColumn FinListColumns[] = {
    { "PART_ID", nullptr, "CAST(NULL AS INTEGER)" },
    { "ALLKONTO_NR", "PART_AK_VAST.ALLKONTO_NR", "ALLKONTOD.ALLKONTO_NR" },
    { "NIMI", nullptr, "ALLKONTOD.ALLKONTO_NIMI" },
    { "KOOD", nullptr, "CAST(NULL AS VARCHAR(20))" },
    { "OMVORM", nullptr, "CAST(NULL AS VARCHAR(20))" },
    { "AADR", nullptr, "CAST(NULL AS VARCHAR(150))" },
    { "POSTAADR", nullptr, "CAST(NULL AS VARCHAR(150))" },
    { "TEL", nullptr, "CAST(NULL AS VARCHAR(20))" },
    { "TEL2", nullptr, "CAST(NULL AS VARCHAR(20))" },
    { "FAX", nullptr, "CAST(NULL AS VARCHAR(20))" },
    { "E_POST", nullptr, "CAST(NULL AS VARCHAR(70))" },
    { "REGNR", nullptr, "CAST(NULL AS VARCHAR(20))" },
    { "KMREGNR", nullptr, "CAST(NULL AS VARCHAR(20))" },
    { "KMREG_KUUP", nullptr, "CAST(NULL AS DATE)" },
    { "KMREG_KUSTUT_KUUP", nullptr, "CAST(NULL AS DATE)" },
    { "TYYP_KOOD", nullptr, "1" },
    { "PREFIKS", nullptr, "CAST(NULL AS VARCHAR(20))" },
    { "MARGE", nullptr, "CAST(NULL AS VARCHAR(20))" },
    { "WWW", nullptr, "CAST(NULL AS VARCHAR(100))" },
    { "FULL_NAME", nullptr, "CAST(ALLKONTOD.ALLKONTO_NIMI AS VARCHAR(163))" },
    { "RIIGI_KOOD", nullptr, "CAST(NULL AS VARCHAR(10))" },
    { "R_TEH_PART_KOOD", nullptr, "CAST(NULL AS VARCHAR(10))" },
    { "EXT_PART_ID", nullptr, "CAST(NULL AS VARCHAR(30))" },
    { "ISIKU_TYYP", nullptr, "CAST(NULL AS SMALLINT)" },
    { "KLIENT", nullptr, "CAST(NULL AS INTEGER)" },
    { "JAEKLIENT", nullptr, "CAST(NULL AS SMALLINT)" },
    { "HANKIJA", nullptr, "CAST(NULL AS SMALLINT)" },
    { "MAKSE_PANGAKULUD", nullptr, "CAST(NULL AS SMALLINT)" },
    { "MAKSEBILANSI_KOOD", nullptr, "CAST(NULL AS VARCHAR(10))" },
    { "AADR_1", nullptr, nullptr },
    { "AADR_2", nullptr, nullptr },
    { "AADR_COUNTRY_CODE", nullptr, nullptr },
    { "AADR_COUNTRY", nullptr, nullptr },
    { "AADR_CITY", nullptr, nullptr },
    { "AADR_COUNTY", nullptr, nullptr },
    { "AADR_POSTALCODE", nullptr, nullptr },
    { "AADR_PARSED_OK", nullptr, nullptr },
    { "POSTAADR_1", nullptr, nullptr },
    { "POSTAADR_2", nullptr, nullptr },
    { "POSTAADR_COUNTRY_CODE", nullptr, nullptr },
    { "POSTAADR_COUNTRY", nullptr, nullptr },
    { "POSTAADR_CITY", nullptr, nullptr },
    { "POSTAADR_COUNTY", nullptr, nullptr },
    { "POSTAADR_POSTALCODE", nullptr, nullptr },
    { "POSTAADR_PARSED_OK", nullptr, nullptr },
    { "OSTU_VIIDE", nullptr, nullptr },
    { "KM_VABASTUS_TOEND", nullptr, nullptr },
    { "AGENT_ID", nullptr, nullptr },
    { "SYNNI_PAEV", nullptr, nullptr },
    { "SYNNI_KUU", nullptr, nullptr },
    { "SYNNI_AASTA", nullptr, nullptr },
    { "DOK_NR", nullptr, nullptr },
    { "DOK_VALJASTATUD", nullptr, nullptr },
    { "AGENT_NIMI", "(SELECT AG.NIMI FROM PARTNER AG WHERE AG.PART_ID = P1.AGENT_ID)", nullptr },
    { "VIITENUMBER", nullptr, nullptr },
    { "KASUTA_TEIST_KEELT", nullptr, nullptr },
    { "ISIKUKOOD", nullptr, nullptr },
    { "EESNIMI", nullptr, nullptr },
    { "PERENIMI", nullptr, nullptr },
    { "WEB_UID", nullptr, nullptr },
    // Whether a password is set, never the stored hash: the list is
    // printed and exported.
    { "WEB_PW", "CAST(IIF(COALESCE(P1.WEB_PW, '') = '', NULL, '*') AS VARCHAR(40))", nullptr },
    { "EMTAK_KOOD", nullptr, nullptr },
    { "EMTAK_NIMI", "(SELECT EM.EMTAK_NIMI FROM EMTAKID EM WHERE EM.EMTAK_KOOD = P1.EMTAK_KOOD)", nullptr },
    // Filled by the partner set's rules from the country code.
    { "RIIGI_NIMI", "CAST(NULL AS VARCHAR(100))", nullptr },
};

// Columns the list reads but PARTNER does not store as such.
bool finNotStored(const QString &name)
{
    // The list serves two callers: finUpdateSql leaves these columns out of the statements, and
    // BuildQuery sorts by their position, as P1 has no such column or holds another value in it.
    for (const char *n : { "ALLKONTO_NR", "FULL_NAME", "AGENT_NIMI", "EMTAK_NIMI", "RIIGI_NIMI", "WEB_PW" })
        if (name == QLatin1String(n)) return true;
    return false;
}

QString finPartnerSelect()
{
    QStringList columns;
    for (const FinListColumn &c : FinListColumns) {
        const QString name = QLatin1String(c.name);
        columns << (c.partner ? QLatin1String(c.partner) + QStringLiteral(" AS ") + name
                              : QStringLiteral("P1.") + name);
    }
    // The outer join keeps partners that have no sub-account in group 1. Their ALLKONTO_NR is
    // null, which AcceptSelection looks for before it makes one.
    return QStringLiteral("SELECT ") + columns.join(QStringLiteral(", "))
        + QStringLiteral(
            "\nFROM PARTNER P1 LEFT OUTER JOIN PART_AK_VAST ON PART_AK_VAST.PART_ID=P1.PART_ID AND "
            "PART_AK_VAST.AKG_ID=1");
}

QString finSubAccountSelect()
{
    QStringList columns;
    for (const FinListColumn &c : FinListColumns)
        columns << (c.subAccount ? QLatin1String(c.subAccount) : QStringLiteral("NULL"));
    // The same number can stand on several accounts of the group, and the account is not among the
    // columns. DISTINCT folds such rows into one as long as their names are equal.
    return QStringLiteral("SELECT DISTINCT ") + columns.join(QStringLiteral(", "));
}

// The statements the list posts a partner row with: every stored column,
// and the web password only when the row's value changed (a new hash, or
// cleared), since the row never holds the stored one.
db::UpdateSql finUpdateSql()
{
    // WEB_PW counts as not stored, so it is missing here and is added by hand where it is wanted.
    QStringList stored;
    for (const FinListColumn &c : FinListColumns)
        if (!finNotStored(QLatin1String(c.name))) stored << QLatin1String(c.name);
    // This set, with WEB_PW as an ordinary column, supplies the insert; its update statement is
    // replaced below.
    db::UpdateSql u = db::TableUpdateSql(QStringLiteral("PARTNER"),
        stored + QStringList { QStringLiteral("WEB_PW") }, { QStringLiteral("PART_ID") });
    const db::UpdateSql plain
        = db::TableUpdateSql(QStringLiteral("PARTNER"), stored, { QStringLiteral("PART_ID") });
    u.ModifySQL = plain.ModifySQL;
    // An untouched row has '*' as both old and new value, so WEB_PW is set to itself and the
    // stored hash survives. A new hash differs and is written, and a cleared value is written as
    // null. The text hangs on "\nwhere " appearing in just that form in the generated statement;
    // if it did not, the replace would do nothing and password changes would not be saved.
    u.ModifySQL.replace(QStringLiteral("\nwhere "),
        QStringLiteral(
            ",\nWEB_PW = IIF(CAST(:NEW_WEB_PW AS VARCHAR(40)) IS NOT DISTINCT FROM "
            "CAST(:OLD_WEB_PW AS VARCHAR(40)), WEB_PW, CAST(:NEW_WEB_PW AS VARCHAR(40)))\nwhere "));
    // The refresh uses the list's own select, so the joined and computed columns of a row are read
    // again together with the stored ones.
    u.RefreshSQL = finPartnerSelect() + QStringLiteral("\nWHERE P1.PART_ID = :PART_ID");
    return u;
}

QString finSubAccountError(int result)
{
    // Reached only with a result other than 0 from GetNextSubAccountNumber; a code not named here
    // gets the general text.
    switch (result) {
    case -1:
        return _(QStringLiteral("Tundmatu konto"));
    case 2:
        return _(QStringLiteral("Korduv allkonto väärtus"));
    default:
        return _(QStringLiteral("Tundmatu viga allkonto lisamisel"));
    }
}

// A typed partner id: digits that fit the key column, else -1.
int finTypedId(const QString &text)
{
    if (text.isEmpty() || !IsDigitsOnly(text)) return -1;
    // toInt fails on digits beyond the int range. "42" gives 42, while "12a", an empty text and
    // "3000000000" give -1, which BuildQuery takes as no id.
    bool ok = false;
    const int id = text.toInt(&ok);
    return ok ? id : -1;
}

} // namespace

// --- construction ------------------------------------------------------------------------

TfmPartnListFin::TfmPartnListFin(QWidget *owner)
    : TfmListTransBaas(owner)
    , dsPartnFin(registers::PartnerMasterData().Partners->quPartnFin)
    , m_binding(dsPartnFin,
          registers::TSharedDataSetBinding::KeepTransaction | registers::TSharedDataSetBinding::KeepSelect)
{
    build();
}

TfmPartnListFin::TfmPartnListFin(
    QWidget *owner, db::Transaction *transaction, int readOnly, db::Query *dataSet)
    : TfmListTransBaas(owner, transaction, readOnly)
    , dsPartnFin(dataSet ? *dataSet : registers::PartnerMasterData().Partners->quPartnFin)
    , m_binding(dsPartnFin,
          registers::TSharedDataSetBinding::KeepTransaction | registers::TSharedDataSetBinding::KeepSelect)
{
    build();
}

TfmPartnListFin::~TfmPartnListFin()
{
    // The dataset is not owned by the window and may be gone before it. The life token tells, and
    // after its end dsPartnFin must not be touched at all.
    if (m_dataSetLife.expired()) return;
    dsPartnFin.removeObserver(m_observer);
    // Filled only when build() lent the statements. Any other dataset is left open and as it is
    // for its owner.
    if (!m_savedUpdate) return;
    try {
        // The edit is cancelled and the set closed while the list's statements are still in place.
        // A failure is swallowed, since a destructor must not throw, and the old statements are
        // put back either way.
        if (db::IsEditing(&dsPartnFin)) dsPartnFin.Cancel();
        dsPartnFin.Close();
    } catch (...) {
    }
    dsPartnFin.Update = *m_savedUpdate;
}

void TfmPartnListFin::build()
{
    setObjectName(QStringLiteral("fmPartnListFin"));
    setWindowTitle(_(QStringLiteral("Partnerid")));
    m_dataSetLife = dsPartnFin.lifeToken();

    QWidget *area = SearchArea();
    edKood = registers::AddSearchEdit(
        *this, area, lblOtsiKood, _(QStringLiteral("Allkonto nr:")), "lblOtsiKood", "edKood");
    edNimi = registers::AddSearchEdit(
        *this, area, lblOtsiNimi, _(QStringLiteral("Nimi, kood:")), "lblOtsiNimi", "edNimi");
    edAadress = registers::AddSearchEdit(
        *this, area, lblOtsiAadress, _(QStringLiteral("Aadress:")), "lblOtsiAadress", "edAadress");
    edAadress->setToolTip(_(QStringLiteral("Aadress või e-post")));
    edPangaKontoNr = registers::AddSearchEdit(*this, area, lblOtsiPangaKontoNr,
        _(QStringLiteral("Pangakonto nr:")), "lblOtsiPangaKontoNr", "edPangaKontoNr");
    edRegKmRegNr = registers::AddSearchEdit(
        *this, area, lbOtsiRegKmRegNr, _(QStringLiteral("(KM) reg.nr:")), "lbOtsiRegKmRegNr", "edRegKmRegNr");
    edRegKmRegNr->setToolTip(_(QStringLiteral("Reg.nr / KM.reg.nr / Isikukood")));

    btSeotudPartnerid = new QPushButton(_(QStringLiteral("Seotud partnerid")), Panel2);
    btSeotudPartnerid->setObjectName(QStringLiteral("btSeotudPartnerid"));
    btSeotudPartnerid->setAutoDefault(false);
    // Stays hidden until SetContactPersonMode turns the mode on.
    btSeotudPartnerid->setVisible(false);
    if (auto *row = qobject_cast<QHBoxLayout *>(Panel2->layout())) row->insertWidget(0, btSeotudPartnerid);
    connect(btSeotudPartnerid, &QPushButton::clicked, this,
        [this] { Guarded([this] { btSeotudPartneridClick(); }); });

    // The module's set gets the list's statements for as long as the list
    // stands on it; a chooser's lookup set is only read.
    if (&dsPartnFin == &registers::PartnerMasterData().Partners->quPartnFin) {
        // The copy has to be taken before the assignment below; the destructor restores it and
        // also takes its presence as the sign that statements were lent.
        m_savedUpdate = std::make_unique<db::UpdateSql>(dsPartnFin.Update);
        dsPartnFin.Close();
        dsPartnFin.Update = finUpdateSql();
    }
    SetDataSet(&dsPartnFin);
    // Comes after the search edits are made, because it writes the texts of their labels.
    SetSearchMode(false);
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TdmTolvarMainData &TfmPartnListFin::mainData() const
{
    return *registers::PartnerMasterData().Main;
}

// --- modes ---------------------------------------------------------------------------------

void TfmPartnListFin::SetSearchMode(bool partnerMode)
{
    // PartnerMode also changes what the code edit means in BuildQuery: the partner's id or code
    // when on, the sub-account number when off. Labels, first column and flag are therefore
    // switched together here.
    PartnerMode = partnerMode;
    lblOtsiKood->setText(partnerMode ? _(QStringLiteral("Kood:")) : _(QStringLiteral("Allkonto nr:")));
    lblOtsiNimi->setText(partnerMode ? _(QStringLiteral("Nimi:")) : _(QStringLiteral("Nimi, kood:")));
    QList<registers::TGridColumn> columns;
    columns << (partnerMode
            ? registers::TGridColumn { QStringLiteral("PART_ID"), _(QStringLiteral("ID")) }
            : registers::TGridColumn { QStringLiteral("ALLKONTO_NR"), _(QStringLiteral("AllkontoNr")) });
    columns << registers::TGridColumn { QStringLiteral("KOOD"), _(QStringLiteral("Kood")) }
            << registers::TGridColumn { QStringLiteral("FULL_NAME"), _(QStringLiteral("Nimi")) }
            << registers::TGridColumn { QStringLiteral("REGNR"), _(QStringLiteral("RegNr")) }
            << registers::TGridColumn { QStringLiteral("TEL"), _(QStringLiteral("Tel")) }
            << registers::TGridColumn { QStringLiteral("E_POST"), _(QStringLiteral("E-post")) }
            << registers::TGridColumn { QStringLiteral("AADR"), _(QStringLiteral("Aadress")) };
    registers::SetGridColumns(*this, columns);
}

void TfmPartnListFin::SetContactPersonMode(bool on)
{
    // The mode holds only within the partner mode, so SetSearchMode(true) has to be called first;
    // without it a request to turn the mode on is ignored.
    ContactPersonMode = on && PartnerMode;
    if (!ContactPersonMode) return;
    lbOtsiRegKmRegNr->setText(_(QStringLiteral("Isikukood")));
    setWindowTitle(_(QStringLiteral("Kontaktisikud")));
    btSeotudPartnerid->setVisible(true);
}

void TfmPartnListFin::SetSearchText(const QString &text)
{
    const QString typed = text.trimmed();
    // A blank text leaves both edits alone. Otherwise "1205" goes to the code edit and "Puit 5" to
    // the name edit, as one character that is no digit is enough to make it a name.
    if (typed.isEmpty()) return;
    (IsDigitsOnly(typed) ? edKood : edNimi)->setText(typed);
}

void TfmPartnListFin::edKoodChange()
{
    SearchChanged(edKood);
}

void TfmPartnListFin::edNimiChange()
{
    SearchChanged(edNimi);
}

// --- the row -------------------------------------------------------------------------------

QString TfmPartnListFin::currentText(const char *field) const
{
    return dsPartnFin.FieldByName(QLatin1String(field))->AsString();
}

int TfmPartnListFin::currentPartnerId() const
{
    // Callers take 0 as no partner: AcceptSelection then makes no sub-account, and
    // deleteSubAccount skips the partner's own steps.
    return HasRecords() ? dsPartnFin.FieldByName(QStringLiteral("PART_ID"))->AsInteger() : 0;
}

int TfmPartnListFin::currentSubAccount() const
{
    return HasRecords() ? dsPartnFin.FieldByName(QStringLiteral("ALLKONTO_NR"))->AsInteger() : 0;
}

void TfmPartnListFin::StoreSelection()
{
    // ResultCode is the partner id in both modes, also when the code edit searches by sub-account
    // number; that number is passed on in SelectedSubAccount.
    ResultCode = currentText("PART_ID").trimmed();
    ResultName = currentText("FULL_NAME");
    SelectedSubAccount = currentSubAccount();
}

QString TfmPartnListFin::partnerAccount(db::Transaction &transaction) const
{
    // An account given by the caller goes before the one looked up for the group. The answer can
    // be empty: CreatePartnerSubAccount and EditRecord then abort, and deleteSubAccount returns.
    const QString given = PartnerAccount.trimmed();
    if (!given.isEmpty()) return given;
    return mainData().GeneralChart->FindAccountBySubAccountGroup(FinPartnerGroup, &transaction);
}

int TfmPartnListFin::CreatePartnerSubAccount(const QString &account)
{
    // Without the partners' account there is nothing to make it on; the
    // user was told why.
    if (account.isEmpty()) throw db::Abort();
    // The name and the partner id are both read from the current row, so the dataset must already
    // stand on the posted partner. The number is made first and tied to the partner after it; a
    // refusal is thrown as an error before any link is written.
    db::Transaction &t = *GetTransaction();
    int number = 0;
    const int result = mainData().Accounts->GetNextSubAccountNumber(
        number, account, currentText("FULL_NAME").trimmed(), &t);
    if (result != 0) throw EAppError(finSubAccountError(result));
    finders::AddPartAkSeos(number, currentPartnerId(), t, account);
    return number;
}

bool TfmPartnListFin::registerReference(
    const QString &reference, int subAccount, int partnerId, db::Transaction &t)
{
    // 0 only when the database refused, which was shown.
    return mainData().Finance->FindOrCreateReferenceByCustomerRef(
               reference, subAccount, partnerId, QString(), t, QString(), true)
        != 0;
}

void TfmPartnListFin::AcceptSelection()
{
    const int partnerId = currentPartnerId();
    if (ReadOnlyMode == 0 && partnerId > 0
        && dsPartnFin.FieldByName(QStringLiteral("ALLKONTO_NR"))->IsNull()) {
        db::Transaction &t = *GetTransaction();
        // The row may have been read before someone gave the partner a sub-account, so the
        // database is asked again; a negative answer means there is none.
        if (finders::FindPartneriAllkonto(partnerId, t) < 0) {
            registers::TPartnerWork work(t, QStringLiteral("FIN_PARTNER_WORK"));
            CreatePartnerSubAccount(partnerAccount(t));
            work.commit();
            dsPartnFin.Refresh();
            // The refresh can move the cursor. The chosen partner has to be current again, because
            // StoreSelection reads the current row.
            dsPartnFin.Locate(QStringLiteral("PART_ID"), partnerId);
        }
    }
    TfmListTransBaas::AcceptSelection();
}

// --- search --------------------------------------------------------------------------------

void TfmPartnListFin::RegisterSortSettings()
{
    const std::pair<QObject *, const char *> controls[] = { { edKood, "KOOD" }, { edNimi, "NIMI" },
        { edAadress, "AADRESS" }, { edPangaKontoNr, "PKONTO_NR" }, { edRegKmRegNr, "REG_KM_REG_NR" } };
    for (const auto &[control, key] : controls)
        AddSaveControl(control, QLatin1String(key), QString());
}

QString TfmPartnListFin::GetSettingsSection()
{
    return QString();
}

void TfmPartnListFin::SortByField(const QString &fieldName)
{
    // FULL_NAME is not a stored column, so a click on it sorts by NIMI, which is.
    const QString name = fieldName.compare(QLatin1String("FULL_NAME"), Qt::CaseInsensitive) == 0
        ? QStringLiteral("NIMI")
        : fieldName.trimmed();
    const db::Field *field = dsPartnFin.FindField(name);
    // Places in ORDER BY count from 1: NIMI has index 2 and gives 3. An unknown field gives 0,
    // which BuildQuery answers with the default order. The position is set before the base call,
    // since sorting runs the search again.
    SortPosition = field ? field->Index() + 1 : 0;
    TfmListTransBaas::SortByField(name);
}

bool TfmPartnListFin::ResearchOnSort()
{
    return true;
}

bool TfmPartnListFin::FillExport(TBaasTxtExport &exporter)
{
    exporter.AddDataSet(GetDataSet(), windowTitle());
    return true;
}

void TfmPartnListFin::BuildQuery(QStringList &sqlLines)
{
    const QString collate = GetCollateClause(&dsPartnFin);
    // Starts from an empty record, so that no id or flag of the previous search is left over.
    // SetQueryParams reads this record and not the edits.
    m_search = Search();
    m_search.code = edKood->text().trimmed();
    m_search.name = edNimi->text().trimmed();
    m_search.address = edAadress->text().trimmed();
    // Account numbers are often typed in groups: "EE12 3456" is searched as "EE123456".
    m_search.bankAccount = RemoveSpaces(edPangaKontoNr->text());
    m_search.regNr = edRegKmRegNr->text().trimmed();

    sqlLines << finPartnerSelect();
    sqlLines << QStringLiteral("WHERE P1.TYYP_KOOD = 1");
    if (ContactPersonMode) sqlLines << QStringLiteral("AND P1.ISIKU_TYYP=1");

    // One typed name is bound under two parameters: as typed for the search in FULL_NAME, and in
    // capitals for the partner code and for the names of sub-accounts without a partner.
    const QString nameText = SqlTextParam(QStringLiteral("NIMI_TEXT"), m_search.name);
    const QString nameUpper = SqlTextParam(QStringLiteral("NIMI_UPPER"), m_search.name);
    if (!m_search.name.isEmpty()) {
        sqlLines << QStringLiteral("AND (FIRNIMICONTAINS(P1.FULL_NAME, %1)=1").arg(nameText);
        // Outside the partner mode the name edit finds the partner's code as well; inside it the
        // code edit does that. The bracket opened above is closed after this line, so the OR
        // cannot loosen the other conditions.
        if (!PartnerMode) sqlLines << QStringLiteral("OR UPPER(P1.KOOD) %1 = %2").arg(collate, nameUpper);
        sqlLines << QStringLiteral(")");
    }

    if (!m_search.address.isEmpty()) {
        const QString text = SqlTextParam(QStringLiteral("AADR_TEXT"), m_search.address);
        QStringList any;
        for (const char *column :
            { "P1.AADR", "P1.POSTAADR", "P1.ARVE_POSTAADR", "P1.E_POST", "P1.ARVE_EPOST" })
            any << registers::ContainingCondition(QLatin1String(column), &dsPartnFin, text);
        sqlLines << QStringLiteral("AND (") + any.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    }

    if (!m_search.code.isEmpty()) {
        if (PartnerMode) {
            // In the partner mode "42" finds the partner with id 42 or with the code 42. "A42"
            // gives -1, and the id condition is left out together with its parameter.
            m_search.codeId = finTypedId(m_search.code);
            sqlLines << QStringLiteral("AND (")
                    + (m_search.codeId >= 0 ? QStringLiteral("P1.PART_ID = :KOOD_ID OR ") : QString())
                    + QStringLiteral("UPPER(P1.KOOD) %1  = %2 )")
                          .arg(collate, SqlTextParam(QStringLiteral("KOOD_UPPER"), m_search.code));
        } else {
            // This compares a column of the outer join, so partners without a sub-account drop out
            // of the result as soon as a number is searched.
            sqlLines << QStringLiteral("AND PART_AK_VAST.ALLKONTO_NR = :ALLKONTO_NR");
        }
    }

    if (!m_search.bankAccount.isEmpty())
        sqlLines << QStringLiteral(
            "AND EXISTS (SELECT PART_ID from PART_PANGAKONTOD where PART_PANGAKONTOD.PART_ID=P1.PART_ID AND "
            "(PART_PANGAKONTOD.PKONTO_NR_IMP=%1 OR PART_PANGAKONTOD.IBAN_IMP=%2))")
                        .arg(SqlTextParam(QStringLiteral("PKONTO_TEXT"), m_search.bankAccount),
                            SqlTextParam(QStringLiteral("IBAN_TEXT"), m_search.bankAccount));

    if (!m_search.regNr.isEmpty()) {
        // The registration number and the personal code are compared with the text as typed,
        // KMREGNR with the text in capitals, which is why two parameters carry the same search.
        const QString text = SqlTextParam(QStringLiteral("REG_TEXT"), m_search.regNr);
        sqlLines << QStringLiteral("AND (P1.KMREGNR=%1 OR P1.REGNR=%2 OR P1.ISIKUKOOD=%2)")
                        .arg(SqlTextParam(QStringLiteral("KMREG_TEXT"), m_search.regNr), text);
    }

    // A sub-account without a partner has no address, bank account or registration number. A
    // search by any of these could not match it, so the second half of the union is left out.
    m_search.subAccounts = !PartnerMode && m_search.regNr.isEmpty() && m_search.bankAccount.isEmpty()
        && m_search.address.isEmpty();
    if (m_search.subAccounts) {
        sqlLines << QStringLiteral("union all");
        sqlLines << finSubAccountSelect();
        // Sub-accounts tied to a partner are left out here, as the first half already lists them
        // with their partner; without NOT EXISTS they would appear twice.
        QString from = QStringLiteral(
            "FROM ALLKONTOD JOIN KONTOPLAAN KP1 ON KP1.KONTO_NR = ALLKONTOD.KONTO_NR WHERE KP1.AKG_ID = 1 "
            "AND NOT "
            "EXISTS (SELECT VAST.ALLKONTO_NR FROM PART_AK_VAST VAST JOIN PARTNER ON PARTNER.PART_ID = "
            "VAST.PART_ID WHERE VAST.ALLKONTO_NR = ALLKONTOD.ALLKONTO_NR AND VAST.AKG_ID = 1)");
        sqlLines << from;
        QString conditions;
        if (!m_search.name.isEmpty())
            conditions += QStringLiteral(" AND FIRNIMICONTAINS(UPPER(ALLKONTOD.ALLKONTO_NIMI %1), %2)=1")
                              .arg(collate, nameUpper);
        if (!m_search.code.isEmpty())
            conditions += QStringLiteral(" AND ALLKONTOD.ALLKONTO_NR = :ALLKONTO_NR");
        if (!conditions.isEmpty()) sqlLines << conditions;
    }

    const QString sorted = SortedField().trimmed();
    // Position 4 with "desc" gives "ORDER BY 4 DESC"; any other order text counts as ascending.
    // Below 1 no sort column is known, and the default by name and then number is used.
    const QString byPosition = SortPosition >= 1
        ? QStringLiteral("ORDER BY %1 %2")
              .arg(SortPosition)
              .arg(SortOrder().trimmed().toUpper() == QLatin1String("DESC") ? QStringLiteral("DESC")
                                                                            : QStringLiteral("ASC"))
        : QStringLiteral("ORDER BY 3, 2");
    if (sorted.isEmpty()) {
        sqlLines << QStringLiteral("ORDER BY 3, 2");
    } else if (m_search.subAccounts || finNotStored(sorted.toUpper())) {
        // Columns that the table alias does not name are sorted by their
        // place in the select.
        sqlLines << (sorted.compare(QLatin1String("ALLKONTO_NR"), Qt::CaseInsensitive) == 0
                    && !m_search.subAccounts
                ? GetOrderBy(QStringLiteral("PART_AK_VAST"))
                : byPosition);
    } else {
        // Left for stored partner columns in a select without the union, where the alias P1 names
        // the column.
        const QString order = GetOrderBy(QStringLiteral("P1"));
        sqlLines << (order.isEmpty() ? QStringLiteral("ORDER BY 3, 2") : order);
    }
}

void TfmPartnListFin::SetQueryParams(db::Query &query)
{
    db::Params &params = query.params();
    const auto set = [&params](const char *name, const QVariant &value) {
        // A parameter that the current select does not contain is passed over, so one list of
        // values serves every combination of conditions. KOOD_ID is such a case: it exists only
        // when codeId is 0 or more.
        if (db::Param *p = params.FindParam(QLatin1String(name))) p->setValue(value);
    };
    set("NIMI_TEXT", m_search.name);
    set("NIMI_UPPER", m_search.name.toUpper());
    set("AADR_TEXT", m_search.address);
    set("KOOD_ID", m_search.codeId);
    set("KOOD_UPPER", m_search.code.toUpper());
    set("PKONTO_TEXT", m_search.bankAccount);
    set("IBAN_TEXT", m_search.bankAccount.toUpper());
    set("REG_TEXT", m_search.regNr);
    set("KMREG_TEXT", m_search.regNr.toUpper());
    // A sub-account number that is no whole number is the search's error.
    if (params.FindParam(QStringLiteral("ALLKONTO_NR"))) set("ALLKONTO_NR", StrToIntChecked(m_search.code));
}

void TfmPartnListFin::AfterRunQuery()
{
    // Hidden but kept in the dataset, because the update statement compares the column's old and
    // new values.
    if (db::Field *f = dsPartnFin.FindField(QStringLiteral("WEB_PW"))) f->Visible = false;
}

// --- adding and changing -------------------------------------------------------------------

TfmListTransBaas::EditFormClass TfmPartnListFin::GetEditFormClass()
{
    // Owned by the list: the base leaves data edit forms to their owner.
    return [this] { return new TfmPartnerFin(this); };
}

void TfmPartnListFin::PrepareEditForm(QDialog *form)
{
    if (dsPartnFin.State() == db::DataSetState::Insert) {
        if (ContactPersonMode) dsPartnFin.FieldByName(QStringLiteral("ISIKU_TYYP"))->setAsInteger(1);
        const QString name = edNimi->text().trimmed();
        const QString regNr = edRegKmRegNr->text().trimmed();
        // A typed name goes before a number: with "Puit" and "10203040" only NIMI is filled in.
        // The number is taken over only when the name is empty and it consists of digits.
        if (name.isEmpty() && !regNr.isEmpty() && IsDigitsOnly(regNr))
            dsPartnFin.FieldByName(QStringLiteral("REGNR"))->setText(regNr);
        else if (!name.isEmpty())
            dsPartnFin.FieldByName(QStringLiteral("NIMI"))->setText(name);
    }
    if (!ContactPersonMode) return;
    if (auto *card = qobject_cast<TfmPartnerFin *>(form)) {
        // The contact person search asks for ISIKU_TYYP 1, so a person given another type on the
        // card would vanish from the list.
        if (card->dbrgrPartnTyyp) card->dbrgrPartnTyyp->setEnabled(false);
        card->setWindowTitle(_(QStringLiteral("Kontaktisik")));
    }
}

void TfmPartnListFin::AddRecord()
{
    // When the insert is refused, nothing has been started yet and there is nothing to undo.
    if (!InsertRecord()) return;
    db::Transaction &t = *GetTransaction();
    // Taken before the card can post the partner: the partner is not kept
    // without its sub-account.
    auto work = std::make_unique<registers::TPartnerWork>(t, QStringLiteral("FIN_PARTNER_WORK"));
    int shown = ui::mrCancel;
    try {
        shown = ShowEditForm();
    } catch (...) {
        // The open edit is dropped before the work is undone, so that no pending row is left to be
        // posted afterwards. The refresh then takes away a partner that the card had already
        // posted.
        CancelEdit();
        FreeEditForm();
        work->undo();
        if (dsPartnFin.Active()) dsPartnFin.Refresh();
        throw;
    }
    FreeEditForm();
    if (shown != ui::mrOk) {
        CancelEdit();
        // The card may have posted the partner on the way.
        work->undo();
        if (dsPartnFin.Active()) dsPartnFin.Refresh();
        return;
    }

    TMyHourGlassSQL wait;
    int partnerId = 0;
    int number = 0;
    try {
        // The card may have posted the row itself or left it in edit; both end here with a stored
        // row, from which the id is read.
        if (db::IsEditing(&dsPartnFin)) dsPartnFin.Post();
        partnerId = currentPartnerId();
        number = CreatePartnerSubAccount(partnerAccount(t));
        const QString reference = currentText("VIITENUMBER").trimmed();
        // A reference number that cannot be registered undoes the partner and the sub-account too,
        // so the three are kept or dropped together.
        if (!reference.isEmpty() && number > 0 && !registerReference(reference, number, partnerId, t))
            throw db::Abort();
        work->commit();
    } catch (...) {
        CancelEdit();
        if (!work->undo() && partnerId > 0) {
            // Committed on the way: the partner goes again, so that none is
            // left without its sub-account.
            try {
                // The links go before the partner, because they refer to it by PART_ID.
                for (const char *sql : { "delete from PART_AK_VAST where PART_ID = :PART_ID",
                         "delete from PARTNER where PART_ID = :PART_ID" }) {
                    db::SqlStatement statement(&t);
                    statement.setSQL(QLatin1String(sql));
                    statement.ParamByName(QStringLiteral("PART_ID")).setAsInteger(partnerId);
                    statement.ExecQuery();
                }
                t.CommitRetaining();
            } catch (...) {
                // Shown and not thrown, so that the throw below still passes on the error that
                // began all this.
                ui::showCurrentException();
            }
        }
        if (dsPartnFin.Active()) dsPartnFin.Refresh();
        throw;
    }

    // In the sub-account mode the list is searched anew by the new number, since the old search
    // texts could hide the added row. In the partner mode the filter stays and the row is only
    // looked up by id.
    if (!PartnerMode && number > 0) {
        ClearSearch();
        edKood->setText(QString::number(number));
        RunQuery(false);
    } else {
        dsPartnFin.Refresh();
        dsPartnFin.Locate(QStringLiteral("PART_ID"), partnerId);
    }
}

int TfmPartnListFin::EditRecord()
{
    if (!HasRecords()) return 0;
    TdmLaduMainData &md = registers::PartnerMasterData();
    if (&dsPartnFin == &md.Partners->quPartnFin) md.Partners->PendingSubAccountAccount = PartnerAccount;
    // Read before the card opens; after it, the row holds the new value and the change could no
    // longer be seen.
    const QString oldReference = currentText("VIITENUMBER").trimmed();
    db::Transaction &t = *GetTransaction();
    auto work = std::make_unique<registers::TPartnerWork>(t, QStringLiteral("FIN_PARTNER_WORK"));
    int shown = ui::mrCancel;
    try {
        shown = ShowEditForm();
    } catch (...) {
        CancelEdit();
        FreeEditForm();
        work->undo();
        throw;
    }
    FreeEditForm();
    if (shown != ui::mrOk) {
        CancelEdit();
        work->undo();
        return 0;
    }

    TMyHourGlassSQL wait;
    int partnerId = 0;
    try {
        if (db::IsEditing(&dsPartnFin)) dsPartnFin.Post();
        partnerId = currentPartnerId();
        const QString account = partnerAccount(t);
        if (account.isEmpty()) throw db::Abort();
        // A partner that had no sub-account gets one on its first change. An existing number is
        // kept, and only its name follows the partner's full name.
        int number = finders::FindPartneriAllkonto(partnerId, t);
        if (number < 0)
            number = CreatePartnerSubAccount(account);
        else
            mainData().Accounts->ChangeSubAccount(account, number, currentText("FULL_NAME").trimmed(), &t);
        const QString reference = currentText("VIITENUMBER").trimmed();
        // An unchanged reference is not registered again; a changed one that is refused undoes the
        // whole edit.
        if (!reference.isEmpty() && reference != oldReference && number > 0
            && !registerReference(reference, number, partnerId, t))
            throw db::Abort();
        work->commit();
    } catch (...) {
        CancelEdit();
        work->undo();
        if (dsPartnFin.Active()) dsPartnFin.Refresh();
        throw;
    }
    // Sent after the commit, so that whoever reads the partner on this notice finds the stored
    // data.
    md.Partners->NotifyPartnerChanged(FinPartnerLookupKind, QString::number(partnerId));
    dsPartnFin.Refresh();
    dsPartnFin.Locate(QStringLiteral("PART_ID"), partnerId);
    return 1;
}

// --- deleting ------------------------------------------------------------------------------

void TfmPartnListFin::DeleteRecord()
{
    // Only the contact person mode deletes the partner itself here; otherwise the sub-account is
    // the thing deleted, and its partner goes along with it.
    if (!ContactPersonMode) {
        deleteSubAccount();
        return;
    }
    // While a row is being edited, the delete command means giving up the edit, and no record is
    // removed.
    if (db::IsEditing(&dsPartnFin)) {
        dsPartnFin.Cancel();
        return;
    }
    if (!HasRecords()) return;
    int replacingId = 0;
    const int deletedId = registers::PartnerMasterData().Partners->ReplaceOrDeletePartner(
        dsPartnFin, *GetTransaction(), true, replacingId);
    if (deletedId == 0) return;
    // If the list was searched by code 42 and partner 42 was replaced by 57, the edit becomes 57,
    // so the new search shows the partner that took over.
    if (replacingId != 0 && edKood->text().trimmed() == QString::number(deletedId))
        edKood->setText(QString::number(replacingId));
    RunQuery(false);
}

void TfmPartnListFin::deleteSubAccount()
{
    TdmTolvarMainData &dm = mainData();
    if (!dm.UserFullAccess) {
        ui::messageBox(ui::mtError, _(QStringLiteral("Viga")),
            _(QStringLiteral("Allkontot ei saa kustutada: kasutajaõigused puuduvad!")));
        return;
    }
    if (!HasRecords()) return;
    const int number = currentSubAccount();
    // Without a number there is no sub-account to delete; a partner that never got one ends here.
    if (number <= 0) {
        ui::ShowError(_(QStringLiteral("Allkonto number määramata!")));
        return;
    }
    db::Transaction &t = *GetTransaction();
    const QString account = partnerAccount(t);
    if (account.isEmpty()) return;
    const int partnerId = currentPartnerId();
    const QString fullName = currentText("FULL_NAME").trimmed();

    TfmAllkontoKustutamine dialog(this, true, dm.Accounts->GetAccountName(account), account, this);
    dialog.lbdbAllkontoNr->setDataSource(&dsPartnFin, QStringLiteral("ALLKONTO_NR"));
    dialog.lbdbAllkontoNimi->setDataSource(&dsPartnFin, QStringLiteral("FULL_NAME"));
    if (ui::execModal(&dialog) != ui::mrOk) return;
    const int replacement = dialog.ReplacementNr;
    const int replacingPartner = dialog.ReplacementPartner;

    // The same number is refused only when the partner is the same too, or when there is none.
    // Number 120 of partner 7 may be replaced by number 120 of partner 9: the partner is then
    // replaced, and the sub-account stays.
    if (replacement == number && (replacingPartner == partnerId || partnerId == 0)) {
        ui::ShowError(_(QStringLiteral("Allkontot ei saa iseendaga asendada!")));
        return;
    }

    // Used only for the wording of the question; the steps below test the replacement values again
    // for themselves.
    const bool replacing
        = replacement > 0 || (partnerId != 0 && replacingPartner != 0 && replacingPartner != partnerId);
    QString question = _(QStringLiteral("Kustutame partneri tüüpi allkonto:")) + QStringLiteral(" \n")
        + QString::number(number) + QLatin1Char(' ') + fullName;
    if (replacing) {
        question += QStringLiteral("\n ") + _(QStringLiteral("ja asendame allkontoga:"))
            + QStringLiteral(" \n") + QString::number(replacement) + QLatin1Char(' ')
            + dialog.ReplacementName;
        if (dialog.ContractId > 0)
            question += QStringLiteral("\n ")
                + _(QStringLiteral("ja seome kõrvaldatava allkonto ilma lepinguta liikumised lepinguga:"))
                + QLatin1Char('\n') + QString::number(dialog.ContractId) + QLatin1Char(' ')
                + dialog.ContractName;
    }
    question += QStringLiteral("\n\n") + _(QStringLiteral("Kas Sa ei sooviks tegevusest loobuda ?"));
    // The question asks whether to give up: Yes, and Enter, keep the
    // sub-account.
    if (ui::messageBox(ui::mtWarning, _(QStringLiteral("Hoiatus")), question, ui::mbYesNo, ui::mbYes)
        != ui::mrNo)
        return;

    TMyHourGlassSQL wait;
    try {
        // Keeps what was pending on the transaction, so that a rollback below takes back this
        // deletion alone.
        t.CommitRetaining();
        if (partnerId != 0) {
            // A partner cannot be replaced by a sub-account that has no partner. Nothing has been
            // changed since the commit above, so no rollback is needed.
            if (replacement > 0 && replacingPartner == 0) {
                ui::ShowError(_(QStringLiteral("Proovige asendada teistpidi!")));
                return;
            }
            if (!registers::PartnerMasterData().Partners->ReplacePartnerInPrograms(
                    partnerId, replacingPartner, t)) {
                t.RollbackRetaining();
                return;
            }
        }
        // Skipped when both partners share the number, as the other one still needs the
        // sub-account. Without a replacement the call gets an empty name and -1 for both the
        // number and the contract; a contract counts only together with a replacement.
        if (replacement != number
            && !dm.Accounts->DeleteSubAccount(account, number,
                replacement > 0 ? dialog.ReplacementName : QString(), replacement > 0 ? replacement : -1,
                replacement > 0 && dialog.ContractId > 0 ? dialog.ContractId : -1, &t)) {
            t.RollbackRetaining();
            return;
        }
        t.CommitRetaining();
    } catch (const db::DbError &e) {
        // A failure of the rollback is swallowed, so that the first error is the one reported.
        try {
            t.RollbackRetaining();
        } catch (...) {
        }
        // Only this database code is explained as a partner in use; any other error goes on to the
        // caller unchanged.
        if (e.gdsCode() != 335544466) throw;
        ui::ShowError(_(QStringLiteral("Partner on laos kasutusel, ei saa kustutada!"))
            + QStringLiteral("\r\n\r\n") + _(QStringLiteral("Veateade:")) + QLatin1Char(' ') + e.message());
        return;
    } catch (...) {
        try {
            t.RollbackRetaining();
        } catch (...) {
        }
        throw;
    }
    // Reached only after the commit; the refused and failed ways out above leave the list as it
    // stands.
    RunQuery(false);
}

void TfmPartnListFin::btSeotudPartneridClick()
{
    registers::PartnerMasterData().Partners->ShowPersonRelatedPartners(dsPartnFin, nullptr, nullptr);
}
