// The choice of a row's reference or of the open items it settles. The
// lists themselves are windows of the subledger above this module; they are
// installed at start-up and reached through one callback.
#include "common/finders/otsija.h"
#include "common/journal/kanne.h"
#include "common/shell/conversions.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "platform/db/field.h"

#include <QtMath>

#include <algorithm>

namespace
{

TdmKanne::TViiteValija &InstalledViiteValija()
{
    static TdmKanne::TViiteValija valija;
    return valija;
}

// The head's STATE; -1 when no entry is open.
int ViideHeadState(const db::Query &head)
{
    if (!head.Active() || head.IsEmpty()) return -1;
    return head.FieldByName(QStringLiteral("STATE"))->AsInteger();
}

// A rate below 0 means none was found and the user gave none: the choice
// stops where it is, the rows already posted staying.
struct TViiteKatkestus {
};

// What the chooser is given for the current row: the search, the name a new
// reference is proposed under, the balance left to settle and the row.
TdmKanne::TViiteValik RowViiteValik(
    TdmKanne &k, const QString &otsing, const QString &nimi, bool pooleSuunas, bool muudetav)
{
    const db::Field *fAk = k.quKandeRead.FieldByName(QStringLiteral("ALLKONTO_NR"));
    auto head = [&k](const char *name) { return k.quKandeHead.FieldByName(QLatin1String(name)); };
    auto row = [&k](const char *name) { return k.quKandeRead.FieldByName(QLatin1String(name)); };
    TdmKanne::TViiteValik v;
    v.Otsing = otsing;
    v.Transaction = &k.trKanne;
    v.Pool = pooleSuunas ? k.ViiteOtsinguPool : 0;
    v.Nimi = nimi;
    // What the user typed is also the name a new reference is proposed
    // under, unless it is a number (the id the list searches); otherwise the
    // row's sub-account and the document number.
    const QString typed = otsing.trimmed();
    if (v.Nimi.isEmpty() && !typed.isEmpty()
        && !std::all_of(typed.begin(), typed.end(), [](QChar c) { return c.isDigit(); }))
        v.Nimi = typed;
    if (v.Nimi.isEmpty()) {
        if (!fAk->IsNull()) v.Nimi = fAk->AsString().trimmed() + QLatin1Char('-');
        v.Nimi += TdmKanne::TrimmedText(head("DOK_TEG_NR"));
    }
    if (v.Pool > 0 && muudetav) v.SelgitusFilter = k.GetSelgitusFilter();
    v.MitmikValik = muudetav;

    // What the entry lacks without the current row.
    const bool browsing = k.quKandeRead.State() == db::DataSetState::Browse;
    const bool rowThere = !k.quKandeRead.IsEmpty() || k.quKandeRead.Editing();
    if (k.Summad.SegaValuuta) {
        v.Saldo = k.Summad.Vahe;
        v.SaldoVal = TdmKanne::TrimmedText(head("PVAL_KOOD"));
        if (browsing && rowThere)
            v.Saldo -= row("D_SUM")->AsFloat() - row("K_SUM")->AsFloat();
        else if (!browsing)
            v.Saldo -= k.Summad.AlgReaVahe;
    } else {
        v.Saldo = k.Summad.ValVahe;
        v.SaldoVal = TdmKanne::TrimmedText(head("VAL_KOOD"));
        if (browsing && rowThere)
            v.Saldo -= row("D_SUM_VAL")->AsFloat() - row("K_SUM_VAL")->AsFloat();
        else if (!browsing)
            v.Saldo -= k.Summad.AlgReaValVahe;
    }
    v.Kuup = k.GetKandeKuup(0);
    if (muudetav) {
        v.KoguVolgLubatud = true;
        v.KoguVolg = TdmKanne::KoguVolaSaldo;
    }
    v.ReaId = rowThere ? row("REA_ID")->AsInteger() : 0;
    v.HeadId = head("HEAD_ID")->AsInteger();
    v.ValKood = TdmKanne::TrimmedText(row("VAL_KOOD"));
    v.AllkontoNr = fAk->AsInteger();
    v.KontoNr = TdmKanne::TrimmedText(row("KONTO_NR"));
    return v;
}

// The entry's base currency and day, by which an item in another currency
// is converted; a rate the user declines to give ends the choice.
struct TViiteRates {
    TdmKanne &k;
    QString pval;
    rtl::TDateTime kandeKuup = 0;
    double rate(const QString &valuuta) const
    {
        const double r = k.GetKursMainData(valuuta, pval, kandeKuup);
        if (r < 0) throw TViiteKatkestus {};
        return r;
    }
};

// The item's dimensions, each when it came with one.
void SetViiteDimensions(TdmKanne &k, const TdmKanne::TOpenItem &item)
{
    auto setIfNew = [&k](const char *name, const QString &value) {
        if (!value.isEmpty()
            && value != TdmKanne::TrimmedText(k.quKandeRead.FieldByName(QLatin1String(name))))
            k.SetReaFieldText(QLatin1String(name), value);
    };
    setIfNew("KM_KOOD", item.KmKood);
    setIfNew("LEPING_ID", item.LepingId);
    setIfNew("PROJEKT_ID", item.ProjektId);
    if (!item.RiigiKood.isEmpty() && k.quKandeRead.FieldByName(QStringLiteral("RIIGI_KOOD"))->IsNull())
        k.SetReaFieldText(QStringLiteral("RIIGI_KOOD"), item.RiigiKood);
}

// The first item's amount on the current row, on the side the choice was
// made for; true when the entry's balance limited it.
bool SetFirstViiteAmount(
    TdmKanne &k, const TdmKanne::TViiteValik &v, const TdmKanne::TOpenItem &esimene, const TViiteRates &rates)
{
    auto row = [&k](const char *name) { return k.quKandeRead.FieldByName(QLatin1String(name)); };
    bool piiratud = false;
    double rest = k.Summad.Vahe;
    if (k.quKandeRead.State() == db::DataSetState::Edit) rest -= k.Summad.AlgReaVahe;
    double rate = 1;
    const double summa = esimene.Summa;
    double tasuda = summa;
    if (!v.KoguVolg && rates.pval != esimene.ValKood) {
        rate = rates.rate(esimene.ValKood);
        tasuda = RoundMoney(rate * summa);
    }
    if (v.Pool == 1) {
        if (!v.KoguVolg && rest < 0) {
            rest = -rest;
            tasuda = std::min(tasuda, rest);
            piiratud = true;
        }
        row("K_SUM_VAL")->Clear();
        row("D_SUM_VAL")->setAsFloat(piiratud ? std::min(RoundMoney(tasuda / rate), summa) : summa);
    } else {
        if (!v.KoguVolg && rest > 0) {
            tasuda = std::min(tasuda, rest);
            piiratud = true;
        }
        row("D_SUM_VAL")->Clear();
        row("K_SUM_VAL")->setAsFloat(piiratud ? std::min(RoundMoney(tasuda / rate), summa) : summa);
    }
    return piiratud;
}

// The further items, a row each, until the entry balances when the first
// was limited.
void AddViiteItemRows(TdmKanne &k, const TdmKanne::TViiteValik &v, bool piiratud, const TViiteRates &rates)
{
    auto row = [&k](const char *name) { return k.quKandeRead.FieldByName(QLatin1String(name)); };
    if (k.quKandeRead.State() != db::DataSetState::Browse) k.PostKandeRida();
    for (size_t i = 1; i < v.Kirjed.size(); ++i) {
        const TdmKanne::TOpenItem &item = v.Kirjed[i];
        const double rest = k.Summad.Vahe;
        if (piiratud && qAbs(rest) < 0.00005) break; // the entry balances
        k.quKandeRead.Append();
        k.SetReaFieldText(QStringLiteral("KONTO_NR"), item.KontoNr);
        k.SetReaFieldText(QStringLiteral("ALLKONTO_NR"), QString::number(item.AllkontoNr));
        row("VAL_KOOD")->setAsString(item.ValKood);
        SetViiteDimensions(k, item);
        if (!item.ArveId.isEmpty()) row("ARVE_ID")->setAsString(item.ArveId);
        const double summa = item.Summa;
        double rate = 1;
        double tasuda = summa;
        if (piiratud && rates.pval != item.ValKood) {
            rate = rates.rate(item.ValKood);
            tasuda = RoundMoney(rate * summa);
        }
        if (item.Pool == 1) {
            if (piiratud && rest < 0) tasuda = std::min(tasuda, -rest);
            row("D_SUM_VAL")->setAsFloat(piiratud ? std::min(RoundMoney(tasuda / rate), summa) : summa);
        } else {
            if (piiratud && rest > 0) tasuda = std::min(tasuda, rest);
            row("K_SUM_VAL")->setAsFloat(piiratud ? std::min(RoundMoney(tasuda / rate), summa) : summa);
        }
        k.SetDefaultRVKlass(true);
        k.PostKandeRida();
    }
}

} // namespace

bool TdmKanne::KoguVolaSaldo = false;

void TdmKanne::InstallViiteValija(TViiteValija valija)
{
    InstalledViiteValija() = std::move(valija);
}

bool TdmKanne::HasViiteValija()
{
    return bool(InstalledViiteValija());
}

QString TdmKanne::GetSelgitusFilter()
{
    auto head = [this](const char *name) {
        return TdmKanne::TrimmedText(quKandeHead.FieldByName(QLatin1String(name)));
    };
    QString eesliide = head("DOK_TEG_NIMI");
    if (eesliide.isEmpty()) eesliide = GetDokTyypNimi(QString());
    const QString dokNr = head("DOK_TEG_NR");
    if (!dokNr.isEmpty()) eesliide += QLatin1Char(' ') + dokNr + QLatin1Char('.');
    const QString partner = head("PART_NIMI");
    if (!partner.isEmpty()) eesliide += QLatin1Char(' ') + partner + QLatin1Char('.');
    QString selgitus = quKandeHead.FieldByName(QStringLiteral("KANDE_SELGITUS"))->AsString();
    if (!eesliide.isEmpty()) selgitus.remove(eesliide, Qt::CaseInsensitive);
    return selgitus;
}

void TdmKanne::ChooseViide(TViiteValik &valik)
{
    TViiteValija &valija = InstalledViiteValija();
    if (!valija) finders::RaiseChooserNotAvailable(_(QStringLiteral("Viidete valik")));
    valija(valik);
}

void TdmKanne::ChooseRowViide(const QString &otsing, const QString &nimi, bool post, bool pooleSuunas)
{
    if (!HasViiteValija()) finders::RaiseChooserNotAvailable(_(QStringLiteral("Viidete valik")));

    db::Field *fAk = quKandeRead.FieldByName(QStringLiteral("ALLKONTO_NR"));
    const int state = ViideHeadState(quKandeHead);
    const bool muudetav = state == ksRedigeerimisel || state == ksUus;
    auto head = [this](const char *name) { return quKandeHead.FieldByName(QLatin1String(name)); };
    auto row = [this](const char *name) { return quKandeRead.FieldByName(QLatin1String(name)); };
    const bool browsing = quKandeRead.State() == db::DataSetState::Browse;
    const bool rowThere = !quKandeRead.IsEmpty() || quKandeRead.Editing();

    TViiteValik v = RowViiteValik(*this, otsing, nimi, pooleSuunas, muudetav);
    const int algAk = v.AllkontoNr;
    const bool algAkNull = fAk->IsNull();
    ChooseViide(v);
    if (muudetav) KoguVolaSaldo = v.KoguVolg;
    if ((v.ArveId.isEmpty() && !v.Valitud) || !muudetav || !rowThere) return;
    if (v.Valitud && v.Kirjed.empty()) return;

    const TOpenItem esimene = v.Kirjed.empty() ? TOpenItem {} : v.Kirjed.front();
    const TViiteRates rates { *this, TdmKanne::TrimmedText(head("PVAL_KOOD")),
        rtl::toDateTime(head("KANDE_KUUP")->AsDate()) };
    try {
        if (browsing) quKandeRead.Edit();
        if (!esimene.ValKood.isEmpty() && esimene.ValKood != TdmKanne::TrimmedText(row("VAL_KOOD")))
            SetFieldText(row("VAL_KOOD"), esimene.ValKood);
        if (v.Valitud && esimene.KontoNr != TdmKanne::TrimmedText(row("KONTO_NR")))
            SetReaFieldText(QStringLiteral("KONTO_NR"), esimene.KontoNr);
        // The first item's sub-account is not this row's: the row keeps the
        // one it had.
        if (fAk->IsNull() != algAkNull || (!algAkNull && fAk->AsInteger() != algAk))
            SetReaFieldText(QStringLiteral("ALLKONTO_NR"), algAkNull ? QString() : QString::number(algAk));
        if (v.Valitud) SetViiteDimensions(*this, esimene);
        row("ARVE_ID")->setAsString(v.ArveId);

        bool piiratud = false;
        if (v.Pool == 1 || v.Pool == 2) {
            piiratud = SetFirstViiteAmount(*this, v, esimene, rates);
            SetDefaultRVKlass(true);
            if (post) PostKandeRida();
        }
        if (v.Kirjed.size() > 1) AddViiteItemRows(*this, v, piiratud, rates);
    } catch (const TViiteKatkestus &) {
    }
}
