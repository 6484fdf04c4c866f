// The warehouse document's commercial checks and the order of its rows: the
// row's sales price from the price lists, the contract's upper limit, the
// customer's credit limit, renumbering and sorting the rows, the display
// name and the extra costs not yet passed on.

#include "common/dbcore/inifiles.h"
#include "common/dbcore/maindata.h"
#include "common/docdesc/screenform.h"
#include "common/docdesc/vardata.h"
#include "common/masterdata/ladumaindata.h"
#include "common/masterdata/terms.h"
#include "common/shell/conversions.h"
#include "common/shell/inifiles.h"
#include "platform/db/columns.h"
#include "platform/db/field.h"
#include "platform/db/transaction.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/scopeguard.h"
#include "platform/ui/uiservice.h"
#include "warehouse/documents/ldokdesktop.h"

#include <QRegularExpression>

#include <cmath>
#include <utility>

namespace warehouse
{

namespace
{

// The amount by which a confirmed document may pass the credit limit: the
// rounding of the amounts to cents.
constexpr double CreditTolerance = 0.005;

// SetReadOrder falls back to this column while no sort column has been chosen. The string is built
// once, and callers get a reference to it.
const QString &DefaultOrderColumn()
{
    static const QString name = QStringLiteral("REA_NR");
    return name;
}

// The preference of the preferences window, kept in the company's settings.
bool ListPriceOnArticle(TdmTolvarMainData &main)
{
    // Without a settings file the preference counts as off. Only the exact text "true" switches it
    // on, so a missing key or any other spelling leaves it off as well.
    const QString file = main.GetCompanyIniFileName();
    if (file.isEmpty()) return false;
    TUTF8IniFile ini(file);
    return ini.ReadString(IniSectionPreferences, QStringLiteral("cbLDokRidaArtMuutOtsiHind"), QString())
        == QLatin1String("true");
}

} // namespace

// Sets up the query that UnforwardedExtraCosts fills with parameters and opens, so this has to run
// before it. The result has one row per document that took a share, already converted and rounded
// to 4 places.
void TdmLDokDesktop::InitRowPrices()
{
    // Every version of this document counts as the source of the shares; a
    // receiving document that moves goods in while this one only moves them
    // out takes its share with the opposite sign.
    quEdasikantudLisaKulu.setSQL(QStringLiteral(
        "SELECT O.DOK_TYYP_KOOD, O.DOK_NR, ROUND(SUM(ESITUS_SUMD(CAST(:KUUP AS DATE), O.PVAL_KOOD, "
        "CAST(:PVAL_KOOD AS VARCHAR(10)), K.LISA_SOETUSE_LISAKULUD) "
        "* IIF(O.SIHT_LADU IS NOT NULL AND CAST(:AINULT_VALJA AS INTEGER) = 1, -1, 1)), 4) AS EDASI "
        "FROM L_LISA_KULUD K JOIN L_DOK_HEAD O ON O.L_DOK_HEAD_ID = K.OMANIK_ID "
        "JOIN L_DOK_HEAD C ON C.L_DOK_HEAD_ID = K.KULUDOK_ID "
        "WHERE C.DOK_TYYP_KOOD = :DOK_TYYP_KOOD AND C.DOK_NR = :DOK_NR AND O.STATE NOT IN (1, 2, 4) "
        "GROUP BY O.DOK_TYYP_KOOD, O.DOK_NR"));
    quEdasikantudLisaKulu.ReadOnly = true;
}

// --- the row's sales price

bool TdmLDokDesktop::UsesListPrice(const QString &field)
{
    // The list price is offered only while the document is in one of these two states, on a row
    // that has an article, and for the kind MYA. Any other case leaves the row's price as it was
    // entered.
    const int state = GetLDokState();
    if (state != ksUus && state != ksRedigeerimisel) return false;
    if (!quLDokRead.Active() || quLDokRead.FieldByName(QStringLiteral("ART_ID"))->IsNull()) return false;
    if (HeadText("DOK_TYYP_KOOD") != QLatin1String("MYA")) return false;
    // A change of the article brings in the price only if the preference is on. A change of any
    // other field counts only when that field is the price input column itself.
    const bool article = field == QLatin1String("ART_ID");
    const TGridColDesc *price = GetPriceInputField(article);
    if (!price) return false;
    if (!article) return field == price->FieldName;
    return ListPriceOnArticle(Main);
}

// Returns true when a list price was found and applied to the current row, which is left unposted
// for the caller. On false the row keeps its values; showMessages decides whether the user is told
// that the price or the VAT rate is missing.
bool TdmLDokDesktop::CalcSalesPrice(const QString &field, bool showMessages)
{
    if (!UsesListPrice(field)) return false;
    QString target = field;
    // The pointer needs no test here: for ART_ID, UsesListPrice has already asked for the same
    // column and returned false if there was none.
    if (field == QLatin1String("ART_ID")) target = GetPriceInputField(true)->FieldName;

    const VarData price
        = EvalFunction(QStringLiteral("$ART_MYYGI_HIND(ART_ID;PART_ID;VAL_KOOD;DOK_KUUP;KOGUS;"
                                      "MAKSE_T_ID;TARNE_T_ID;LEPING_ID;HK_ID)"),
            vtFloat);
    // No result, a null and a price of 0 all mean that no price was found, so a price already in
    // the row is never overwritten with zero.
    const double hind = price.HasValue() && !price.IsNull() ? price.AsDouble() : 0;
    if (hind == 0) {
        if (showMessages) ui::ShowInfo(QStringLiteral("Ei leia artikli müügihinda"));
        return false;
    }

    // An equal value is not written again, so a row whose price already matches does not enter
    // edit mode. A row already being edited or inserted keeps that state.
    const auto store = [this](const char *name, double value) {
        db::Field *f = quLDokRead.FieldByName(QLatin1String(name));
        if (!f->IsNull() && f->AsFloat() == value) return;
        if (quLDokRead.State() == db::DataSetState::Browse) quLDokRead.Edit();
        f->setAsFloat(value);
    };
    if (target == QLatin1String("HIND_VAL")) {
        store("HIND_VAL", hind);
    } else if (target == QLatin1String("HIND_VAL_KM")) {
        const db::Field *km = quLDokRead.FieldByName(QStringLiteral("KM_ID"));
        if (km->IsNull()) {
            if (showMessages) ui::ShowInfo(QStringLiteral("Rea käibemaksumäär väärtustamata"));
            return false;
        }
        // The list price is taken as net and the row's VAT is added. At a rate of 20, a price of
        // 9.99 gives 11.988, stored as 11.99.
        store("HIND_VAL_KM", RoundTo2Dec(hind * (1 + KmMaar(km->AsInteger()) * 0.01)));
    }
    return true;
}

// --- limits

bool TdmLDokDesktop::CheckContractLimit(QString *text, bool withNumber)
{
    // The result is true when the limit is exceeded, the reverse of PartnerDebtBalance, where true
    // lets the document through. The text is written only in that case, and callers that need no
    // text may pass null.
    if (!Main.HasLdrServiceTable || !quLDokHead.Active() || quLDokHead.IsEmpty()) return false;
    if (HeadInt("TAHAB_LAEKUMIST") < 1) return false;
    const auto leping = GetLepingData(HeadInt("LEPING_ID"));
    // A contract limit of 0 means that there is no limit. The comparison below is strict, so a
    // total exactly equal to the limit passes.
    if (!leping || leping->ArveYlempiir == 0) return false;
    const db::Field *total = quLDokHead.FieldByName(QStringLiteral("KOIK_KOKKU_VAL"));
    if (!(total->AsFloat() > leping->ArveYlempiir)) return false;
    if (text) {
        const QString format = QStringLiteral("#,##0.00");
        *text = QStringLiteral("Arve");
        if (withNumber)
            *text += QStringLiteral(" nr ") + db::col::optionalText(quLDokHead, "DOK_NR") + QLatin1Char(' ');
        *text += QStringLiteral("summa ") + db::formatFloat(format, total->AsFloat())
            + QStringLiteral(" ületab lepinguga etteantud ülempiiri ")
            + db::formatFloat(format, leping->ArveYlempiir);
    }
    return true;
}

// The partner's open debts less the unused receipts, both expressed in pValKood and counted up to
// and including kuup. A positive result means the partner owes.
double TdmLDokDesktop::PartnerOpenBalance(int partId, const QString &pValKood, const QDate &kuup, int resOpt)
{
    // A document under edit replaces its earlier version, whose debt the
    // subledger still holds.
    db::SqlStatement q(&trKanne);
    q.setSQL(QStringLiteral(
        "SELECT COALESCE((SELECT SUM(ESITUS_SUM(V.DOK_KUUP, V.VAL_KOOD, CAST(:PVAL1 AS VARCHAR(10)), "
        "V.KATMATA)) "
        "FROM RES_VOLAD V WHERE V.PART_ID = :PART1 AND V.RES_OPT = :OPT1 AND V.DOK_KUUP <= :KUUP1 "
        "AND NOT (COALESCE(V.ALUSDOK_ID, 0) = :EELM1 AND COALESCE(V.ALUSDOK_LIIK, 0) = :KLASS1)), 0) "
        "- COALESCE((SELECT SUM(ESITUS_SUM(L.DOK_KUUP, L.VAL_KOOD, CAST(:PVAL2 AS VARCHAR(10)), L.VABA)) "
        "FROM RES_LAEK L WHERE L.PART_ID = :PART2 AND L.RES_OPT = :OPT2 AND L.DOK_KUUP <= :KUUP2 "
        "AND NOT (COALESCE(L.ALUSDOK_ID, 0) = :EELM2 AND COALESCE(L.ALUSDOK_LIIK, 0) = :KLASS2)), 0) "
        "AS SALDO FROM RDB$DATABASE"));
    // Rows that name no source document are read as 0 by the COALESCE in the statement, so a plain
    // 0 here could leave those out too.
    const int eelm = GetPrevVersionId();
    // Without an earlier version no row is left out: no key is -1.
    const int leftOut = eelm != 0 ? eelm : -1;
    // The two halves of the statement take the same values under names ending in 1 and 2. Only the
    // option differs: receipts are kept two above their debts, so resOpt 2 reads debts under 2 and
    // receipts under 4.
    for (const char *n : { "1", "2" }) {
        const QString s = QLatin1String(n);
        q.ParamByName(QStringLiteral("PVAL") + s).setValue(pValKood);
        q.ParamByName(QStringLiteral("PART") + s).setValue(partId);
        q.ParamByName(QStringLiteral("OPT") + s).setValue(s == QLatin1String("1") ? resOpt : resOpt + 2);
        q.ParamByName(QStringLiteral("KUUP") + s).setValue(kuup);
        q.ParamByName(QStringLiteral("EELM") + s).setValue(leftOut);
        q.ParamByName(QStringLiteral("KLASS") + s).setValue(GetDokKlass());
    }
    q.ExecQuery();
    const double saldo = q.Eof() ? 0 : q.AsFloat(0);
    q.Close();
    return saldo;
}

// True means the document may go on, which includes every case where the check does not apply: no
// subledger, no partner, no credit limit, an exempt payment method or nothing left to pay.
bool TdmLDokDesktop::PartnerDebtBalance()
{
    if (!Main.UsesSubledger) return true;
    if (!quLDokHead.Active() || quLDokHead.IsEmpty()) return true;
    const int partId = HeadInt("PART_ID");
    if (partId <= 0) return true;
    const auto partner = GetPartnerData(partId);
    if (!partner || !partner->Values.hasCreditLimit) return true;
    const double limit = partner->Values.creditLimit;
    const QString pValKood = HeadText("PVAL_KOOD");

    const int makseTId = HeadInt("MAKSE_T_ID");
    if (makseTId > 0) {
        // A negative method means the loaded terms gave no answer, and the table is asked instead.
        // A term not found there becomes 0, which is not exempt, so the limit is still checked.
        int viis = LaduData.Terms ? LaduData.Terms->GetPaymentTermMethod(makseTId) : -1;
        if (viis < 0) {
            db::SqlStatement q(&trKanne);
            q.setSQL(QStringLiteral("SELECT MAKSE_VIIS FROM MAKSE_T WHERE MAKSE_T_ID = :ID"));
            q.ParamByName(QStringLiteral("ID")).setValue(makseTId);
            q.ExecQuery();
            viis = q.Eof() ? 0 : q.AsInteger(0);
            q.Close();
        }
        if (viis == 1 || viis == 2 || viis == 3) return true;
    }

    // GetDokSumma gives what remains to be paid, not the grand total, so money already received on
    // the document does not use up credit.
    double summa = GetDokSumma();
    if (summa == 0) return true;
    // A negative amount turns the option to the other side.
    if (GetResOpt(1) != 2) return true;
    const int resOpt = 2;
    summa = std::fabs(summa);

    const db::Field *kuupField = quLDokHead.FieldByName(QStringLiteral("DOK_KUUP"));
    const QDate kuup = kuupField->IsNull() ? QDate::currentDate() : kuupField->AsDate();
    const QString valKood = GetValKood().trimmed();
    if (!valKood.isEmpty() && valKood != pValKood) {
        const double kurss = GetKursMainData(valKood, pValKood, rtl::toDateTime(kuup));
        if (kurss > 0) summa = RoundMoney(kurss * summa);
    }

    const double saldo = PartnerOpenBalance(partId, pValKood, kuup, resOpt);
    // With a limit of 1000 and an open balance of 800.004, a document of 200.00 passes the limit
    // by 0.004 and is let through; one of 200.01 passes it by 0.014 and is refused.
    return !(summa - (limit - saldo) > CreditTolerance);
}

// --- row order

void TdmLDokDesktop::RenumberRows()
{
    if (!quLDokRead.Active()) return;
    // This comes before AfterPost is detached, so that an edit it posts still runs the handler and
    // reaches the totals.
    quLDokRead.CheckBrowseMode();
    const int current = quLDokRead.RecNo();
    quLDokRead.DisableControls();
    // The totals do not change with the numbers; they are not run per row.
    auto afterPost = std::exchange(quLDokRead.AfterPost, {});
    // The guard also runs when a Post throws; otherwise the rows would stay without their handler
    // and the controls disabled. The controls come back last, after the cursor has returned to its
    // row.
    auto restore = rtl::onScopeExit([&] {
        quLDokRead.AfterPost = std::move(afterPost);
        if (current >= 0 && current < quLDokRead.RecordCount()) quLDokRead.setRecNo(current);
        quLDokRead.EnableControls();
    });
    db::Field *reaNr = quLDokRead.FieldByName(QStringLiteral("REA_NR"));
    int n = 0;
    for (quLDokRead.First(); !quLDokRead.Eof(); quLDokRead.Next()) {
        ++n;
        // Numbers follow the order in which the rows are currently open, and rows already right
        // are not written. With 1, 2, 4, 5 only the last two are posted, as 3 and 4.
        if (!reaNr->IsNull() && reaNr->AsInteger() == n) continue;
        quLDokRead.Edit();
        reaNr->setAsInteger(n);
        quLDokRead.Post();
    }
}

void TdmLDokDesktop::SortRowsBy(const QString &column)
{
    if (!FEditable) return;
    // The name goes into the statement: only a column of the rows is taken.
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]*$"));
    const QString name = column.trimmed().toUpper();
    if (!identifier.match(name).hasMatch()) return;
    // The article's unit is no column of the rows' own table.
    if (name == QLatin1String("YHIK") || (quLDokRead.Active() && !quLDokRead.FindField(name))) return;
    // Choosing the same column again turns the direction round, while a new column starts
    // ascending. Upper case was applied above so that the spelling of the name does not matter
    // here.
    if (name == RowOrderField) {
        RowOrderDir = RowOrderDir == QLatin1String("ASC") ? QStringLiteral("DESC") : QStringLiteral("ASC");
    } else {
        RowOrderField = name;
        RowOrderDir = QStringLiteral("ASC");
    }
    SetReadOrder();
}

void TdmLDokDesktop::SetReadOrder()
{
    if (RowOrderField.isEmpty()) RowOrderField = DefaultOrderColumn();
    // Named with their table, so that a column the article shares is not
    // ambiguous.
    const QString column = QStringLiteral("L_DOK_READ.") + RowOrderField;
    // The row key comes last so that rows with equal values in the chosen column keep a fixed
    // order between openings.
    const QString clause = QStringLiteral("ORDER BY ") + column + QLatin1Char(' ') + RowOrderDir
        + QStringLiteral(" , L_DOK_READ_ID");
    // An open edit has to be settled before Close. A query that was closed stays closed and uses
    // the new order when it is next opened.
    if (quLDokRead.Active()) quLDokRead.CheckBrowseMode();
    const bool wasOpen = quLDokRead.Active();
    quLDokRead.Close();
    // The statement keeps its order clause on a line of its own.
    QString sql = quLDokRead.sqlText();
    // ReplaceOrderBy overwrites whole lines. If the clause shared a line with the end of the WHERE
    // condition, that condition would be lost with it, so a line break is put in first.
    const qsizetype at = sql.lastIndexOf(QLatin1String("ORDER BY"));
    if (at >= 0 && (at == 0 || sql.at(at - 1) != QLatin1Char('\n'))) sql.insert(at, QLatin1Char('\n'));
    QStringList lines = sql.split(QLatin1Char('\n'));
    ReplaceOrderBy(lines, clause);
    quLDokRead.setSQL(lines.join(QLatin1Char('\n')));
    if (wasOpen) quLDokRead.Open();
}

void TdmLDokDesktop::ReplaceOrderBy(QStringList &lines, const QString &clause)
{
    // The search runs from the end so that an ORDER BY in an earlier subquery is left alone. If no
    // line has one, the statement stays unchanged and no order is added.
    for (qsizetype i = lines.size() - 1; i >= 0; --i)
        if (lines[i].contains(QLatin1String("ORDER BY"))) {
            lines[i] = clause;
            return;
        }
}

// --- display name and extra costs

QString TdmLDokDesktop::DocDisplayName(const db::DataSet *head) const
{
    const db::DataSet &h = head ? *head : quLDokHead;
    QString name = db::col::optionalText(h, "DOK_TEG_NIMI").trimmed();
    if (name.isEmpty()) name = db::col::optionalText(h, "DOK_TYYP_KOOD").trimmed();
    const QString nr = db::col::optionalText(h, "DOK_TEG_NR").trimmed();
    if (nr.isEmpty()) return name + QLatin1Char(' ') + db::col::optionalText(h, "DOK_NR");
    // A name that already carries the number does not get it twice: "Arve 123" with number 123
    // stays as it is. The leading space keeps "A12" from counting as carrying 12.
    if (name.contains(QLatin1Char(' ') + nr)) return name;
    return name + QLatin1Char(' ') + nr;
}

// What is left of the document's own extra costs after the shares taken by other documents: 100
// with shares of 30 and 20.5 leaves 49.5.
double TdmLDokDesktop::UnforwardedExtraCosts()
{
    if (!quLDokHead.Active() || quLDokHead.IsEmpty()) return 0;
    const double own = quLDokHead.FieldByName(QStringLiteral("SOETUSE_LISAKULUD"))->AsFloat();
    const db::Field *kuup = quLDokHead.FieldByName(QStringLiteral("DOK_KUUP"));
    // True when goods only leave a warehouse. The query then counts a share of 40 taken by a
    // document with a SIHT_LADU as -40.
    const bool onlyOut = !quLDokHead.FieldByName(QStringLiteral("LAHTE_LADU"))->IsNull()
        && quLDokHead.FieldByName(QStringLiteral("SIHT_LADU"))->IsNull();
    // The query is closed on every way out, including an exception, so no cursor stays open and
    // the next call can set its parameters afresh.
    auto close = rtl::onScopeExit([this] { quEdasikantudLisaKulu.Close(); });
    quEdasikantudLisaKulu.Close();
    quEdasikantudLisaKulu.ParamByName(QStringLiteral("KUUP"))
        .setValue(kuup->IsNull() ? QVariant() : QVariant(kuup->AsDate()));
    quEdasikantudLisaKulu.ParamByName(QStringLiteral("PVAL_KOOD")).setValue(HeadText("PVAL_KOOD"));
    quEdasikantudLisaKulu.ParamByName(QStringLiteral("AINULT_VALJA")).setValue(onlyOut ? 1 : 0);
    quEdasikantudLisaKulu.ParamByName(QStringLiteral("DOK_TYYP_KOOD")).setValue(HeadText("DOK_TYYP_KOOD"));
    quEdasikantudLisaKulu.ParamByName(QStringLiteral("DOK_NR")).setValue(HeadInt("DOK_NR"));
    quEdasikantudLisaKulu.Open();
    // The costs may have gone to several documents; every share counts.
    double passedOn = 0;
    const db::Field *edasi = quEdasikantudLisaKulu.FieldByName(QStringLiteral("EDASI"));
    for (quEdasikantudLisaKulu.First(); !quEdasikantudLisaKulu.Eof(); quEdasikantudLisaKulu.Next())
        passedOn += edasi->AsFloat();
    return own - passedOn;
}

} // namespace warehouse
