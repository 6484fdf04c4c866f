#include "common/statements/calcaruanne.h"

#include "common/shell/conversions.h"
#include "common/shell/evaluator.h"
#include "common/shell/helperfun.h"
#include "common/shell/vektor.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/rtl/formatsettings.h"
#include "platform/ui/uiservice.h"

#include <cmath>
#include <functional>

const QStringList &CalcValueNames()
{
    static const QStringList names = {
        QString(),
        QStringLiteral("AlgsaldoBPK"),
        QStringLiteral("MuutBPK"),
        QStringLiteral("LoppsaldoBPK"),
        QStringLiteral("AlgsaldoTPK"),
        QStringLiteral("MuutTPK"),
        QStringLiteral("LoppsaldoTPK"),
        QStringLiteral("VPAlgSaldoBPK"),
        QStringLiteral("VPMuutBPK"),
        QStringLiteral("VPLoppSaldoBPK"),
        QStringLiteral("VPAlgSaldoTPK"),
        QStringLiteral("VPMuutTPK"),
        QStringLiteral("VPLoppSaldoTPK"),
        QStringLiteral("AlgsaldoVal"),
        QStringLiteral("MuutVal"),
        QStringLiteral("LoppsaldoVal"),
        QStringLiteral("VPAlgSaldoVal"),
        QStringLiteral("VPMuutVal"),
        QStringLiteral("VPLoppSaldoVal"),
        QStringLiteral("DEnneBPK"),
        QStringLiteral("KEnneBPK"),
        QStringLiteral("DPerBPK"),
        QStringLiteral("KPerBPK"),
        QStringLiteral("DEnneTPK"),
        QStringLiteral("KEnneTPK"),
        QStringLiteral("DPerTPK"),
        QStringLiteral("KPerTPK"),
        QStringLiteral("DEnneVal"),
        QStringLiteral("KEnneVal"),
        QStringLiteral("DPerVal"),
        QStringLiteral("KPerVal"),
        QStringLiteral("DEnneVPBPK"),
        QStringLiteral("KEnneVPBPK"),
        QStringLiteral("DVPerBPK"),
        QStringLiteral("KVPerBPK"),
        QStringLiteral("DEnneVPTPK"),
        QStringLiteral("KEnneVPTPK"),
        QStringLiteral("DVPerTPK"),
        QStringLiteral("KVPerTPK"),
        QStringLiteral("DEnneVPVal"),
        QStringLiteral("KEnneVPVal"),
        QStringLiteral("DVPerVal"),
        QStringLiteral("KVPerVal"),
    };
    return names;
}

const QStringList &CalcValueCaptions()
{
    static const QStringList captions = {
        QStringLiteral("AlgsaldoBPK"),
        QStringLiteral("MuutBPK"),
        QStringLiteral("LõppsaldoBPK"),
        QStringLiteral("AlgsaldoTPK"),
        QStringLiteral("MuutTPK"),
        QStringLiteral("LõppsaldoTPK"),
        QStringLiteral("VPAlgSaldoBPK"),
        QStringLiteral("VPMuutBPK"),
        QStringLiteral("VPLõppSaldoBPK"),
        QStringLiteral("VPAlgSaldoTPK"),
        QStringLiteral("VPMuutTPK"),
        QStringLiteral("VPLõppSaldoTPK"),
        QStringLiteral("AlgsaldoVal"),
        QStringLiteral("MuutVal"),
        QStringLiteral("LõppsaldoVal"),
        QStringLiteral("VPAlgSaldoVal"),
        QStringLiteral("VPMuutVal"),
        QStringLiteral("VPLõppSaldoVal"),
    };
    return captions;
}

namespace
{

[[noreturn]] void unknownSum(const QString &name)
{
    throw EAppError(QStringLiteral("Tundmatu summa: ") + name);
}

[[noreturn]] void unknownIndex(int index)
{
    throw EAppError(QStringLiteral("Tundmatu summa indeks: ") + QString::number(index));
}

// A run without a comparison period has no dates for it: the zero date
// would read as 30.12.1899 in a heading.
QString dateText(rtl::TDateTime date)
{
    if (std::trunc(date) == 0) return QString();
    return db::formatDateTime(rtl::formatSettings().ShortDateFormat, rtl::toQDateTime(rtl::dateOf(date)));
}

// The value columns of a detail row, by the run's currency and comparison
// flags; each entry is k of value -k.
const std::vector<int> &detailSet(bool valuuta, bool vp)
{
    static const std::vector<int> plain = { 1, 2, 3, 4, 5, 6 };
    static const std::vector<int> currency = { 1, 2, 3, 4, 5, 6, 13, 14, 15 };
    static const std::vector<int> comparison = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 };
    static const std::vector<int> both = { 1, 2, 3, 4, 5, 6, 13, 14, 15, 7, 8, 9, 10, 11, 12, 16, 17, 18 };
    if (valuuta) return vp ? both : currency;
    return vp ? comparison : plain;
}

struct RangeWords {
    const char *onlyWithout;
    const char *single;
    const char *plural;
    const char *from;
    const char *until;
};

QString rangeText(const TCalcRange &r, const RangeWords &w)
{
    if (r.AinultMaaramata) return QString::fromUtf8(w.onlyWithout);
    if (!r.Nimi.isEmpty()) return QString::fromUtf8(w.single) + r.Alates + QStringLiteral(" : ") + r.Nimi;
    QString text;
    if (!r.Alates.isEmpty()) text = QString::fromUtf8(r.Kuni.isEmpty() ? w.from : w.plural) + r.Alates;
    if (!r.Kuni.isEmpty()) {
        if (r.Alates.isEmpty())
            text = QString::fromUtf8(w.until) + r.Kuni;
        else
            text += QStringLiteral(" kuni ") + r.Kuni;
    }
    return text;
}

void storeRange(TCalcRange &target, const TCalcRange &given)
{
    target.AinultMaaramata = given.AinultMaaramata;
    target.Alates = given.AinultMaaramata ? QString() : given.Alates.trimmed();
    target.Kuni = given.AinultMaaramata ? QString() : given.Kuni.trimmed();
    target.Nimi.clear();
}

// The one name of a key, trimmed; empty when there is none.
QString lookUpName(db::SqlStatement &q, const QString &sql, const std::function<void(db::Param &)> &bind)
{
    db::TransactionScope scope(*q.transaction(), db::TransactionScope::Join);
    QString name;
    try {
        q.setSQL(sql);
        bind(q.ParamByName(QStringLiteral("KEY")));
        q.ExecQuery();
        if (!q.Eof() && !q.IsNull(0)) name = q.AsString(0).trimmed();
    } catch (...) {
        q.Close();
        throw;
    }
    q.Close();
    scope.commit();
    return name;
}

} // namespace

// --- containers ------------------------------------------------------------

int TCalcContainer::ValueIndexOf(const QString &name)
{
    const QStringList &names = CalcValueNames();
    for (int k = 1; k <= CalcValueCount; ++k)
        if (names[k] == name) return -k;
    if (name.startsWith(QLatin1String("Sum"))) {
        const QString digits = name.mid(3);
        bool ok = false;
        const int n = digits.toInt(&ok);
        // Only the plain spelling: "Sum+3" or "Sum03" name no sum.
        if (ok && n >= 1 && n <= TAruMasterRida::SumCount && QString::number(n) == digits) return n;
    }
    unknownSum(name);
}

double TCalcContainer::Rounded(double value) const
{
    return CalcRound(value, RoundingMode);
}

double CalcRound(double value, int mode)
{
    switch (mode) {
    case CalcRoundCents:
        return RoundTo2Dec(value);
    case CalcRoundUnits:
        return RoundHalfAway(value);
    case CalcRoundThousands:
        return RoundToThousand(value);
    default:
        return value;
    }
}

double TCalcContainer::GetValue(const QString &name) const
{
    const int index = ValueIndexOf(name);
    if (index > 0) unknownSum(name);
    return GetValue(index);
}

double TCalcContainer::GetValue(int index) const
{
    if (index < -CalcValueCount || index > -1) unknownIndex(index);
    return Rounded(Values[-index - 1]);
}

QString TCalcContainer::FormatValue(double value) const
{
    return db::formatFloat(FormatIndex == 0 ? QStringLiteral("#,##0.00") : QStringLiteral("#,##0"), value);
}

QString TCalcContainer::GetFormattedValue(const QString &name) const
{
    return FormatValue(GetValue(name));
}

QString TCalcContainer::GetFormattedValue(int index) const
{
    return FormatValue(GetValue(index));
}

double TCalcMasterContainer::GetValue(const QString &name) const
{
    const int index = ValueIndexOf(name);
    if (index > 0) return Rounded(index);
    return TCalcContainer::GetValue(index);
}

double TCalcMasterContainer::GetValue(int index) const
{
    if (index >= 1 && index <= TAruMasterRida::SumCount) return Rounded(Sums[index - 1]);
    return TCalcContainer::GetValue(index);
}

// --- rows ------------------------------------------------------------------

TCalcAruRida::TCalcAruRida(TCalcAruMasterRida *owner)
    : TAruRida(owner)
{
}

TCalcAruMasterRida *TCalcAruRida::MasterRow() const
{
    return static_cast<TCalcAruMasterRida *>(Owner);
}

TCalcAruanne *TCalcAruRida::Aruanne() const
{
    return MasterRow()->Aruanne();
}

QString TCalcAruRida::GetColumnText(int column) const
{
    if (column == 0) return QString::number(MasterRow()->IndexOfRow(this));
    if (column == 1) return Container.GroupName;
    const int k = Aruanne()->DetailValueAt(column - 2);
    if (k == 0) return QString();
    return Container.GetFormattedValue(-k);
}

TCalcAruMasterRida::TCalcAruMasterRida(TCalcAruanne *owner)
    : TAruMasterRida(owner)
{
}

TCalcAruanne *TCalcAruMasterRida::Aruanne() const
{
    return static_cast<TCalcAruanne *>(TAruRida::Owner);
}

TAruRida *TCalcAruMasterRida::CreateDetailRow()
{
    auto *row = new TCalcAruRida(this);
    row->Container.RoundingMode = CalcRoundCents;
    row->Container.FormatIndex = 0;
    row->Container.GroupKind = GRAlus;
    return row;
}

QString TCalcAruMasterRida::GetColumnText(int column) const
{
    if (column == 0) return QString::number(ReaNr);
    if (column == 1) return ReaString;
    if (column < 2 || column - 1 > SumCount) return QString();
    QString text = Sum(column - 1).trimmed();
    if (text.isEmpty()) return QString();
    if (text.startsWith(QLatin1Char('\''))) {
        const TCalcAruanne *aru = Aruanne();
        text.replace(QStringLiteral("<#PER_ALG#>"), aru->GetAlgusKuupStr());
        text.replace(QStringLiteral("<#PER_LOPP#>"), aru->GetLopuKuupStr());
        text.replace(QStringLiteral("<#V_PER_ALG#>"), aru->GetVPAlgusKuupStr());
        text.replace(QStringLiteral("<#V_PER_LOPP#>"), aru->GetVPLopuKuupStr());
        return text;
    }
    return Container.GetFormattedValue(column - 1);
}

int TCalcAruMasterRida::GetColumnCount() const
{
    return Aruanne()->DetailColumnCount();
}

QString TCalcAruMasterRida::GetColumnTitle(int column, bool caption) const
{
    if (column == 1) return ReaString;
    const int k = column >= 2 ? Aruanne()->DetailValueAt(column - 2) : 0;
    if (k == 0) return QString();
    return caption ? CalcValueCaptions()[k - 1] : CalcValueNames()[k];
}

QString TCalcAruMasterRida::GetPeriood() const
{
    return Aruanne()->GetPeriood();
}

QString TCalcAruMasterRida::GetVPeriood() const
{
    return Aruanne()->GetVPeriood();
}

QString TCalcAruMasterRida::GetLeping() const
{
    return Aruanne()->GetLeping();
}

QString TCalcAruMasterRida::GetProjekt() const
{
    return Aruanne()->GetProjekt();
}

QString TCalcAruMasterRida::GetObjekt() const
{
    return Aruanne()->GetObjekt();
}

QString TCalcAruMasterRida::GetAruTitle() const
{
    return Aruanne()->GetAruTitle();
}

QString TCalcAruMasterRida::GetEsitusValuuta() const
{
    return Aruanne()->GetEsitusValuuta();
}

QString TCalcAruMasterRida::GetEsitusValuutaText() const
{
    return Aruanne()->GetEsitusValuutaText();
}

QString TCalcAruMasterRida::GetAlgusKuupStr() const
{
    return Aruanne()->GetAlgusKuupStr();
}

QString TCalcAruMasterRida::GetLopuKuupStr() const
{
    return Aruanne()->GetLopuKuupStr();
}

QString TCalcAruMasterRida::GetVPAlgusKuupStr() const
{
    return Aruanne()->GetVPAlgusKuupStr();
}

QString TCalcAruMasterRida::GetVPLopuKuupStr() const
{
    return Aruanne()->GetVPLopuKuupStr();
}

QString TCalcAruMasterRida::GetDetRidadeExpSummad() const
{
    return Aruanne()->GetDetRidadeExpSummad();
}

// --- the statement ---------------------------------------------------------

TCalcAruanne::~TCalcAruanne()
{
    freeStacks();
}

TAruRida *TCalcAruanne::CreateRow()
{
    return new TCalcAruMasterRida(this);
}

int TCalcAruanne::DetailColumnCount() const
{
    return 2 + int(detailSet(Run.ValuutaDet, Run.VPDet).size());
}

int TCalcAruanne::DetailValueAt(int position) const
{
    const std::vector<int> &set = detailSet(Run.ValuutaDet, Run.VPDet);
    return position >= 0 && position < int(set.size()) ? set[size_t(position)] : 0;
}

int TCalcAruanne::GetColumnCount() const
{
    int highest = 0;
    for (int i = 0; i < RowCount() && highest < TAruMasterRida::SumCount; ++i) {
        if (!IsRowIncluded(i)) continue;
        const TAruMasterRida *row = MasterRow(i);
        for (int n = TAruMasterRida::SumCount; n > highest; --n)
            if (!row->Sum(n).trimmed().isEmpty()) {
                highest = n;
                break;
            }
    }
    return 2 + highest;
}

QString TCalcAruanne::GetPeriood() const
{
    return QStringLiteral("Periood: ") + GetAlgusKuupStr() + QStringLiteral(" kuni ") + GetLopuKuupStr();
}

QString TCalcAruanne::GetVPeriood() const
{
    if (!Run.Vordlus) return QString();
    return QStringLiteral("Võrdlusperiood: ") + GetVPAlgusKuupStr() + QStringLiteral(" kuni ")
        + GetVPLopuKuupStr();
}

QString TCalcAruanne::GetLeping() const
{
    static const RangeWords words
        = { "Ainult määramata lepinguga", "Leping: ", "Lepingud: ", "Lepingud alates: ", "Lepingud kuni: " };
    return rangeText(Run.Leping, words);
}

QString TCalcAruanne::GetProjekt() const
{
    static const RangeWords words = { "Ainult määramata projektiga",
        "Projekt: ", "Projektid: ", "Projektid alates: ", "Projektid kuni: " };
    return rangeText(Run.Projekt, words);
}

QString TCalcAruanne::GetObjekt() const
{
    static const RangeWords words
        = { "Ainult määramata objektiga", "Objekt: ", "Objektid: ", "Objektid alates: ", "Objektid kuni: " };
    return rangeText(Run.Objekt, words);
}

QString TCalcAruanne::GetAruTitle() const
{
    return AruTiitel.isEmpty() ? AruNimi : AruTiitel;
}

QString TCalcAruanne::GetEsitusValuutaText() const
{
    return QStringLiteral("Esitusvaluuta: ") + Run.EsitusValuuta;
}

QString TCalcAruanne::GetAlgusKuupStr() const
{
    return dateText(Run.PerAlgus);
}

QString TCalcAruanne::GetLopuKuupStr() const
{
    return dateText(Run.PerLopp);
}

QString TCalcAruanne::GetVPAlgusKuupStr() const
{
    return dateText(Run.VPerAlgus);
}

QString TCalcAruanne::GetVPLopuKuupStr() const
{
    return dateText(Run.VPerLopp);
}

void TCalcAruanne::lookUpNames()
{
    db::SqlStatement *q = Run.Query;
    if (!q) return;
    const auto single = [](const TCalcRange &r) { return !r.Alates.isEmpty() && r.Kuni.isEmpty(); };
    const auto byId = [&](TCalcRange &r, const QString &sql) {
        if (!single(r)) return;
        bool ok = false;
        const int id = r.Alates.toInt(&ok);
        if (!ok) return;
        r.Nimi = lookUpName(*q, sql, [id](db::Param &p) { p.setAsInteger(id); });
    };
    byId(Run.Leping, QStringLiteral("select NIMI from LEPING where LEPING_ID = :KEY"));
    byId(Run.Projekt, QStringLiteral("select NIMI from PROJEKT where PROJEKT_ID = :KEY"));
    // The code is what the user typed: bound, never written into the text.
    if (single(Run.Objekt)) {
        const QString code = Run.Objekt.Alates;
        Run.Objekt.Nimi = lookUpName(*q,
            QStringLiteral("select OBJKL_NIMI from OBJ_KLASS where OBJKL_KOOD = cast(:KEY as varchar(254))"),
            [&code](db::Param &p) { p.setAsString(code); });
    }
}

bool TCalcAruanne::Calculate(const TCalcRunArgs &args)
{
    Run = args;
    storeRange(Run.Leping, args.Leping);
    storeRange(Run.Projekt, args.Projekt);
    storeRange(Run.Objekt, args.Objekt);
    lookUpNames();

    RoundingMode = CalcRoundNone;
    if (args.KursiPaev > 0) AruKursiPaev = args.KursiPaev;

    QList<TCalcAruMasterRida *> rows;
    for (int i = 0; i < RowCount(); ++i) {
        TCalcAruMasterRida &row = *CalcRow(i);
        if (row.ReaKursiPaev == 0) row.ReaKursiPaev = AruKursiPaev;
        row.Container.SetRoundingMode(RoundingMode);
        row.Container.FormatIndex = Run.Tapsus;
        rows << &row;
    }
    RunJournalPass(rows);

    freeStacks();
    RowStack = new Pinu;
    RecStack = new Pinu;
    const bool ok = formulaPass();
    freeStacks();
    return ok;
}

bool TCalcAruanne::formulaPass()
{
    FailedHideIf.clear();
    QString detail;
    QString kind = QStringLiteral("tekkis viga");
    try {
        for (int i = 0; i < RowCount(); ++i) {
            TCalcAruMasterRida &row = *CalcRow(i);
            for (int n = 1; n <= TAruMasterRida::SumCount; ++n) {
                if (row.Container.Computed[n - 1]) continue;
                CurrentRow = &row;
                CurrentSum = n;
                const double value = ComputeSum(row, n);
                row.Container.Sums[n - 1] = value;
                row.Container.Computed[n - 1] = true;
            }
        }
        CurrentRow = nullptr;
        CurrentSum = 0;
        return true;
    } catch (const TEvalExpError &e) {
        detail = FormulaErrorText(e) + QStringLiteral(" : ") + e.detail;
    } catch (const TRekEx &e) {
        // The chain below lists the sums of the cycle; naming the one met
        // again shows where it closes.
        kind = QStringLiteral("leiti rekursioon");
        detail = e.message() + QStringLiteral(": ") + (e.Found.Row ? e.Found.Row->GetListText() : QString())
            + QStringLiteral(" summa: Sum") + QString::number(e.Found.SumNr);
    } catch (const EAppError &e) {
        detail = e.message();
    } catch (const db::DbError &e) {
        detail = e.message();
    } catch (const std::exception &e) {
        detail = QString::fromUtf8(e.what());
    } catch (...) {
    }

    QString text = QStringLiteral("Rea: ") + (CurrentRow ? CurrentRow->GetListText() : QString())
        + QStringLiteral(" summa: Sum") + QString::number(CurrentSum) + QStringLiteral(" arvutamisel ") + kind
        + QLatin1Char(':');
    while (auto *ref = static_cast<TCalcSumRef *>(RecStack->Pop())) {
        text += QLatin1Char('\n') + (ref->Row ? ref->Row->GetListText() : QString())
            + QStringLiteral(" summa: Sum") + QString::number(ref->SumNr);
        delete ref;
    }
    if (!detail.isEmpty()) text += QLatin1Char('\n') + detail;
    CurrentRow = nullptr;
    CurrentSum = 0;
    ui::ShowError(text);
    return false;
}

void TCalcAruanne::freeStacks()
{
    if (RecStack)
        while (auto *ref = static_cast<TCalcSumRef *>(RecStack->Pop()))
            delete ref;
    delete RecStack;
    delete RowStack;
    RecStack = nullptr;
    RowStack = nullptr;
}
