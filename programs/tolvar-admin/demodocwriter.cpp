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
#include "warehouse/documents/problemdocs.h"
#include "warehouse/mainwin/docrouter.h"
#include "warehouse/subledger/laoreskontra.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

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

double toCents(double euros)
{
    return std::round(euros * 100) / 100;
}

// Amounts kept to four decimals, as the rows' numeric columns hold them.
double toFour(double value)
{
    return std::round(value * 10000) / 10000;
}

QVariant orNull(int id)
{
    return id > 0 ? QVariant(id) : QVariant(QMetaType(QMetaType::Int));
}

QVariant orNull(const QString &text)
{
    return text.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(text);
}

QVariant orNull(const QDate &date)
{
    return date.isValid() ? QVariant(date) : QVariant(QMetaType(QMetaType::QDate));
}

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

struct Rate {
    int id = 0;
    QString code;
    double percent = 0;
};

Rate rateOfCode(db::Transaction &t, const QString &code)
{
    db::SqlStatement s(&t);
    s.setSQL(QStringLiteral("SELECT FIRST 1 KM_ID, KOOD, COALESCE(MAAR, 0) FROM KM_MAARAD WHERE KOOD = :KOOD "
                            "ORDER BY KM_ID"));
    s.ParamByName(QStringLiteral("KOOD")).setAsString(code);
    s.ExecQuery();
    if (s.Eof()) throw AdminError(QStringLiteral("The demo has no VAT rate %1").arg(code));
    const Rate r { s.AsInteger(0), s.AsString(1).trimmed(), s.AsFloat(2) };
    s.Close();
    return r;
}

// The article's rate of the day, as the form's VAT column finds it; none
// when the article has no rate.
std::optional<Rate> articleRate(db::Transaction &t, const QString &article, const QDate &day)
{
    const QVariant code = demoValue(t,
        QStringLiteral("SELECT FIRST 1 KM_KOOD FROM ART_KM_MAARAD WHERE ART_ID = :P0 AND "
                       "(ART_KM_ALATES_KUUP IS NULL OR ART_KM_ALATES_KUUP <= :P1) ORDER BY "
                       "ART_KM_ALATES_KUUP DESC NULLS LAST"),
        { article, day });
    if (code.isNull()) return std::nullopt;
    return rateOfCode(t, code.toString().trimmed());
}

// The cost of the quantity leaving the warehouse on the day, at the average
// of its receipts; none for an article kept without a stock cost.
std::optional<double> stockCost(
    db::Transaction &t, const QString &article, int warehouse, const QDate &day, double quantity)
{
    const QVariant v = demoValue(t,
        QStringLiteral("SELECT KOKKU_SUMMA FROM ART_SOETUS_SUMMA_INT(:P0, :P1, :P2, :P3, NULL, NULL, NULL, "
                       "'EUR')"),
        { article, warehouse, day, quantity });
    const double cost = v.isNull() ? -1 : v.toDouble();
    if (cost == -2) return std::nullopt;
    if (cost < 0)
        throw AdminError(QStringLiteral("The demo cannot cost %1 of %2 out of warehouse %3 on %4 (%5)")
                             .arg(quantity)
                             .arg(article)
                             .arg(warehouse)
                             .arg(day.toString(Qt::ISODate))
                             .arg(cost));
    return toFour(cost);
}

struct RowSums {
    double net = 0; // after the discount
    QMap<int, double> taxable; // by rate id
    QMap<int, double> tax; // by rate id, to four decimals as the VAT rows keep them
    QMap<int, Rate> rates;
    double costOut = 0; // the whole outgoing cost
    double costIn = 0; // the incoming cost, unit cost times quantity
};

void writeRows(db::Transaction &t, int head, const DemoDocument &d, const KindSwitches &k, RowSums &sums)
{
    int number = 0;
    for (const DemoDocRow &r : d.rows) {
        const QString name
            = demoValue(t, QStringLiteral("SELECT NIMI FROM ARTIKKEL WHERE ART_ID = :P0"), { r.article })
                  .toString();
        if (name.isEmpty()) throw AdminError(QStringLiteral("The demo has no article %1").arg(r.article));
        std::optional<Rate> rate;
        if (!r.vatCode.isEmpty())
            rate = rateOfCode(t, r.vatCode);
        else if (k.taxesRows && !d.untaxed)
            rate = articleRate(t, r.article, d.date);
        const double sum = k.rounds ? toCents(r.quantity * r.price) : toFour(r.quantity * r.price);
        const double net = r.discount != 0 ? toCents(sum * (100 - r.discount) / 100) : sum;
        const double withVat = rate ? (100 + rate->percent) / 100 : 1;
        sums.net += net;
        if (rate) {
            sums.rates[rate->id] = *rate;
            sums.taxable[rate->id] += net;
            sums.tax[rate->id] += toFour(net * rate->percent / 100);
        }

        QVariant costOut(QMetaType::fromType<double>()), costIn(QMetaType::fromType<double>());
        if (k.movesStock && d.from > 0) {
            const std::optional<double> cost
                = r.cost ? r.cost : stockCost(t, r.article, d.from, d.date, r.quantity);
            if (cost) {
                costOut = *cost;
                sums.costOut += *cost;
                // What leaves one warehouse for another enters it at its cost.
                if (d.to > 0 && r.quantity != 0) costIn = toFour(*cost / r.quantity);
            }
        } else if (k.movesStock && d.to > 0) {
            const double unit = r.cost ? *r.cost : (r.quantity != 0 ? toFour(net / r.quantity) : 0);
            costIn = unit;
            sums.costIn += unit * r.quantity;
        }

        QStringList columns { QStringLiteral("L_DOK_HEAD_ID"), QStringLiteral("REA_NR"),
            QStringLiteral("ART_ID"), QStringLiteral("LISASTR"), QStringLiteral("KM_ID"),
            QStringLiteral("KOGUS"), QStringLiteral("HIND"), QStringLiteral("HIND_VAL"),
            QStringLiteral("HIND_VAL_KM"), QStringLiteral("KOKKU"), QStringLiteral("KOKKU_VAL"),
            QStringLiteral("KOKKU_VAL_KM"), QStringLiteral("SOODUSTUS"), QStringLiteral("KOKKU_SOOD"),
            QStringLiteral("KOKKU_SOOD_VAL"), QStringLiteral("KOKKU_SOOD_VAL_KM"),
            QStringLiteral("KM_MAKSUST"), QStringLiteral("KM_MAKSUST_VAL"), QStringLiteral("SOETUS_SISSE"),
            QStringLiteral("SOETUS_VALJA") };
        QVariantList values { head, ++number, r.article, name, rate ? QVariant(rate->id) : orNull(0),
            r.quantity, r.price, r.price, toFour(r.price * withVat), sum, sum, toFour(sum * withVat),
            r.discount != 0 ? QVariant(r.discount) : QVariant(QMetaType::fromType<double>()), net, net,
            toFour(net * withVat), rate ? QVariant(net) : QVariant(QMetaType::fromType<double>()),
            rate ? QVariant(net) : QVariant(QMetaType::fromType<double>()), costIn, costOut };
        for (auto it = r.extra.cbegin(); it != r.extra.cend(); ++it) {
            columns << it.key();
            values << it.value();
        }
        QStringList marks;
        for (int i = 0; i < values.size(); ++i)
            marks << QStringLiteral(":P%1").arg(i);
        execDemo(t,
            QStringLiteral("INSERT INTO L_DOK_READ (%1) VALUES (%2)")
                .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
            values);
    }
}

// --- the reference -------------------------------------------------------------------------

// The name the posting gives the document's reference on the partner's
// sub-account: the sub-account and the document's number.
QString referenceName(const QVariant &subAccount, const QString &number)
{
    return (subAccount.isNull() ? QString() : subAccount.toString() + QLatin1Char('-')) + number;
}

// --- the entry the kind's posting description gives -------------------------------------

// What the posting's expressions read: the head's columns, the partner's
// name and the VAT row's values.
struct Values {
    std::map<QString, QVariant> head;
    std::map<QString, QVariant> group;

    QVariant value(const QString &name) const
    {
        const QString n = name.trimmed();
        if (auto it = group.find(n); it != group.end()) return it->second;
        if (auto it = head.find(n); it != head.end()) return it->second;
        throw AdminError(QStringLiteral("The demo's document writer cannot read the posting's %1").arg(n));
    }
    // A variable, or a variable rounded to cents, as the demo's postings
    // name their sums.
    double number(const QString &expression) const
    {
        static const QRegularExpression rounded(QStringLiteral("^ROUNDCENT\\(\\s*([A-Z_.]+)\\s*\\)$"));
        const QString e = expression.trimmed();
        if (e.isEmpty()) return 0;
        if (const auto m = rounded.match(e); m.hasMatch()) return toCents(value(m.captured(1)).toDouble());
        return value(e).toDouble();
    }
    QString expand(const QString &text) const
    {
        static const QRegularExpression tag(QStringLiteral("<#([A-Z_.]+)#>"));
        QString out = text;
        for (auto m = tag.match(out); m.hasMatch(); m = tag.match(out))
            out.replace(m.capturedStart(), m.capturedLength(), value(m.captured(1)).toString().trimmed());
        return out;
    }
};

struct EntryRow {
    QString account;
    QVariant subAccount;
    QVariant reference;
    double debit = 0, credit = 0;
    QString text;
    QString vatCode;
};

std::map<QString, QVariant> headValues(db::Transaction &t, int head)
{
    std::map<QString, QVariant> values;
    db::SqlStatement s(&t);
    s.setSQL(QStringLiteral(
        "SELECT H.*, COALESCE(P.FULL_NAME, P.NIMI) AS PARTNER_NAME, COALESCE(H.MAKSETAHTAEG, H.DOK_KUUP) AS "
        "DUE_DAY FROM L_DOK_HEAD H LEFT JOIN PARTNER P ON P.PART_ID = H.PART_ID WHERE H.L_DOK_HEAD_ID = "
        ":ID"));
    s.ParamByName(QStringLiteral("ID")).setAsInteger(head);
    s.ExecQuery();
    for (int i = 0; i < s.FieldCount(); ++i)
        values[s.FieldName(i).trimmed()] = s.Value(i);
    s.Close();
    values[QStringLiteral("PART_ID.PART_NIMI")] = values[QStringLiteral("PARTNER_NAME")];
    values[QStringLiteral("MAKSE_KUUP")] = values[QStringLiteral("DUE_DAY")];
    return values;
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

void addRows(db::Transaction &t, const ContVarGroup &group, const Values &v, QList<EntryRow> &out)
{
    for (const TRowDesc *row : group.Rows) {
        if (!row->UseCond.trimmed().isEmpty() && v.number(row->UseCond) == 0) continue;
        EntryRow e;
        e.account = row->Konto.trimmed();
        e.debit = toCents(v.number(row->Dsumma));
        e.credit = toCents(v.number(row->Ksumma));
        if (e.debit == 0 && e.credit == 0) continue;
        e.text = v.expand(row->ReaString);
        const QString sub = row->Allkonto.trimmed();
        if (sub == QLatin1String("<#PART_ID.PART_AK#>"))
            e.subAccount = partnerSubAccount(t, e.account, v.value(QStringLiteral("PART_ID")));
        else if (!sub.isEmpty())
            throw AdminError(
                QStringLiteral("The demo's document writer cannot read the sub-account %1").arg(sub));
        if (row->ViiteOtsing == 4) {
            // The document's own reference on the partner's sub-account.
            QString number = v.value(QStringLiteral("DOK_TEG_NR")).toString().trimmed();
            if (number.isEmpty()) number = v.value(QStringLiteral("DOK_NR")).toString();
            const QString name = referenceName(e.subAccount, number);
            e.reference = demoValue(t, QStringLiteral("SELECT ARVE_ID FROM LEIA_LISA_VIIDE(:P0)"), { name });
        }
        const QString rate = row->KMMaar.trimmed();
        if (rate == QLatin1String("$KM_KOOD(KM_ID.ID)"))
            e.vatCode = demoValue(t, QStringLiteral("SELECT KOOD FROM KM_MAARAD WHERE KM_ID = :P0"),
                { v.value(QStringLiteral("KM_ID.ID")) })
                            .toString()
                            .trimmed();
        else if (!rate.isEmpty())
            throw AdminError(
                QStringLiteral("The demo's document writer cannot read the VAT rate %1").arg(rate));
        out << e;
    }
}

// A sales invoice carries our reference number for the buyer to pay by, a
// purchase invoice the supplier's; each is registered as the document's
// reference on the partner's sub-account, which its entry then names.
void giveReference(db::Transaction &t, int head, const KindSwitches &k)
{
    if (!k.wantsReceipt && !k.wantsPayment) return;
    const char *column = k.wantsReceipt ? "VIITENUMBER" : "OSTU_VIIDE";
    db::SqlStatement s(&t);
    s.setSQL(
        QStringLiteral("SELECT H.%1, H.PART_ID, COALESCE(NULLIF(TRIM(H.DOK_TEG_NR), ''), H.DOK_NR), "
                       "(SELECT FIRST 1 V.ALLKONTO_NR FROM PART_AK_VAST V WHERE V.PART_ID = H.PART_ID AND "
                       "V.AKG_ID = 1) FROM L_DOK_HEAD H WHERE H.L_DOK_HEAD_ID = :ID")
            .arg(QLatin1String(column)));
    s.ParamByName(QStringLiteral("ID")).setAsInteger(head);
    s.ExecQuery();
    QString reference = s.IsNull(0) ? QString() : s.AsString(0).trimmed();
    const QVariant partner = s.IsNull(1) ? QVariant() : s.Value(1);
    const QString number = s.AsString(2).trimmed();
    s.Close();
    const QVariant subAccount = partnerSubAccount(t, k.partnerAccount, partner);
    if (subAccount.isNull()) return;
    if (reference.isEmpty()) {
        // Ours begin with 5, the suppliers' with 6; the document's id keeps
        // each one apart.
        const QString digits
            = QStringLiteral("%1%2").arg(k.wantsReceipt ? 5 : 6).arg(head, 7, 10, QLatin1Char('0'));
        reference = with731(digits);
        execDemo(t,
            QStringLiteral("UPDATE L_DOK_HEAD SET %1 = :P1 WHERE L_DOK_HEAD_ID = :P0")
                .arg(QLatin1String(column)),
            { head, reference });
    }
    execDemo(t,
        QStringLiteral(
            "INSERT INTO ARVE (ARVE_ID, NIMI, AKG_ID, ALLKONTO_NR, %1, PART_ID) SELECT NEXT VALUE FOR "
            "ARVE_ID_GEN, :P0, 1, :P1, :P2, :P3 FROM RDB$DATABASE WHERE NOT EXISTS (SELECT 1 FROM ARVE "
            "WHERE NIMI = :P0)")
            .arg(QLatin1String(k.wantsReceipt ? "KLIENDI_VIIDE" : "OSTU_VIIDE")),
        { referenceName(subAccount, number), subAccount, reference, partner });
}

int postEntry(db::Transaction &t, int head, const QByteArray &postingBytes)
{
    ContDesc desc;
    desc.LoadFromBytes(postingBytes);
    Values v;
    v.head = headValues(t, head);

    QList<EntryRow> rows;
    for (const ContVarGroup *group : desc.Groups) {
        if (group->Name == HeaderGroupName) {
            addRows(t, *group, v, rows);
        } else if (group->Name == QLatin1String("KAIBEMAKSU_ASJAD")) {
            db::SqlStatement s(&t);
            s.setSQL(
                QStringLiteral("SELECT KM_ID, ALUNE_SUMMA, MAKSU_SUMMA FROM L_DOK_KM WHERE L_DOK_HEAD_ID = "
                               ":ID ORDER BY L_DOK_KM_ID"));
            s.ParamByName(QStringLiteral("ID")).setAsInteger(head);
            QList<std::map<QString, QVariant>> vatRows;
            for (s.ExecQuery(); !s.Eof(); s.Next())
                vatRows.append({ { QStringLiteral("KM_ID.ID"), s.Value(0) },
                    { QStringLiteral("ALUNE_SUMMA"), s.Value(1) },
                    { QStringLiteral("MAKSU_SUMMA"), s.Value(2) } });
            s.Close();
            for (const auto &vatRow : vatRows) {
                v.group = vatRow;
                addRows(t, *group, v, rows);
            }
            v.group.clear();
        } else if (group->Rows.Count() > 0) {
            throw AdminError(
                QStringLiteral("The demo's document writer cannot post the group %1").arg(group->Name));
        }
    }
    if (rows.isEmpty()) return 0;
    double balance = 0;
    for (const EntryRow &r : rows)
        balance += r.debit - r.credit;
    if (std::abs(balance) > 0.001)
        throw AdminError(QStringLiteral("The demo document %1's entry does not balance (%2)")
                             .arg(v.value(QStringLiteral("DOK_TEG_NR")).toString())
                             .arg(balance));

    const int entry = demoValue(t, QStringLiteral("SELECT HEAD_ID FROM UUS_KANNE(0)")).toInt();
    if (entry <= 0) throw AdminError(QStringLiteral("The demo document's entry was refused"));
    const TransHeaderDesc &h = desc.Header;
    const auto day = [&v](const QString &var) { return var.isEmpty() ? QVariant() : v.value(var); };
    execDemo(t,
        QStringLiteral(
            "UPDATE KANDE_HEAD SET KANDE_KUUP = :P1, DOK_KUUP = :P2, MAKSE_KUUP = :P3, DOK_TYYP = :P4, "
            "TEH_LIIK = :P5, DOK_NR = :P6, DOK_TEG_NR = :P7, KANDE_SELGITUS = :P8, PART_NIMI = :P9, "
            "VAL_KOOD = :P10, PVAL_KOOD = 'EUR' WHERE HEAD_ID = :P0"),
        { entry, day(h.KandeKuupVar), day(h.DokKuupVar), day(h.MakseKuupVar), desc.DokTyypKood,
            desc.TehLiikKood, v.value(QStringLiteral("DOK_NR")), v.value(QStringLiteral("DOK_TEG_NR")),
            v.expand(h.KandeSelgitus), v.value(QStringLiteral("PARTNER_NAME")),
            h.ValVar.isEmpty() ? QVariant(h.DefVal) : v.value(h.ValVar) });
    const QVariant due = v.value(QStringLiteral("DUE_DAY"));
    for (const EntryRow &r : rows)
        execDemo(t,
            QStringLiteral("INSERT INTO KANDE_READ (REA_ID, HEAD_ID, KONTO_NR, ALLKONTO_NR, ARVE_ID, "
                           "RES_KUUP, VAL_KOOD, "
                           "PVAL_KOOD, D_SUM, K_SUM, D_SUM_VAL, K_SUM_VAL, REA_SELGITUS, KM_KOOD, STATE) "
                           "SELECT NEXT VALUE "
                           "FOR REA_ID_GEN, H.HEAD_ID, :P1, :P2, :P3, :P4, H.VAL_KOOD, 'EUR', :P5, :P6, :P5, "
                           ":P6, :P7, :P8, "
                           "H.STATE FROM KANDE_HEAD H WHERE H.HEAD_ID = :P0"),
            { entry, r.account, r.subAccount, r.reference, due, r.debit, r.credit, r.text,
                orNull(r.vatCode) });
    execDemo(t, QStringLiteral("EXECUTE PROCEDURE POST_KANNE :P0"), { entry });
    return entry;
}

// --- the debt ------------------------------------------------------------------------------

// The subledger row the warehouse's subledger module writes for a posted
// document of a kind with a subledger option: a debt (1 ours, 2 to us) or a
// payment (3 ours, 4 to us) of what is left to pay.
void recordDebt(db::Transaction &t, int head, int resOpt)
{
    if (resOpt < 1 || resOpt > 4) return;
    const std::map<QString, QVariant> h = headValues(t, head);
    const QVariant partner = h.at(QStringLiteral("PART_ID"));
    const double owed = h.at(QStringLiteral("DOK_TASUMISELE_KUULUB_VAL")).isNull()
        ? h.at(QStringLiteral("KOIK_KOKKU_VAL")).toDouble()
        : h.at(QStringLiteral("DOK_TASUMISELE_KUULUB_VAL")).toDouble();
    if (partner.isNull() || toCents(owed) == 0) return;
    const bool debt = resOpt <= 2;
    const QString table = debt ? QStringLiteral("RES_VOLAD") : QStringLiteral("RES_LAEK");
    const QString key = debt ? QStringLiteral("RES_V_ID") : QStringLiteral("RES_LAEK_ID");
    const int id
        = int(db::GenId(t, debt ? QStringLiteral("RES_V_ID_GEN") : QStringLiteral("RES_LAEK_ID_GEN")));
    execDemo(t,
        QStringLiteral(
            "INSERT INTO %1 (%2, DOK_KUUP, RES_KUUP, %3, ALUSDOK_LIIK, ALUSDOK_ID, VAL_KOOD, RES_OPT, "
            "DOK_TEG_NR, DOK_TEG_NIMI, SELGITUS, KLIENDI_VIIDE, DOK_SUMMA, DOK_KOKKU_SUMMA, PART_ID, "
            "LEPING_ID) VALUES (:P0, :P1, :P2, 0, 2, :P3, :P4, :P5, :P6, :P7, :P8, :P9, :P10, :P11, "
            ":P12, :P13)")
            .arg(table, key, debt ? QStringLiteral("KAETUD") : QStringLiteral("KASUTATUD")),
        { id, h.at(QStringLiteral("DOK_KUUP")), h.at(QStringLiteral("DUE_DAY")), head,
            h.at(QStringLiteral("VAL_KOOD")), resOpt, h.at(QStringLiteral("DOK_TEG_NR")),
            h.at(QStringLiteral("DOK_TEG_NIMI")), h.at(QStringLiteral("SELGITUS")),
            h.at(QStringLiteral("VIITENUMBER")), toCents(owed), h.at(QStringLiteral("KOIK_KOKKU_VAL")),
            partner, h.at(QStringLiteral("LEPING_ID")) });
    execDemo(t,
        QStringLiteral("UPDATE L_DOK_HEAD SET RES_OPT = :P1, %1 = :P2 WHERE L_DOK_HEAD_ID = :P0").arg(key),
        { head, resOpt, id });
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

// A document posted in the books before it was made here is paid as the
// books say: each receipt or payment the journal holds on the document's
// reference covers its debt.
void settleAsTheBooks(db::Transaction &t, int head, int entry)
{
    const QVariant debt
        = demoValue(t, QStringLiteral("SELECT RES_V_ID FROM L_DOK_HEAD WHERE L_DOK_HEAD_ID = :P0"), { head });
    if (debt.isNull()) return;
    const int resOpt
        = demoValue(t, QStringLiteral("SELECT RES_OPT FROM RES_VOLAD WHERE RES_V_ID = :P0"), { debt })
              .toInt();
    const QList<Settlement> settlements = settlementsOf(t, entry);
    const QVariant partner
        = demoValue(t, QStringLiteral("SELECT PART_ID FROM RES_VOLAD WHERE RES_V_ID = :P0"), { debt });
    for (const Settlement &p : settlements) {
        const int id = int(db::GenId(t, QStringLiteral("RES_LAEK_ID_GEN")));
        execDemo(t,
            QStringLiteral(
                "INSERT INTO RES_LAEK (RES_LAEK_ID, DOK_KUUP, RES_KUUP, DOK_KOKKU_SUMMA, DOK_SUMMA, "
                "VAL_KOOD, RES_OPT, DOK_TEG_NR, DOK_TEG_NIMI, PART_ID) VALUES (:P0, :P1, :P1, :P2, :P2, "
                "'EUR', :P3, :P4, :P5, :P6)"),
            { id, p.day, p.amount, resOpt == 2 ? 4 : 3, p.number,
                resOpt == 2 ? QStringLiteral("Laekumine") : QStringLiteral("Tasumine"), partner });
        execDemo(t,
            QStringLiteral(
                "INSERT INTO RES_JAGUNEMINE (RES_V_ID, RES_LAEK_ID, KATTEKS_SUMMA, KASUTATUD_SUMMA) "
                "VALUES (:P0, :P1, :P2, :P2)"),
            { debt, id, p.amount });
    }
}

} // namespace docwriter
} // namespace

namespace
{
namespace docmodule
{
int postByModule(db::Transaction &t, int head);
} // namespace docmodule

// Whether the posting names, for a row, more than the hand-made entry
// posts (account, partner's sub-account, reference, sums, VAT code): a
// country, a sales tax, a cash flow or another classifier, which only the
// module's evaluation of the description gives.
bool namesFurtherCodes(const QByteArray &posting)
{
    if (posting.isEmpty()) return false;
    ContDesc desc;
    desc.LoadFromBytes(posting);
    for (const ContVarGroup *group : desc.Groups)
        for (const TRowDesc *row : group->Rows)
            for (const QString *code :
                { &row->Riik, &row->MyygiMaksuLiik, &row->RVKlass, &row->PVKlass, &row->OmaKapitaliKlass,
                    &row->ObjKlass, &row->FirTegevusAla, &row->FirEMTAK, &row->LepingVar, &row->ProjektVar })
                if (!code->trimmed().isEmpty()) return true;
    return false;
}
} // namespace

// The document written row by row, for what the module cannot make yet.
static int writeByHand(db::Transaction &t, const DemoDocument &d)
{
    using namespace docwriter;
    KindSwitches k = kindSwitches(t, d);
    if (!d.posting.isEmpty()) k.posting = d.posting;
    const int head = demoValue(t, QStringLiteral("SELECT HEAD_ID FROM UUS_L_DOK(:P0, :P1, 0, :P2)"),
        { d.documentNumber, d.type, d.kind })
                         .toInt();
    if (head <= 0)
        throw AdminError(QStringLiteral("The demo's document %1 of kind %2 was refused (%3)")
                             .arg(d.number, d.kind)
                             .arg(head));

    RowSums sums;
    writeRows(t, head, d, k, sums);
    double tax = 0;
    for (auto it = sums.taxable.cbegin(); it != sums.taxable.cend(); ++it) {
        execDemo(t,
            QStringLiteral("INSERT INTO L_DOK_KM (L_DOK_HEAD_ID, KM_ID, ALUNE_SUMMA, MAKSU_SUMMA) VALUES "
                           "(:P0, :P1, :P2, :P3)"),
            { head, it.key(), it.value(), sums.tax.value(it.key()) });
        tax += it.value() * sums.rates.value(it.key()).percent / 100;
    }
    const double net = toCents(sums.net), vat = toCents(tax), total = net + vat;
    const bool wantsMoney = k.wantsReceipt || k.wantsPayment;
    const QDate due = d.due.isValid() || !wantsMoney || d.partner <= 0 ? d.due : d.date.addDays(14);
    // Goods that leave are costed at what they cost; goods that come in at
    // what they were bought for.
    const double cost = toFour(d.from > 0 ? sums.costOut : sums.costIn);

    QStringList sets { QStringLiteral("DOK_KUUP = :P1"), QStringLiteral("MAKSUSTAMIS_KUUP = :P1"),
        QStringLiteral("MAKSETAHTAEG = :P2"), QStringLiteral("PART_ID = :P3"),
        QStringLiteral("LAHTE_LADU = :P4"), QStringLiteral("SIHT_LADU = :P5"),
        QStringLiteral("DOK_TEG_NR = :P6"), QStringLiteral("DOK_TEG_NIMI = :P7"),
        QStringLiteral("SELGITUS = :P8"), QStringLiteral("VAL_KOOD = 'EUR'"),
        QStringLiteral("PVAL_KOOD = 'EUR'"), QStringLiteral("MUUDAB_LADU = :P9"),
        QStringLiteral("MUUDAB_BRONNI = 0"), QStringLiteral("TAHAB_LAEKUMIST = :P10"),
        QStringLiteral("TAHAB_TASUMIST = :P11"), QStringLiteral("YMARDA = :P12"),
        QStringLiteral("KAUBAD_KOKKU = :P13"), QStringLiteral("KAUBAD_KOKKU_VAL = :P13"),
        QStringLiteral("SOETUSE_LISAKULUD = 0"), QStringLiteral("SOETUSE_LISAKULUD_VAL = 0"),
        QStringLiteral("MUUD_LISAKULUD = 0"), QStringLiteral("MUUD_LISAKULUD_VAL = 0"),
        QStringLiteral("KOKKU_KM_TA = :P13"), QStringLiteral("KOKKU_KM_TA_VAL = :P13"),
        QStringLiteral("KAIBEMAKS = :P14"), QStringLiteral("KAIBEMAKS_VAL = :P14"),
        QStringLiteral("KOIK_KOKKU = :P15"), QStringLiteral("KOIK_KOKKU_VAL = :P15"),
        QStringLiteral("DOK_TASUMISELE_KUULUB = :P16"), QStringLiteral("DOK_TASUMISELE_KUULUB_VAL = :P16"),
        QStringLiteral("KAUBA_SOETUS = :P17") };
    QVariantList values { head, d.date, orNull(due), orNull(d.partner), orNull(d.from), orNull(d.to),
        orNull(d.number), orNull(d.name.isEmpty() ? k.documentName : d.name), orNull(d.text),
        k.movesStock ? 1 : 0, k.wantsReceipt ? 1 : 0, k.wantsPayment ? 1 : 0, k.rounds ? 1 : 0, net, vat,
        total, wantsMoney ? QVariant(total) : QVariant(QMetaType::fromType<double>()), cost };
    for (auto it = d.extra.cbegin(); it != d.extra.cend(); ++it) {
        sets << QStringLiteral("%1 = :P%2").arg(it.key()).arg(values.size());
        values << it.value();
    }
    execDemo(t,
        QStringLiteral("UPDATE L_DOK_HEAD SET %1 WHERE L_DOK_HEAD_ID = :P0")
            .arg(sets.join(QStringLiteral(", "))),
        values);

    const QVariant posted = demoValue(t, QStringLiteral("EXECUTE PROCEDURE POST_L_DOK(:P0)"), { head });
    if (posted.isNull() || posted.toInt() != 0)
        throw AdminError(QStringLiteral("The demo's document %1 of kind %2 was not confirmed (%3)")
                             .arg(d.number, d.kind, posted.toString()));

    if (d.entry == 0) giveReference(t, head, k);
    // A posting whose rows name codes is posted by the module, as a user
    // posts a document left without its entry.
    const bool byModule = d.entry == 0 && namesFurtherCodes(k.posting);
    int entry = d.entry;
    if (byModule)
        entry = docmodule::postByModule(t, head);
    else if (entry == 0 && !k.posting.isEmpty())
        entry = postEntry(t, head, k.posting);
    if (entry > 0 && !byModule)
        execDemo(t, QStringLiteral("UPDATE L_DOK_HEAD SET KANDE_HEAD_ID = :P1 WHERE L_DOK_HEAD_ID = :P0"),
            { head, entry });
    // The module's posting of a document already confirmed leaves its debt
    // to the confirmation.
    if (demoValue(t, QStringLiteral("SELECT RES_V_ID FROM L_DOK_HEAD WHERE L_DOK_HEAD_ID = :P0"), { head })
            .isNull())
        recordDebt(t, head, k.resOpt);
    if (d.entry > 0 || (d.paidInBooks && entry > 0)) settleAsTheBooks(t, head, entry);
    return head;
}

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
    if (d.partner > 0) {
        const docwriter::KindSwitches k = docwriter::kindSwitches(t, d);
        docwriter::partnerSubAccount(t, k.partnerAccount, d.partner);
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
    for (int i = 0; i < d.rows.size(); ++i) {
        const DemoDocRow &r = d.rows[i];
        db::Query &rows = m.quLDokRead;
        rows.Append();
        put(rows, QStringLiteral("ART_ID"), r.article);
        put(rows, QStringLiteral("KOGUS"), r.quantity);
        if (rows.Editing()) rows.Post();
        // Then, into the saved row, what the user types over what the form
        // gave: the price, the discount and the further columns.
        put(rows, price, r.price);
        if (r.discount != 0) put(rows, QStringLiteral("SOODUSTUS"), r.discount);
        for (auto it = r.extra.cbegin(); it != r.extra.cend(); ++it)
            put(rows, it.key(), it.value());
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
    read.First();
    for (const DemoDocRow &r : rows) {
        if (read.Eof()) throw AdminError(QStringLiteral("The demo's document %1 has fewer rows").arg(head));
        put(read, QStringLiteral("KOGUS"), r.quantity);
        read.Post();
        put(read, price, r.price);
        read.Post();
        read.Next();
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

// The documents the module makes as a user would; the rest are written by
// hand until a kind of their own gives what they hold.
bool moduleMakes(db::Transaction &t, const DemoDocument &d)
{
    if (d.entry != 0 || !d.posting.isEmpty()) return false;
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

// The entry of a valid document that has none, made by the module's
// posting of the document.
int postByModule(db::Transaction &t, int head)
{
    shareWithTheModule(t);
    Session &s = session(t);
    warehouse::LoadDocDescSets(*s.md, false, StoredDescProvider(*s.dm));
    ui::ScriptedScope boxes;
    const bool posted = warehouse::PostProblemDocumentAgain(*s.dm, *s.md, 2, head);
    for (const ui::ScriptedUiService::Shown &box : boxes->messages())
        throw AdminError(
            QStringLiteral("The posting of the demo's document %1 showed \"%2\"").arg(head).arg(box.text));
    t.CommitRetaining();
    const QVariant entry = demoValue(
        t, QStringLiteral("SELECT KANDE_HEAD_ID FROM L_DOK_HEAD WHERE L_DOK_HEAD_ID = :P0"), { head });
    if (!posted || entry.isNull()) {
        TdmLDokDesktop m(*s.dm, *s.md);
        throw AdminError(QStringLiteral("The demo's document %1 was not posted: %2")
                             .arg(head)
                             .arg(postingProblem(m, head)));
    }
    return entry.toInt();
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
    if (!docmodule::moduleMakes(t, d)) return writeByHand(t, d);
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
