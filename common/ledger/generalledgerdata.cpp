#include "common/ledger/generalledgerdata.h"

#include "common/dbcore/maindata.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "common/shell/reportlabels.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

namespace ledger
{

namespace
{

bool glHasParam(db::Query *query, const char *name)
{
    return query && query->params().FindParam(QString::fromLatin1(name));
}

QString glTrimmedParam(db::Query *query, const char *name)
{
    if (!glHasParam(query, name)) return QString();
    return query->ParamByName(QString::fromLatin1(name)).AsString().trimmed();
}

bool glOptionSet(db::Query *query, const char *name)
{
    if (!glHasParam(query, name)) return false;
    const db::Param &param = query->ParamByName(QString::fromLatin1(name));
    return !param.IsNull() && param.AsInteger() != 0;
}

// The "blank" range of a code classifier, or its text for undetermined
// codes; empty when the query has no such parameters.
QString glClassifierRange(
    db::Query *query, const char *from, const char *to, const QString &caption, const QString &undetermined)
{
    if (!glHasParam(query, from)) return QString();
    if (glTrimmedParam(query, from) == QLatin1String("NULL")) return undetermined;
    return RangeTextFromParams(query, caption, QString::fromLatin1(from), QString::fromLatin1(to), false);
}

} // namespace

TFilterTexts FilterTexts(db::Query *query, bool stateAccounting)
{
    TFilterTexts t;
    t.EsitusVal = SetValueLabelFromParam(query, _("Esitusvaluuta"), QStringLiteral("P_ESITUS_VAL"), true);
    t.Kuupaev = RangeTextFromParams(
        query, _("Kuupäev"), QStringLiteral("P_KUUP_ALG"), QStringLiteral("P_KUUP_LOPP"), true);
    t.Konto = RangeTextFromParams(
        query, _("Konto"), QStringLiteral("P_KONTO_ALG"), QStringLiteral("P_KONTO_LOPP"), true);
    t.Allkonto = RangeTextFromParams(
        query, _("Allkonto"), QStringLiteral("P_AK_ALG"), QStringLiteral("P_AK_LOPP"), true);
    t.Projekt = glOptionSet(query, "P_PROJ_NULL")
        ? _("Ainult määramata projektiga")
        : RangeTextFromParams(
            query, _("Projekt"), QStringLiteral("P_PROJ_ALG"), QStringLiteral("P_PROJ_LOPP"), true);
    t.Leping = glOptionSet(query, "P_LEP_NULL")
        ? _("Ainult määramata lepinguga")
        : RangeTextFromParams(
            query, _("Leping"), QStringLiteral("P_LEP_ALG"), QStringLiteral("P_LEP_LOPP"), true);
    t.Valuuta = SetValueLabelFromParam(query, _("Valuuta"), QStringLiteral("P_VAL_KOOD"), true);
    t.KMKood = glTrimmedParam(query, "P_KM_KOOD") == QLatin1String("NULL")
        ? _("KM kood määramata")
        : SetValueLabelFromParam(query, _("KM kood"), QStringLiteral("P_KM_KOOD"), false);
    t.Riik = glTrimmedParam(query, "P_RIIGI_KOOD") == QLatin1String("NULL")
        ? _("Riik määramata")
        : SetValueLabelFromParam(query, _("Riik"), QStringLiteral("P_RIIGI_KOOD"), false);
    t.PVKlass = glTrimmedParam(query, "P_PVK_ALG") == QLatin1String("NULL")
        ? _("Põhivara kl määramata")
        : RangeTextFromParams(
            query, _("Põhivara kl"), QStringLiteral("P_PVK_ALG"), QStringLiteral("P_PVK_LOPP"), false);
    t.OBJKL = glClassifierRange(query, "P_OBJKL_ALG", "P_OBJKL_LOPP", _("Obkl"), _("Obkl määramata"));
    t.OMAKAPIT
        = glClassifierRange(query, "P_OMAKAPIT_ALG", "P_OMAKAPIT_LOPP", _("Okkl"), _("Okkl määramata"));
    t.TEGEVUSALA
        = glClassifierRange(query, "P_TEGEVUSALA_ALG", "P_TEGEVUSALA_LOPP", _("Takl"), _("Takl määramata"));
    t.EMTAK = glClassifierRange(query, "P_EMTAK_ALG", "P_EMTAK_LOPP", _("EMTAK kl"), _("EMTAK määramata"));
    if (stateAccounting) {
        const QString twoBlanks = QStringLiteral("  ");
        t.RRmtpFilt = JoinNonEmpty(t.RRmtpFilt,
            SetValueLabelFromParam(query, QStringLiteral("TP"), QStringLiteral("P_R_TEH_PART_KOOD"), false),
            twoBlanks);
        t.RRmtpFilt = JoinNonEmpty(t.RRmtpFilt,
            SetValueLabelFromParam(query, QStringLiteral("TT"), QStringLiteral("P_R_TEGEVUSALA_KOOD"), false),
            twoBlanks);
        t.RRmtpFilt = JoinNonEmpty(t.RRmtpFilt,
            SetValueLabelFromParam(query, QStringLiteral("A"), QStringLiteral("P_R_ALLIKAS_KOOD"), false),
            twoBlanks);
        t.RRmtpFilt = JoinNonEmpty(t.RRmtpFilt,
            SetValueLabelFromParam(query, QStringLiteral("R"), QStringLiteral("P_R_RAHAVOO_KOOD"), false),
            twoBlanks);
    }
    return t;
}

bool CompanyStateAccounting()
{
    return dmMainData && dmMainData->StateAccounting;
}

void SetQueryParam(db::Query &query, const QString &name, const QVariant &value)
{
    db::Param *param = query.params().FindParam(name);
    if (!param) return;
    // Qt 6 calls a default QDate not null, yet it is no date: an empty one.
    const bool empty = !value.isValid() || value.isNull()
        || (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty())
        || (value.typeId() == QMetaType::QDate && !value.toDate().isValid());
    if (empty)
        param->Clear();
    else
        param->setValue(value);
}

TBalanceTotals SumBalanceTotals(db::DataSet &rows)
{
    TBalanceTotals t;
    db::Field *opening = rows.FieldByName(QStringLiteral("ALGSALDO"));
    db::Field *period = rows.FieldByName(QStringLiteral("PER_SALDO"));
    db::Field *closing = rows.FieldByName(QStringLiteral("LOPPSALDO"));
    db::Field *debit = rows.FieldByName(QStringLiteral("D_SUM"));
    db::Field *credit = rows.FieldByName(QStringLiteral("K_SUM"));
    const auto split = [](double value, double &plus, double &minus) {
        if (value > 0)
            plus += value;
        else
            minus -= value;
    };
    for (rows.First(); !rows.Eof(); rows.Next()) {
        split(opening->AsFloat(), t.ASPluss, t.ASMiinus);
        split(period->AsFloat(), t.PSPluss, t.PSMiinus);
        split(closing->AsFloat(), t.LSPluss, t.LSMiinus);
        t.DSum += debit->AsFloat();
        t.KSum += credit->AsFloat();
    }
    return t;
}

std::unique_ptr<db::Transaction> NewReportTransaction()
{
    auto transaction = std::make_unique<db::Transaction>(dmMainData ? &dmMainData->dbFirma : nullptr);
    transaction->Params = { QStringLiteral("read_committed"), QStringLiteral("rec_version"),
        QStringLiteral("nowait"), QStringLiteral("read") };
    return transaction;
}

void RestartReportTransaction(db::Transaction &transaction)
{
    if (transaction.Active()) transaction.Commit();
    transaction.StartTransaction();
}

} // namespace ledger

// --- the data module ------------------------------------------------------------

TdmPearaamat::TdmPearaamat(QObject *owner)
    : QObject(owner)
{
    setObjectName(QStringLiteral("dmPearaamat"));
    trAruTrans = ledger::NewReportTransaction();
    quPearaamat = std::make_unique<db::Query>(trAruTrans->DefaultDatabase(), trAruTrans.get());
    quPearaamat->Name = QStringLiteral("quPearaamat");
    quPearaamat->setSQL(QStringLiteral(
        "SELECT KANDE_KUUP, KANDE_NR, DOK_TYYP, DOK_TEG_NR, REA_SELGITUS, KONTO_NR, ALLKONTO_NR, "
        "D_SUM, K_SUM, SALDO, D_SUM_VAL, K_SUM_VAL, SALDO_VAL, VAL_KOOD, HEAD_ID, DOK_NR, "
        "DOK_TEG_NIMI, REA_TYYP\n"
        "FROM PEARAAMAT_L(:P_KUUP_ALG, :P_KUUP_LOPP, :P_KONTO_ALG, :P_KONTO_LOPP, :P_AK_ALG, "
        ":P_AK_LOPP, :P_PROJ_ALG, :P_PROJ_LOPP, :P_VAL_KOOD, :P_LEP_ALG, :P_LEP_LOPP, :P_LEP_NULL, "
        ":P_PROJ_NULL, :P_KM_KOOD, :P_RIIGI_KOOD, :P_PVK_ALG, :P_PVK_LOPP, :P_R_TEH_PART_KOOD, "
        ":P_R_TEGEVUSALA_KOOD, :P_R_ALLIKAS_KOOD, :P_R_RAHAVOO_KOOD, :P_ESITUS_VAL)"));
    quPearaamat->AfterOpen = [](db::DataSet &ds) {
        db::SetDisplayLabels(ds,
            { { "DOK_NR", _("Dok.süs.nr") }, { "DOK_TEG_NIMI", _("Dok.teg.nimi") },
                { "DOK_TEG_NR", _("Dok.teg.nr") } });
        for (const char *amount : { "D_SUM", "K_SUM", "SALDO", "D_SUM_VAL", "K_SUM_VAL", "SALDO_VAL" })
            if (db::Field *f = ds.FindField(QString::fromLatin1(amount)))
                f->DisplayFormat = ledger::AmountFormat();
        db::HideFields(ds, { "HEAD_ID", "REA_TYYP" });
    };
}

TdmPearaamat::~TdmPearaamat()
{
    quPearaamat.reset();
    if (trAruTrans && trAruTrans->Active()) {
        try {
            trAruTrans->Commit();
        } catch (...) {
        }
    }
}

void TdmPearaamat::SetParam(const QString &name, const QVariant &value)
{
    ledger::SetQueryParam(*quPearaamat, name, value);
}
