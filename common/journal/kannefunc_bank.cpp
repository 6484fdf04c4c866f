// The bank-data functions of posting descriptions: the statement gives a
// bank id or a BIC, a sub-account leads back to its partner.

#include "common/dbcore/preferences.h"
#include "common/finders/otsija.h"
#include "common/journal/kanne.h"
#include "common/journal/kannefunc.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/ui/uiservice.h"

#include <QPointer>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace
{

using kanne::TFuncCall;

void SetPositiveOrNull(TFuncCall &c, int value)
{
    if (value > 0)
        c.Result.SetInt(value);
    else
        c.Result.SetNull();
}

void FnPangaPartnerityypiAllkonto(TFuncCall &c)
{
    int subAccount = 0;
    const QString bank = c.Text(1);
    if (dmOtsija && !bank.isEmpty()
        && !dmOtsija->GetPankData(bank, c.Module.trKanne, nullptr, &subAccount, nullptr))
        subAccount = 0;
    SetPositiveOrNull(c, subAccount);
}

void FnBicPangaId(TFuncCall &c)
{
    const QString bic = c.Text(1);
    int bankId = 0;
    if (!bic.isEmpty()) {
        db::Query &q
            = c.Select(QStringLiteral("SELECT PANK_ID FROM PANGAD WHERE BIC = :BIC ORDER BY PANK_ID"));
        q.ParamByName(QStringLiteral("BIC")).setValue(bic);
        q.Open();
        if (!q.IsEmpty()) bankId = q.FieldByName(QStringLiteral("PANK_ID"))->AsInteger();
        q.Close();
    }
    SetPositiveOrNull(c, bankId);
}

// The statement names learnt so far are kept in PVV_PART_VAST: a name
// confirmed often enough is taken silently, the others are asked about.
int PvvConfirmationsNeeded()
{
    const auto &preferences = ProgramPreferences();
    return preferences && preferences->PvvConfirmations >= 1 ? preferences->PvvConfirmations : 3;
}

void PvvDelete(TFuncCall &c, int key)
{
    db::Query &q = c.Change(QStringLiteral("DELETE FROM PVV_PART_VAST WHERE PVV_PART_V_ID = :ID"));
    q.ParamByName(QStringLiteral("ID")).setValue(key);
    q.ExecSQL();
}

// A reference number that names a record: the customer's reference of a
// sale, or the supplier's (creditor's) reference that a payment to the
// supplier carries and that the purchase keeps as its own reference. A
// customer's own number comes before a supplier's.
int PvvDirectReference(TFuncCall &c, const QString &reference, int &subAccount)
{
    subAccount = 0;
    db::Query &q = c.Select(QStringLiteral(
        "select ARVE_ID, ALLKONTO_NR from ARVE where (KLIENDI_VIIDE = :VIIDE OR OSTU_VIIDE = :VIIDE) "
        "AND AKG_ID = 1 ORDER BY CASE WHEN KLIENDI_VIIDE = :VIIDE THEN 0 ELSE 1 END, ARVE_ID"));
    q.ParamByName(QStringLiteral("VIIDE")).setValue(reference);
    q.Open();
    int arveId = 0;
    if (!q.IsEmpty()) {
        arveId = q.FieldByName(QStringLiteral("ARVE_ID"))->AsInteger();
        subAccount = q.FieldByName(QStringLiteral("ALLKONTO_NR"))->AsInteger();
    }
    q.Close();
    return arveId;
}

// The sub-account settled for a statement name while one entry is made: a
// description asks for the sub-account and for the reference of the same
// row, and the user answers for the name once.
struct PvvSettled {
    QPointer<TdmKanne> module;
    int headId = 0;
    QString name, reference, account;
    int subAccount = 0;
    int arveId = 0;
};

PvvSettled &LastPvvSettled()
{
    static PvvSettled settled;
    return settled;
}

int PvvAllkontoAsked(
    TFuncCall &c, const QString &name, const QString &reference, const QString &account, int &arveId)
{
    if (!reference.isEmpty()) {
        int subAccount = 0;
        arveId = PvvDirectReference(c, reference, subAccount);
        if (arveId > 0) return subAccount;
    }
    if (!dmOtsija) return 0;

    int usage = 0, subAccount = 0;
    QString subAccountName;
    const int key
        = dmOtsija->FindPvvPartnerAllkonto(name, c.Module.trKanne, 1, &usage, &subAccountName, &subAccount);
    if (key > 0 && subAccount == 0) PvvDelete(c, key);
    if (key > 0 && subAccount > 0) {
        if (usage > PvvConfirmationsNeeded()) return subAccount;
        const QString text = FillPlaces(_(QStringLiteral("Nimele '%s' vastab allkonto %s")),
                                 { name, QString::number(subAccount) })
            + QStringLiteral(": '") + subAccountName + QStringLiteral("'?");
        for (;;) {
            if (ui::messageBox(ui::mtConfirmation, ui::titleConfirm(), text, ui::mbYesNo) == ui::mrYes) {
                db::Query &q = c.Change(QStringLiteral(
                    "UPDATE PVV_PART_VAST SET KASUTATUD = :KASUTATUD WHERE PVV_PART_V_ID = :ID"));
                q.ParamByName(QStringLiteral("KASUTATUD")).setValue(usage + 1);
                q.ParamByName(QStringLiteral("ID")).setValue(key);
                q.ExecSQL();
                return subAccount;
            }
            const int answer = ui::messageBox(ui::mtConfirmation, ui::titleConfirm(),
                _(QStringLiteral("Kas kustutame vastavuse '%s' ?")).replace(QLatin1String("%s"), name),
                ui::mbYesNoCancel);
            if (answer == ui::mrCancel) continue;
            if (answer == ui::mrYes) PvvDelete(c, key);
            break;
        }
    }

    // A new correspondence: the partner's sub-account found or made.
    QString found;
    int number = 0;
    dmOtsija->FindPartnerAllkonto(name, c.Module.trKanne, found, &number, account);
    if (found.isEmpty() || number <= 0) return 0;
    db::Query &q = c.Change(QStringLiteral("INSERT INTO PVV_PART_VAST(PVV_PARTNER, ALLKONTO_NR, AKG_ID, "
                                           "PART_ID, KASUTATUD) VALUES(:NIMI, :ALLKONTO_NR, 1, NULL, 1)"));
    q.ParamByName(QStringLiteral("NIMI")).setValue(name);
    q.ParamByName(QStringLiteral("ALLKONTO_NR")).setValue(number);
    q.ExecSQL();
    return number;
}

// The partner sub-account of a statement name, with the direct reference
// first: that reference's record when the reference number names one.
// Returns the sub-account (0: none) and, through arveId, the record of a
// direct reference match. Within the entry being made the name is settled
// once: a second call for it takes the first call's outcome.
int PvvAllkonto(TFuncCall &c, int &arveId)
{
    arveId = 0;
    const QString name = c.Text(1);
    const QString reference = c.Text(2);
    const QString account = c.Text(3);
    if (name.isEmpty()) return 0;
    PvvSettled &last = LastPvvSettled();
    const int headId = c.Module.CurrentHeadId();
    if (headId > 0 && last.module == &c.Module && last.headId == headId && last.name == name
        && last.reference == reference && last.account == account) {
        arveId = last.arveId;
        return last.subAccount;
    }
    const int subAccount = PvvAllkontoAsked(c, name, reference, account, arveId);
    if (headId > 0) last = { &c.Module, headId, name, reference, account, subAccount, arveId };
    return subAccount;
}

// The one reference of the sub-account whose number the payment's
// explanation names ("Arve HU-3025"): a reference is named by its number or
// by the sub-account and the number, as the programs name the ones they
// add. 0 when no reference or more than one is named.
int PvvReferenceInExplanation(TFuncCall &c, int subAccount, const QString &explanation)
{
    static const QRegularExpression separators(QStringLiteral("[\\s,;:()\\[\\]\"']+"));
    QSet<QString> words;
    for (const QString &word : explanation.split(separators, Qt::SkipEmptyParts)) {
        QString w = word;
        while (w.endsWith(QLatin1Char('.')))
            w.chop(1);
        if (std::any_of(w.cbegin(), w.cend(), [](QChar ch) { return ch.isDigit(); }))
            words.insert(w.toUpper());
    }
    if (words.isEmpty()) return 0;
    const QString prefix = QString::number(subAccount) + QLatin1Char('-');
    db::Query &q = c.Select(
        QStringLiteral("select ARVE_ID, NIMI from ARVE where ALLKONTO_NR = :ALLKONTO_NR AND AKG_ID = 1"));
    q.ParamByName(QStringLiteral("ALLKONTO_NR")).setValue(subAccount);
    q.Open();
    int found = 0;
    bool several = false;
    for (; !q.Eof(); q.Next()) {
        QString number = q.FieldByName(QStringLiteral("NIMI"))->AsString().trimmed().toUpper();
        if (number.startsWith(prefix)) number = number.mid(prefix.size());
        if (number.isEmpty() || !words.contains(number)) continue;
        if (found > 0) several = true;
        found = q.FieldByName(QStringLiteral("ARVE_ID"))->AsInteger();
    }
    q.Close();
    return several ? 0 : found;
}

// The record found for a statement line keeps the line's reference number,
// so that the next payment with it is matched directly.
void PvvKeepReference(TFuncCall &c, const QString &reference, int subAccount, int arveId)
{
    if (reference.isEmpty()) return;
    db::Query &q = c.Change(QStringLiteral("UPDATE ARVE SET KLIENDI_VIIDE = :VIIDE, ALLKONTO_NR = "
                                           ":ALLKONTO_NR, AKG_ID = 1 where ARVE_ID = :ARVE_ID"));
    q.ParamByName(QStringLiteral("VIIDE")).setValue(reference);
    q.ParamByName(QStringLiteral("ALLKONTO_NR")).setValue(subAccount);
    q.ParamByName(QStringLiteral("ARVE_ID")).setValue(arveId);
    q.ExecSQL();
}

void FnAllkPvv(TFuncCall &c)
{
    c.Result.SetNull();
    int arveId = 0;
    const int subAccount = PvvAllkonto(c, arveId);
    if (subAccount > 0) c.Result.SetInt(subAccount);
}

// The reference of a statement line: a direct match of its reference
// number, else the user's choice among the references and open items of the
// name's sub-account. An open item chosen for a row being added fills that
// row's currency, account and dimensions from the item.
void FnArvePvv(TFuncCall &c)
{
    c.Result.SetNull();
    int arveId = 0;
    const int subAccount = PvvAllkonto(c, arveId);
    if (arveId > 0) return void(c.Result.SetInt(arveId));
    if (subAccount <= 0) return;

    const QString reference = c.Text(2);
    const QString account = c.Text(3);
    const QString explanation = c.Text(5);
    if (const int named = PvvReferenceInExplanation(c, subAccount, explanation); named > 0) {
        PvvKeepReference(c, reference, subAccount, named);
        return void(c.Result.SetInt(named));
    }
    const int kind = c.Has(4) ? c.Int(4) : 1;
    TdmKanne::TViiteValik v;
    v.Transaction = &c.Module.trKanne;
    v.Nimi = reference.isEmpty() ? QString() : QString::number(subAccount) + QLatin1Char('-') + reference;
    // The list opens on the sub-account's references: the name offered for
    // a new reference names none of them.
    if (!v.Nimi.isEmpty()) v.Otsing = QString::number(subAccount) + QLatin1Char('-');
    v.KontoNr = account;
    v.AllkontoNr = subAccount;
    v.SelgitusFilter = explanation;
    v.Pool = kind == 2 ? 2 : kind == 3 ? 1 : 0;
    v.Kuup = c.Module.GetKandeKuup(0);
    v.HeadId = c.Module.CurrentHeadId();
    TdmKanne::ChooseViide(v);
    if (v.ArveId.trimmed().isEmpty()) return;
    const QString chosen = v.ArveId.trimmed();

    db::Query &row = c.Module.quKandeRead;
    if (row.Active() && row.State() == db::DataSetState::Insert && !v.Kirjed.empty()
        && TdmKanne::TrimmedText(row.FieldByName(QStringLiteral("KONTO_NR"))) == account) {
        const TdmKanne::TOpenItem &item = v.Kirjed.front();
        auto current = [&row](const char *name) {
            return TdmKanne::TrimmedText(row.FieldByName(QLatin1String(name)));
        };
        if (!item.ValKood.isEmpty() && item.ValKood != current("VAL_KOOD"))
            c.Module.SetFieldText(row.FieldByName(QStringLiteral("VAL_KOOD")), item.ValKood);
        if (!item.KontoNr.isEmpty() && item.KontoNr != current("KONTO_NR"))
            c.Module.SetReaFieldText(QStringLiteral("KONTO_NR"), item.KontoNr);
        const std::pair<const char *, QString> dimensions[] = { { "KM_KOOD", item.KmKood },
            { "LEPING_ID", item.LepingId }, { "PROJEKT_ID", item.ProjektId } };
        for (const auto &[field, value] : dimensions)
            if (!value.isEmpty() && value != current(field))
                c.Module.SetReaFieldText(QLatin1String(field), value);
        if (!item.RiigiKood.isEmpty() && current("RIIGI_KOOD").isEmpty())
            c.Module.SetReaFieldText(QStringLiteral("RIIGI_KOOD"), item.RiigiKood);
    }
    bool ok = false;
    if (const int id = chosen.toInt(&ok); ok) PvvKeepReference(c, reference, subAccount, id);
    c.Result.SetText(chosen);
}

} // namespace

void kanne::AddBankFunctions(TFuncTable &t)
{
    t.Add(QStringLiteral("$ALLK_PVV"), 1, 3, FnAllkPvv);
    t.Add(QStringLiteral("$ARVE_PVV"), 1, 5, FnArvePvv);
    t.Add(QStringLiteral("$PANGA_PARTNERITYYPI_ALLKONTO"), 1, 1, FnPangaPartnerityypiAllkonto);
    t.Add(QStringLiteral("$BIC_PANGA_ID"), 1, 1, FnBicPangaId);
    t.Add(QStringLiteral("$ALLK_PART_ID"), 1, 1,
        [](TFuncCall &c) { SetPositiveOrNull(c, c.Module.GetAllkontoPartID(c.Int(1))); });
}
