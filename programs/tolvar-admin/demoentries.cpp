#include "programs/tolvar-admin/demoentries.h"

#include "programs/tolvar-admin/admin.h"
#include "programs/tolvar-admin/democompany.h"
#include "programs/tolvar-admin/demonotes.h"

#include "common/dbcore/maindata.h"
#include "common/journal/kanne.h"
#include "common/shell/inifiles.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/ui/scripteduiservice.h"

#include <QFileInfo>

namespace admin
{

namespace
{
// Apart from the names of the other demo sources, which share one unit.
namespace entrywriter
{

// The demo's books balance: an entry that does not is refused, not booked
// with its difference as a user may choose to.
class DemoKanne : public TdmKanne
{
public:
    using TdmKanne::TdmKanne;
    int ConfirmUnbalanced() override { return 1; }
};

QString describe(const DemoEntry &e)
{
    return QStringLiteral("%1 of %2").arg(e.text, e.date.toString(Qt::ISODate));
}

// Stops the demo with what the module said, rather than leave its books
// without an entry it should have.
void check(TdmKanne &k, int code, const DemoEntry &e, const QString &step, const ui::ScriptedUiService &boxes)
{
    if (code >= 0 && boxes.texts().isEmpty()) return;
    QString said = k.GetCheckText(code);
    if (said.isEmpty()) said = k.GetResultText(code);
    if (!boxes.texts().isEmpty()) said += QLatin1Char(' ') + boxes.texts().join(QStringLiteral("; "));
    throw AdminError(QStringLiteral("The demo entry %1 was refused at %2 (%3): %4")
                         .arg(describe(e), step)
                         .arg(code)
                         .arg(said));
}

void setText(db::Field *field, const QString &text)
{
    if (text.isEmpty())
        field->Clear();
    else
        field->setAsString(text);
}

void setNumber(db::Field *field, int number)
{
    if (number == 0)
        field->Clear();
    else
        field->setAsInteger(number);
}

// The reference the user picks from the list by its name: the oldest of
// that name, none when there is no such reference.
int referenceId(TdmKanne &k, const QString &name)
{
    if (name.isEmpty()) return 0;
    k.trKanne.ensureStarted();
    db::SqlStatement s(&k.trKanne);
    s.setSQL(QStringLiteral("SELECT FIRST 1 ARVE_ID FROM ARVE WHERE NIMI = :NIMI ORDER BY ARVE_ID"));
    s.ParamByName(QStringLiteral("NIMI")).setAsString(name);
    s.ExecQuery();
    const int id = s.Eof() ? 0 : s.AsInteger(0);
    s.Close();
    return id;
}

void setHead(TdmKanne &k, const DemoEntry &e)
{
    db::Query &head = k.quKandeHead;
    const auto field = [&head](const char *name) { return head.FieldByName(QLatin1String(name)); };
    if (!head.Editing()) head.Edit();
    field("KANDE_KUUP")->setAsDate(e.date);
    field("DOK_KUUP")->setAsDate(e.date);
    field("DOK_NR")->setAsInteger(e.document);
    field("KANDE_SELGITUS")->setAsString(e.text);
    field("PART_NIMI")->setAsString(e.partner);
    setText(field("DOK_TEG_NR"), e.number);
    field("VAL_KOOD")->setAsString(QStringLiteral("EUR"));
    field("PVAL_KOOD")->setAsString(QStringLiteral("EUR"));
    head.Post();
}

void appendRows(TdmKanne &k, const DemoEntry &e, const QList<DemoRow> &rows)
{
    db::Query &q = k.quKandeRead;
    const auto field = [&q](const char *name) { return q.FieldByName(QLatin1String(name)); };
    for (const DemoRow &r : rows) {
        if (r.debit != 0 && r.credit != 0)
            throw AdminError(QStringLiteral("The demo entry %1 has a row on both sides on %2")
                                 .arg(describe(e), r.account));
        q.Append();
        field("KONTO_NR")->setAsString(r.account);
        field("VAL_KOOD")->setAsString(QStringLiteral("EUR"));
        setNumber(field("ALLKONTO_NR"), r.subAccount);
        // After the sub-account, which proposes its partner's country: the
        // row says whose it is.
        setText(field("RIIGI_KOOD"), r.country);
        setNumber(field("ARVE_ID"), referenceId(k, r.reference));
        field("RES_KUUP")->setAsDate(r.due);
        if (r.debit != 0 || r.credit == 0)
            field("D_SUM_VAL")->setAsFloat(r.debit);
        else
            field("K_SUM_VAL")->setAsFloat(r.credit);
        setText(field("REA_SELGITUS"), r.text);
        setText(field("KM_KOOD"), r.vatCode);
        setText(field("PVK_KOOD"), r.assetClass);
        setText(field("TEGEVUSALA_KOOD"), demoActivityOf(r.account));
        setText(field("EMTAK_KOOD"), demoEmtakOf(r.account));
        setText(field("MM_KOOD"), r.salesTax);
        setNumber(field("LEPING_ID"), r.contract);
        setText(field("RVK_ID"), r.cashFlow);
        setText(field("OBJKL_KOOD"), r.costCentre);
        k.PostKandeRida();
    }
}

} // namespace entrywriter
} // namespace

void postDemoEntries(const QString &commonPath, const QString &companyPath, const QString &companyCode,
    const QString &companyFile, const QString &user, const QString &role, const QList<DemoEntry> &entries)
{
    namespace w = entrywriter;
    if (entries.isEmpty()) return;
    ui::ScriptedScope boxes;
    // The company as its accountant opens it in a program.
    const DemoCompanyLink link(companyPath, companyFile);
    TdmTolvarMainData dm;
    openDemoCompany(dm, commonPath, link.folder(), companyCode, QStringLiteral("entries"), user, role);
    {
        w::DemoKanne k(dm);
        for (const DemoEntry &e : entries) {
            w::check(k, k.NewKanne(), e, QStringLiteral("its start"), *boxes);
            w::setHead(k, e);
            w::appendRows(k, e, e.rows);
            w::check(k, k.PostKanne(true), e, QStringLiteral("posting"), *boxes);
            if (e.corrected.isEmpty()) continue;
            w::check(k, k.EditKanneEmpty(), e, QStringLiteral("its correction"), *boxes);
            w::appendRows(k, e, e.corrected);
            w::check(k, k.PostKanne(true), e, QStringLiteral("posting its correction"), *boxes);
        }
        w::check(k, k.CloseKanne(true), entries.last(), QStringLiteral("closing"), *boxes);
    }
    dm.CloseCompany();
}

} // namespace admin
