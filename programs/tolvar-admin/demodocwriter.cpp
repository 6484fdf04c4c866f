#include "programs/tolvar-admin/demodocwriter.h"

#include "programs/tolvar-admin/admin.h"
#include "programs/tolvar-admin/demorows.h"

#include "programs/tolvar-admin/democompany.h"

#include "common/dbcore/maindata.h"
#include "common/docdesc/postingdesc.h"
#include "common/docdesc/screenform.h"
#include "common/finders/otsija.h"
#include "common/journal/kanneprogram.h"
#include "common/masterdata/ladumaindata.h"
#include "common/printdata/descprovider.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ui/scripteduiservice.h"
#include "warehouse/documents/ldokdesktop.h"
#include "warehouse/mainwin/docrouter.h"
#include "warehouse/subledger/laoreskontra.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cmath>
#include <map>
#include <memory>
#include <optional>

namespace admin
{

namespace
{
// Apart from the names of the other demo sources, which share one unit.
namespace docwriter
{

// The switches the window takes from the kind's screen form.
struct KindSwitches {
    bool movesStock = false;
    bool wantsReceipt = false;
    bool wantsPayment = false;
    bool rounds = true;
    bool taxesRows = false; // the rows' VAT rate follows from the article
    QString documentName;
    int resOpt = 0;
    QByteArray posting;
    QString partnerAccount; // the posting's account on the partner's sub-account
};

KindSwitches kindSwitches(db::Transaction &t, const DemoDocument &d)
{
    KindSwitches k;
    db::SqlStatement s(&t);
    s.setSQL(QStringLiteral(
        "SELECT T.RES_OPT, E.VORM_SISU, K.KONT_SISU FROM TEH_LIIK T LEFT JOIN EKRAANIVORMID E ON E.VORM_ID = "
        "T.EKR_VORMI_ID LEFT JOIN KONTEERINGUD K ON K.KONT_ID = T.KONT_ID WHERE T.TEH_LIIK_KOOD = :KIND"));
    s.ParamByName(QStringLiteral("KIND")).setAsString(d.kind);
    s.ExecQuery();
    if (s.Eof()) throw AdminError(QStringLiteral("The demo has no document kind %1").arg(d.kind));
    k.resOpt = s.IsNull(0) ? 0 : s.AsInteger(0);
    const QByteArray form = s.IsNull(1) ? QByteArray() : s.AsBytes(1);
    k.posting = s.IsNull(2) ? QByteArray() : s.AsBytes(2);
    s.Close();
    if (!k.posting.isEmpty()) {
        ContDesc desc;
        desc.LoadFromBytes(k.posting);
        for (const ContVarGroup *group : desc.Groups)
            for (const TRowDesc *row : group->Rows)
                if (k.partnerAccount.isEmpty()
                    && row->Allkonto.trimmed() == QLatin1String("<#PART_ID.PART_AK#>"))
                    k.partnerAccount = row->Konto.trimmed();
    }
    if (form.isEmpty()) {
        if (!d.movesStock)
            throw AdminError(
                QStringLiteral("The demo's kind %1 has no form to say what it does").arg(d.kind));
        k.movesStock = *d.movesStock;
        k.wantsReceipt = d.wantsReceipt;
        k.wantsPayment = d.wantsPayment;
        return k;
    }
    LDokForm f;
    QBuffer in;
    in.setData(form);
    in.open(QIODevice::ReadOnly);
    f.LoadFromStream(in);
    k.movesStock = d.movesStock.value_or(f.MuudabLadu);
    k.wantsReceipt = f.TahabLaekumist;
    k.wantsPayment = f.TahabTasumist;
    k.rounds = f.Ymarda;
    if (const TFormControlDesc *c = f.FindControl(QStringLiteral("DOK_TEG_NIMI")))
        k.documentName = c->CalcFormula;
    if (TGridDesc *rows = f.FindGrid(QStringLiteral("L_DOK_READ")))
        if (const TGridColDesc *rate = rows->FindColumn(QStringLiteral("KM_ID")))
            k.taxesRows = !rate->CalcFormula.trimmed().isEmpty();
    return k;
}

// The partner's sub-account of the account's group; a partner without one
// is given the group's next, as the posting gives it.
QVariant partnerSubAccount(db::Transaction &t, const QString &account, const QVariant &partner)
{
    if (partner.isNull() || account.isEmpty()) return QVariant(QMetaType(QMetaType::Int));
    const QVariant found = demoValue(t,
        QStringLiteral("SELECT FIRST 1 V.ALLKONTO_NR FROM PART_AK_VAST V JOIN KONTOPLAAN K ON K.AKG_ID = "
                       "V.AKG_ID WHERE K.KONTO_NR = :P0 AND V.PART_ID = :P1"),
        { account, partner });
    if (!found.isNull()) return found;
    const int number
        = demoValue(t, QStringLiteral("SELECT ALLKONTO_NR FROM GET_NEXT_AK(:P0)"), { account }).toInt();
    const QString name = demoValue(
        t, QStringLiteral("SELECT COALESCE(FULL_NAME, NIMI) FROM PARTNER WHERE PART_ID = :P0"), { partner })
                             .toString()
                             .trimmed();
    if (number <= 0
        || demoValue(t, QStringLiteral("SELECT TULEMUS FROM LISA_ALLKONTO(:P0, :P1, :P2)"),
               { account, number, name.left(100) })
                .toInt()
            != 0)
        throw AdminError(QStringLiteral("The demo could not give %1 a sub-account of %2").arg(name, account));
    execDemo(t,
        QStringLiteral("INSERT INTO PART_AK_VAST (AKG_ID, ALLKONTO_NR, PART_ID) SELECT AKG_ID, :P1, :P2 FROM "
                       "KONTOPLAAN WHERE KONTO_NR = :P0"),
        { account, number, partner });
    return number;
}

// A payment the journal holds on a document's reference.
struct Settlement {
    QDate day;
    double amount;
    QString number;
};

// The receipts or payments the journal holds on the references the
// document's entry names, oldest first.
QList<Settlement> settlementsOf(db::Transaction &t, int entry)
{
    QList<Settlement> settlements;
    db::SqlStatement s(&t);
    s.setSQL(QStringLiteral(
        "SELECT H.KANDE_KUUP, IIF(O.D_SUM > 0, R.K_SUM, R.D_SUM), COALESCE(H.DOK_TEG_NR, H.KANDE_NR) FROM "
        "KANDE_READ O JOIN KANDE_READ R ON R.ARVE_ID = O.ARVE_ID AND R.KONTO_NR = O.KONTO_NR AND R.HEAD_ID "
        "<> "
        "O.HEAD_ID JOIN KANDE_HEAD H ON H.HEAD_ID = R.HEAD_ID WHERE O.HEAD_ID = :ENTRY AND O.ARVE_ID IS NOT "
        "NULL AND H.STATE = 0 AND IIF(O.D_SUM > 0, R.K_SUM, R.D_SUM) > 0 ORDER BY H.KANDE_KUUP, R.REA_ID"));
    s.ParamByName(QStringLiteral("ENTRY")).setAsInteger(entry);
    for (s.ExecQuery(); !s.Eof(); s.Next())
        settlements.append({ s.AsDate(0), s.AsFloat(1), s.AsString(2).trimmed() });
    s.Close();
    return settlements;
}

} // namespace docwriter
} // namespace

namespace
{
namespace docmodule
{

// The warehouse program's modules on the company being built, signed in as
// its administrator, on the company's file under its finished name.
struct Session {
    QString companyPath;
    std::optional<DemoCompanyLink> link;
    std::unique_ptr<TdmTolvarMainData> dm;
    std::unique_ptr<TdmLaduMainData> md;
    std::unique_ptr<TdmOtsija> finder;
    TdmTolvarMainData *mainBefore = nullptr;
    kanne::TProgramKind kindBefore = kanne::ProgramKind();
    bool subledgerBefore = TdmKanne::HasResModuleMaker();

    ~Session()
    {
        if (!subledgerBefore) TdmKanne::InstallResModuleMaker(nullptr);
        kanne::SetProgramKind(kindBefore);
        finder.reset();
        md.reset();
        if (dmTolvarMainData == dm.get()) dmTolvarMainData = mainBefore;
        dm.reset();
    }
};

std::unique_ptr<Session> g_session;
int g_sessionUsers = 0;

QString commonOf(const QString &companyPath)
{
    return QFileInfo(companyPath).dir().filePath(commonFileName());
}

// The file name the common database knows the company by: its own name
// without the temporary ending.
QString finishedName(const QString &companyPath)
{
    QString name = QFileInfo(companyPath).fileName();
    if (name.endsWith(QLatin1String(".part"))) name.chop(5);
    return name;
}

QString companyCodeOf(const QString &common, const QString &fileName)
{
    db::Database database;
    setupConnection(database, common, Login());
    database.Connect();
    db::Transaction t(&database);
    db::TransactionScope scope(t);
    const QVariant code = demoValue(t,
        QStringLiteral("SELECT FIRST 1 FIR_KOOD FROM FIRMAD WHERE UPPER(TRIM(FILE_NAME)) = UPPER(:P0)"),
        { fileName });
    scope.commit();
    database.Disconnect();
    if (code.isNull())
        throw AdminError(QStringLiteral("The common database has no company in %1").arg(fileName));
    return code.toString().trimmed();
}

Session &session(db::Transaction &t)
{
    const QString path = t.DefaultDatabase()->DatabaseName;
    if (g_session && g_session->companyPath == path) return *g_session;
    g_session.reset();
    auto s = std::make_unique<Session>();
    s->companyPath = path;
    const QString name = finishedName(path);
    const QString target = QFileInfo(path).absoluteFilePath();
    s->link.emplace(path, name);
    const QString common = commonOf(target);
    const QString code = companyCodeOf(common, name);
    // The documents are the warehouse program's, and so are their rules.
    kanne::SetProgramKind(kanne::TProgramKind::Warehouse);
    // A document's debt is written by the warehouse's subledger module.
    if (!s->subledgerBefore) InstallWarehouseSubledger();
    s->dm = std::make_unique<TdmTolvarMainData>();
    s->mainBefore = dmTolvarMainData;
    openDemoCompany(*s->dm, common, s->link->folder(), code, QStringLiteral("warehouse documents"));
    dmTolvarMainData = s->dm.get();
    s->md = std::make_unique<TdmLaduMainData>(*s->dm);
    s->finder = std::make_unique<TdmOtsija>(*s->dm);
    g_session = std::move(s);
    return *g_session;
}

db::Field &field(db::DataSet &ds, const QString &name)
{
    db::Field *f = ds.FindField(name);
    if (!f) throw AdminError(QStringLiteral("The demo's document has no field %1").arg(name));
    return *f;
}

void setValue(db::Field &f, const QVariant &value)
{
    if (value.isNull())
        f.Clear();
    else
        f.setValue(value);
}

// A value typed into a field of the head or of the current row: the
// dataset's rules may have saved it after the field before.
void put(db::DataSet &ds, const QString &name, const QVariant &value)
{
    if (!ds.Editing()) ds.Edit();
    setValue(field(ds, name), value);
}

int rateId(db::Transaction &t, const QString &code)
{
    const QVariant id = demoValue(
        t, QStringLiteral("SELECT FIRST 1 KM_ID FROM KM_MAARAD WHERE KOOD = :P0 ORDER BY KM_ID"), { code });
    if (id.isNull()) throw AdminError(QStringLiteral("The demo has no VAT rate %1").arg(code));
    return id.toInt();
}

// What the document's posting could not do, in the words the module left.
QString postingProblem(TdmLDokDesktop &m, int head)
{
    db::SqlStatement q(&m.trKanne);
    q.setSQL(QStringLiteral("SELECT FIRST 1 ERR_DESC FROM KONTER_PROB WHERE DOK_ID = :ID ORDER BY 1"));
    q.ParamByName(QStringLiteral("ID")).setAsInteger(head);
    q.ExecQuery();
    const QString text = q.Eof() ? QString() : q.AsString(0).trimmed();
    q.Close();
    return text;
}

int make(db::Transaction &t, Session &s, const DemoDocument &d);

// The boxes a user confirms and goes on: the sale of more than the
// warehouse holds, which the cost checks' examples make on purpose.
bool confirmedWarning(const ui::ScriptedUiService::Shown &box)
{
    return box.text.startsWith(QStringLiteral("Müügikogus suurem laojäägist"));
}

int write(db::Transaction &t, const DemoDocument &d)
{
    Session &s = session(t);
    // The partner's card has a sub-account under the account the kind's
    // entry names it on, as its entry needs.
    // A kind paid at once names none; the module still reads the partner's
    // balances by his sub-account, which a buyer has among the receivables
    // and a supplier among the payables.
    if (d.partner > 0) {
        const docwriter::KindSwitches k = docwriter::kindSwitches(t, d);
        const bool hasOne = !demoValue(t,
            QStringLiteral("SELECT FIRST 1 ALLKONTO_NR FROM PART_AK_VAST WHERE PART_ID = :P0"), { d.partner })
                                 .isNull();
        if (!k.partnerAccount.isEmpty())
            docwriter::partnerSubAccount(t, k.partnerAccount, d.partner);
        else if (!hasOne)
            docwriter::partnerSubAccount(
                t, d.from > 0 ? QStringLiteral("1200") : QStringLiteral("2010"), d.partner);
        t.CommitRetaining();
    }
    ui::ScriptedScope boxes;
    const int head = make(t, s, d);
    for (const ui::ScriptedUiService::Shown &box : boxes->messages())
        if (!confirmedWarning(box))
            throw AdminError(QStringLiteral("The demo's document %1 of kind %2 showed \"%3\"")
                                 .arg(d.number, d.kind, box.text));
    return head;
}

int make(db::Transaction &t, Session &s, const DemoDocument &d)
{
    // The kinds, forms and postings the demo stored since the last document.
    warehouse::LoadDocDescSets(*s.md, false, StoredDescProvider(*s.dm));
    QList<int> rates;
    for (const DemoDocRow &r : d.rows)
        rates << (r.vatCode.isEmpty() ? 0 : rateId(t, r.vatCode));

    TdmLDokDesktop m(*s.dm, *s.md);
    const int head = m.CreateLDok(d.kind);
    db::Query &h = m.quLDokHead;
    // The head's formulas follow its fields' changes together, when next
    // read or at its post; the rows' totals follow the rows at the end.
    std::optional<warehouse::TProgramFill> fill(std::in_place, m);
    if (d.documentNumber > 0) put(h, QStringLiteral("DOK_NR"), d.documentNumber);
    put(h, QStringLiteral("DOK_KUUP"), d.date);
    if (d.partner > 0) put(h, QStringLiteral("PART_ID"), d.partner);
    if (d.from > 0) put(h, QStringLiteral("LAHTE_LADU"), d.from);
    if (d.to > 0) put(h, QStringLiteral("SIHT_LADU"), d.to);
    if (!d.number.isEmpty()) put(h, QStringLiteral("DOK_TEG_NR"), d.number);
    if (!d.name.isEmpty()) put(h, QStringLiteral("DOK_TEG_NIMI"), d.name);
    if (!d.text.isEmpty()) put(h, QStringLiteral("SELGITUS"), d.text);
    if (d.due.isValid()) put(h, QStringLiteral("MAKSETAHTAEG"), d.due);
    for (auto it = d.extra.cbegin(); it != d.extra.cend(); ++it)
        put(h, it.key(), it.value());
    // The reference number the buyer pays by, or the supplier's from his
    // invoice, typed when the kind gave none: ours begin with 5, the
    // suppliers' with 6, the document's id keeps each one apart.
    if (d.partner > 0 && (m.TahabLaekumist || m.TahabTasumist)) {
        // Read as the head's formulas leave the fields set above.
        m.WorkOutHead();
        // Two weeks to pay where the kind and the partner give no term.
        if (field(h, QStringLiteral("MAKSETAHTAEG")).IsNull())
            put(h, QStringLiteral("MAKSETAHTAEG"), d.date.addDays(14));
        const QString column
            = m.TahabLaekumist ? QStringLiteral("VIITENUMBER") : QStringLiteral("OSTU_VIIDE");
        if (field(h, column).AsString().trimmed().isEmpty())
            put(h, column,
                with731(
                    QStringLiteral("%1%2").arg(m.TahabLaekumist ? 5 : 6).arg(head, 7, 10, QLatin1Char('0'))));
    }
    if (h.Editing()) h.Post();

    const TGridColDesc *priceColumn = m.GetPriceInputField(true);
    const QString price = priceColumn ? priceColumn->FieldName : QStringLiteral("HIND_VAL");
    // The rows filled by program under the same filling: the head waits for
    // each row's post, and the filling ends before the confirmation reads
    // the head.
    for (int i = 0; i < d.rows.size(); ++i) {
        const DemoDocRow &r = d.rows[i];
        db::Query &rows = m.quLDokRead;
        rows.Append();
        put(rows, QStringLiteral("ART_ID"), r.article);
        put(rows, QStringLiteral("KOGUS"), r.quantity);
        if (rows.Editing()) rows.Post();
        // Then, into the saved row, what the user types over what the form
        // gave: the further columns first, as a changed cost centre or
        // order row gives the row its price again, then the price and the
        // discount.
        for (auto it = r.extra.cbegin(); it != r.extra.cend(); ++it)
            put(rows, it.key(), it.value());
        if (rows.Editing()) rows.Post();
        put(rows, price, r.price);
        if (r.discount != 0) put(rows, QStringLiteral("SOODUSTUS"), r.discount);
        if (rows.Editing()) rows.Post();
        if (r.cost) {
            // As a user corrects the cost the stock gave: an outgoing row's
            // whole cost, an incoming one's of a unit.
            put(rows, d.from > 0 ? QStringLiteral("SOETUS_VALJA") : QStringLiteral("SOETUS_SISSE"), *r.cost);
            rows.Post();
        }
        // The rate last: saving a changed row gives its formula columns
        // again, the rate's among them.
        if (rates[i] > 0 || d.untaxed) {
            put(rows, QStringLiteral("KM_ID"), rates[i] > 0 ? QVariant(rates[i]) : QVariant());
            rows.Post();
        }
    }
    fill.reset();

    if (const int result = m.PostLDok(); result != 0)
        throw AdminError(QStringLiteral("The demo's document %1 of kind %2 was not confirmed: %3 %4")
                             .arg(d.number, d.kind, m.GetResultText(result), postingProblem(m, head)));
    const int valid = m.OpenHeadId;
    m.CloseLDok();
    return valid;
}

// The valid document corrected as a user corrects it: "Muuda", the rows'
// quantities and prices typed over, confirmed again.
int correct(db::Transaction &t, Session &s, const QString &kind, int head, const QList<DemoDocRow> &rows)
{
    warehouse::LoadDocDescSets(*s.md, false, StoredDescProvider(*s.dm));
    TdmLDokDesktop m(*s.dm, *s.md);
    m.SetTehLiik(kind);
    if (m.OpenLDok(head) != 0)
        throw AdminError(
            QStringLiteral("The demo cannot open its document %1: %2").arg(head).arg(m.LastError));
    const int edited = m.EditLDok(false);
    if (edited <= 0)
        throw AdminError(QStringLiteral("The demo's document %1 was not opened for a correction (%2)")
                             .arg(head)
                             .arg(edited));
    const TGridColDesc *priceColumn = m.GetPriceInputField(true);
    const QString price = priceColumn ? priceColumn->FieldName : QStringLiteral("HIND_VAL");
    db::Query &read = m.quLDokRead;
    {
        warehouse::TProgramFill fill(m);
        read.First();
        for (const DemoDocRow &r : rows) {
            if (read.Eof())
                throw AdminError(QStringLiteral("The demo's document %1 has fewer rows").arg(head));
            put(read, QStringLiteral("KOGUS"), r.quantity);
            read.Post();
            put(read, price, r.price);
            read.Post();
            read.Next();
        }
    }
    if (const int result = m.PostLDok(); result != 0)
        throw AdminError(QStringLiteral("The demo's corrected document %1 was not confirmed: %2 %3")
                             .arg(head)
                             .arg(m.GetResultText(result), postingProblem(m, edited)));
    const int valid = m.OpenHeadId;
    m.CloseLDok();
    t.CommitRetaining();
    return valid;
}

// A document the books hold the payments of is settled as a bookkeeper
// does in the subledger: each payment typed in as a receipt (or our
// payment) of the partner and allocated to the document's debt.
void settle(db::Transaction &t, Session &s, int head)
{
    db::SqlStatement q(&t);
    q.setSQL(QStringLiteral("SELECT H.KANDE_HEAD_ID, H.RES_V_ID, V.RES_OPT, V.PART_ID FROM L_DOK_HEAD H JOIN "
                            "RES_VOLAD V ON V.RES_V_ID = H.RES_V_ID WHERE H.L_DOK_HEAD_ID = :ID"));
    q.ParamByName(QStringLiteral("ID")).setAsInteger(head);
    q.ExecQuery();
    const bool found = !q.Eof() && !q.IsNull(0);
    const int entry = found ? q.AsInteger(0) : 0, debt = found ? q.AsInteger(1) : 0,
              resOpt = found ? q.AsInteger(2) : 0, partner = found ? q.AsInteger(3) : 0;
    q.Close();
    if (!found) return;
    const QList<docwriter::Settlement> settlements = docwriter::settlementsOf(t, entry);
    if (settlements.isEmpty()) return;
    TdmReskontraKanne subledger(QCoreApplication::instance(), *s.dm);
    subledger.SetMode(resOpt == 2 ? 2 : 1);
    subledger.SetPartner(partner);
    for (const docwriter::Settlement &p : settlements) {
        TdmReskontraKanne::TFilters filters;
        filters.partId = partner;
        subledger.Open(TdmReskontraKanne::PartReceipts, filters);
        db::Query &receipts = subledger.quResLaekumised;
        receipts.Append();
        put(receipts, QStringLiteral("DOK_KUUP"), p.day);
        put(receipts, QStringLiteral("DOK_SUMMA"), p.amount);
        put(receipts, QStringLiteral("VAL_KOOD"), QStringLiteral("EUR"));
        put(receipts, QStringLiteral("DOK_TEG_NR"), p.number);
        put(receipts, QStringLiteral("DOK_TEG_NIMI"),
            resOpt == 2 ? QStringLiteral("Laekumine") : QStringLiteral("Tasumine"));
        const int receipt = field(receipts, QStringLiteral("RES_LAEK_ID")).AsInteger();
        subledger.PostReceipt();
        filters.debtId = debt;
        filters.receiptId = receipt;
        subledger.Open(TdmReskontraKanne::PartDebts | TdmReskontraKanne::PartReceipts, filters);
        subledger.CreateAllocation(QString(), false, p.amount, p.amount, 1, 1);
    }
}

// Whether the document is one a user can make in the module.
bool moduleMakes(db::Transaction &t, const DemoDocument &d)
{
    // The kind's form says whether it moves stock; a document that says
    // otherwise is not one of the kind.
    if (d.movesStock) {
        DemoDocument asTheFormSays = d;
        asTheFormSays.movesStock.reset();
        try {
            if (docwriter::kindSwitches(t, asTheFormSays).movesStock != *d.movesStock) return false;
        } catch (const AdminError &) {
            return false;
        }
    }
    // A cost of goods going out that the stock does not give is one no user
    // types: the module would store the stock's.
    if (d.from > 0)
        for (const DemoDocRow &r : d.rows)
            if (r.cost) {
                const QVariant stock = demoValue(t,
                    QStringLiteral("SELECT KOKKU_SUMMA FROM ART_SOETUS_SUMMA_INT(:P0, :P1, :P2, :P3, NULL, "
                                   "NULL, NULL, 'EUR')"),
                    { r.article, d.from, d.date, r.quantity });
                if (stock.isNull() || stock.toDouble() < 0 || std::abs(stock.toDouble() - *r.cost) > 0.00005)
                    return false;
            }
    return true;
}

// The module works on a connection of its own: it sees what the demo wrote
// so far once that is committed, and the demo goes on reading committed, so
// that it sees what the module made and may change it.
void shareWithTheModule(db::Transaction &t)
{
    if (t.Params != db::ReadCommittedWait()) {
        t.Commit();
        t.Params = db::ReadCommittedWait();
        t.StartTransaction();
    } else {
        t.CommitRetaining();
    }
}

} // namespace docmodule
} // namespace

DemoDocumentSession::DemoDocumentSession()
{
    ++docmodule::g_sessionUsers;
}

DemoDocumentSession::~DemoDocumentSession()
{
    if (--docmodule::g_sessionUsers == 0) docmodule::g_session.reset();
}

int writeDemoDocument(db::Transaction &t, const DemoDocument &d)
{
    if (!docmodule::moduleMakes(t, d))
        throw AdminError(
            QStringLiteral("The demo's document %1 of kind %2 is not one a user can make: its "
                           "kind's form moves stock otherwise or a row's cost is not the stock's")
                .arg(d.number, d.kind));
    docmodule::shareWithTheModule(t);
    const int head = docmodule::write(t, d);
    if (d.paidInBooks) {
        docmodule::settle(t, docmodule::session(t), head);
        t.CommitRetaining();
    }
    return head;
}

int correctDemoDocument(db::Transaction &t, const QString &kind, int head, const QList<DemoDocRow> &rows)
{
    t.CommitRetaining();
    ui::ScriptedScope boxes;
    const int valid = docmodule::correct(t, docmodule::session(t), kind, head, rows);
    for (const ui::ScriptedUiService::Shown &box : boxes->messages())
        if (!docmodule::confirmedWarning(box))
            throw AdminError(
                QStringLiteral("The demo's correction of %1 showed \"%2\"").arg(head).arg(box.text));
    return valid;
}

void postDemoKindAs(db::Transaction &t, const QString &kind, const QString &model)
{
    const QVariant own
        = demoValue(t, QStringLiteral("SELECT KONT_ID FROM TEH_LIIK WHERE TEH_LIIK_KOOD = :P0"), { kind });
    if (!own.isNull()) return;
    ContDesc posting;
    posting.LoadFromBytes(demoValue(t,
        QStringLiteral(
            "SELECT K.KONT_SISU FROM KONTEERINGUD K JOIN TEH_LIIK T ON T.KONT_ID = K.KONT_ID WHERE "
            "T.TEH_LIIK_KOOD = :P0"),
        { model })
                              .toByteArray());
    if (posting.Groups.Count() == 0)
        throw AdminError(QStringLiteral("The demo's kind %1 has no posting for %2 to copy").arg(model, kind));
    const QVariant name = demoValue(
        t, QStringLiteral("SELECT TEH_LIIK_NIMI FROM TEH_LIIK WHERE TEH_LIIK_KOOD = :P0"), { kind });
    posting.Name = name.toString();
    posting.TehLiikKood = kind;
    posting.DokTyypKood = demoValue(
        t, QStringLiteral("SELECT DOK_TYYP_KOOD FROM TEH_LIIK WHERE TEH_LIIK_KOOD = :P0"), { kind })
                              .toString()
                              .trimmed();
    const int id = int(db::GenId(t, QStringLiteral("KONT_ID_GEN")));
    execDemo(t,
        QStringLiteral("INSERT INTO KONTEERINGUD (KONT_ID, KONTO_NIMI, KONT_SISU) VALUES (:P0, :P1, :P2)"),
        { id, posting.Name, posting.SaveToBytes() });
    execDemo(t,
        QStringLiteral(
            "UPDATE TEH_LIIK SET KONT_ID = :P1, KONT_OMA = 2, KONTEERI_KOHE = 1 WHERE TEH_LIIK_KOOD = :P0"),
        { kind, id });
}

} // namespace admin
