/*
 * Checks the rows of a journal entry against the rules of their accounts before the entry goes on,
 * and asks the user or refuses when something is wrong. CheckKandeRead walks the rows of
 * quKandeRead, tests whether each account is in use on the entry day of quKandeHead, and leaves
 * the rest to CheckReaDimensions, which reads the current row, so the row position is shared state
 * between them. Findings gather in one text, shown once after the walk. Their kind and the entry
 * date decide whether the user may continue.
 */
#include "common/dbcore/maindata.h"
#include "common/journal/kanne.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "platform/rtl/scopeguard.h"
#include "platform/ui/uiservice.h"

#include <QWidget>

namespace
{

// The row dimensions that an account's rules govern, in the order in which
// they are tested and reported; the label stands in for a field that has no
// display label of its own.
struct TDimensionRule {
    const char *field;
    // Index into the account's Reeglid, so the order of the table can differ from that of the
    // enum.
    kanne::TKontoReegel rule;
    const char *label;
    // Set for the four rules that are loaded only with a state-accounting chart;
    // CheckReaDimensions skips them without one.
    bool stateAccounting;
};

const TDimensionRule DimensionRules[] = {
    { "ALLKONTO_NR", kanne::krAK, "AK", false },
    { "ARVE_ID", kanne::krArve, "Viide", false },
    { "LEPING_ID", kanne::krLeping, "Leping", false },
    { "PROJEKT_ID", kanne::krProjekt, "Projekt", false },
    { "KM_KOOD", kanne::krKMKood, "Km.kood", false },
    { "RIIGI_KOOD", kanne::krRiigiKood, "Riik", false },
    { "PVK_KOOD", kanne::krPVKKood, "PV.KL", false },
    { "OMAKAPIT_KOOD", kanne::krOmaKapit, "Okkl", false },
    { "OBJKL_KOOD", kanne::krObjKl, "Obkl", false },
    { "TEGEVUSALA_KOOD", kanne::krTegevusala, "Takl", false },
    { "EMTAK_KOOD", kanne::krEMTAK, "EMTAK", false },
    { "R_TEH_PART_KOOD", kanne::krRTehPart, "TP", true },
    { "R_TEGEVUSALA_KOOD", kanne::krRTegevusala, "TT", true },
    { "R_ALLIKAS_KOOD", kanne::krRAllikas, "A", true },
    { "R_RAHAVOO_KOOD", kanne::krRRahavoog, "R", true },
};

QString DimensionLabel(const db::Field &field)
{
    if (!field.DisplayLabel.isEmpty()) return field.DisplayLabel;
    // Without a display label, ARVE_ID is reported as "Viide"; a field outside the table falls
    // back to its own name.
    for (const TDimensionRule &r : DimensionRules)
        if (field.FieldName() == QLatin1String(r.field)) return QString::fromLatin1(r.label);
    return field.FieldName();
}

void AppendQuoted(QString &list, const QString &label)
{
    if (!list.isEmpty()) list += QStringLiteral(", ");
    list += QLatin1Char('\'') + label + QLatin1Char('\'');
}

// Drops the time of day, so that dates compare by day: 45000.75 becomes 45000.
int WholeDays(rtl::TDateTime v)
{
    return int(rtl::dateOf(v));
}

// The entry date of the head in whole days; 0 when there is none.
int HeadEntryDay(const db::Query &head)
{
    if (!head.Active() || head.IsEmpty()) return 0;
    const db::Field *f = head.FindField(QStringLiteral("KANDE_KUUP"));
    if (!f || f->IsNull()) return 0;
    return WholeDays(rtl::toDateTime(f->AsDate()));
}

} // namespace

QString TdmKanne::GetCheckText(int code)
{
    // A code without a text here, such as -16, gives an empty string.
    switch (code) {
    case -12:
        return _(QStringLiteral("Kandereal puudub summa"));
    case -13:
        return _(QStringLiteral("Kandereal puudub konto"));
    case -14:
        return _(QStringLiteral("Kandel puuduvad read"));
    case -15:
        return _(QStringLiteral("Kanne pole tasakaalus"));
    case -17:
        return _(QStringLiteral("Kandel ei ole rahavood tasakaalus"));
    default:
        return QString();
    }
}

bool TdmKanne::CheckDimensionRule(const db::Field &field, int rule, QString &keelatud, QString &kohustuslik)
{
    // Rule 3 makes the field mandatory and rule 1 forbids it; with other values the field may be
    // filled or left null. The test is for null, so a stored 0 counts as filled.
    if (rule == 3 && field.IsNull()) {
        AppendQuoted(kohustuslik, DimensionLabel(field));
        return false;
    }
    if (rule == 1 && !field.IsNull()) {
        AppendQuoted(keelatud, DimensionLabel(field));
        return false;
    }
    return true;
}

bool TdmKanne::RowIsDebit(const db::Field *debit, const db::Field *credit)
{
    // A missing field, a null and a zero all count as no amount.
    const auto nonZero = [](const db::Field *f) { return f && !f->IsNull() && f->AsFloat() != 0; };
    if (nonZero(debit)) return true;
    if (nonZero(credit)) return false;
    // Neither side has an amount: a debit of 0 still makes a debit row, a null one a credit row.
    return debit && !debit->IsNull();
}

bool TdmKanne::CheckReaDimensions(QString *teade, bool *raske)
{
    const auto konto = GetKontoAndmed(QString());
    // Without account data there are no rules to test, so the row passes.
    if (!konto) return true;

    QString keelatud, kohustuslik;
    for (const TDimensionRule &r : DimensionRules) {
        if (r.stateAccounting && !Main.StateAccounting) continue;
        // A dimension whose column the query lacks is skipped, whereas RVK_ID and the two sums
        // below must be there.
        const db::Field *f = quKandeRead.FindField(QLatin1String(r.field));
        if (f) CheckDimensionRule(*f, konto->Reeglid[r.rule], keelatud, kohustuslik);
    }

    QString rahavoog;
    const db::Field *rvk = quKandeRead.FieldByName(QStringLiteral("RVK_ID"));
    // Cash-flow classes are tested only on rows whose account is not marked OnRahaKonto.
    if (!rvk->IsNull() && !konto->OnRahaKonto) {
        const bool deebet = RowIsDebit(quKandeRead.FieldByName(QStringLiteral("D_SUM_VAL")),
            quKandeRead.FieldByName(QStringLiteral("K_SUM_VAL")));
        const QString &lubatud = deebet ? konto->LubatudRVKD : konto->LubatudRVKK;
        // A class is found only whole, between ";" separators, never as the
        // start of a longer code; the last one may come without its ";".
        QString otsitav = QLatin1Char(';') + lubatud;
        // With the list "12;123" the text searched is ";12;123;": class 12 is found as ";12;",
        // while class 1 is not.
        if (!otsitav.endsWith(QLatin1Char(';'))) otsitav += QLatin1Char(';');
        // An empty list allows every class.
        if (!lubatud.isEmpty()
            && !otsitav.contains(
                QLatin1Char(';') + TrimBlanksAndControls(rvk->AsString()) + QLatin1Char(';')))
            rahavoog = (deebet ? _(QStringLiteral("Deebetis on lubatud ainult rahavoo klassifikaatorid %s"))
                               : _(QStringLiteral("Kreeditis on lubatud ainult rahavoo klassifikaatorid %s")))
                           .replace(QLatin1String("%s"), lubatud);
    }

    if (kohustuslik.isEmpty() && keelatud.isEmpty() && rahavoog.isEmpty()) return true;

    QString aruanne = _(QStringLiteral("Konto")) + QLatin1Char(' ') + RowText("KONTO_NR") + QLatin1Char(':');
    if (!kohustuslik.isEmpty())
        aruanne += QStringLiteral("\r\n* ") + _(QStringLiteral("Kohustuslik täita:")) + QLatin1Char(' ')
            + kohustuslik;
    if (!keelatud.isEmpty())
        aruanne += QStringLiteral("\r\n* ") + _(QStringLiteral("Ei ole lubatud täita:")) + QLatin1Char(' ')
            + keelatud;
    if (!rahavoog.isEmpty()) aruanne += QStringLiteral("\r\n* ") + rahavoog;

    if (teade) *teade += aruanne + QStringLiteral("\r\n\r\n");
    // A cash-flow finding alone is not severe. The flag is written only when the row fails, so the
    // caller sets it to false first.
    if (raske) *raske = !kohustuslik.isEmpty() || !keelatud.isEmpty();
    return false;
}

bool TdmKanne::CheckKandeRead()
{
    const int kandeKuup = HeadEntryDay(quKandeHead);
    const QDate range = Main.AccountRulesStrictFrom;
    const bool rangeSet = range.isValid() && WholeDays(rtl::toDateTime(range)) != 0;
    // Dimension errors can be overridden before the strict date and block from that day on; with
    // no strict date set they can always be overridden.
    bool pehme = !(rangeSet && kandeKuup >= WholeDays(rtl::toDateTime(range)));

    QString teade;
    bool kontoPole = false;
    bool dimensiooniViga = false;
    int raskeRida = -1;
    int kergeRida = -1;

    quKandeRead.DisableControls();
    // Turns the controls back on at every way out, also when a check throws.
    const auto enable = rtl::onScopeExit([this] { quKandeRead.EnableControls(); });
    for (quKandeRead.First(); !quKandeRead.Eof(); quKandeRead.Next()) {
        const auto konto = GetKontoAndmed(QString());
        // The first and last day of use both count as in use. An entry without a date has day 0,
        // which lies before any later start day.
        const bool eiKasutusel = konto
            && ((konto->KasutuselAlates != 0 && kandeKuup < WholeDays(konto->KasutuselAlates))
                || (konto->KasutuselKuni != 0 && WholeDays(konto->KasutuselKuni) < kandeKuup));
        if (eiKasutusel) {
            teade += _(QStringLiteral("Konto %s ei ole kasutusel!"))
                         .replace(QLatin1String("%s"), RowText("KONTO_NR"))
                + QStringLiteral("\r\n\r\n");
            kontoPole = true;
            if (raskeRida < 0) raskeRida = quKandeRead.RecNo();
            // The dimensions of an account that is not in use are not tested as well.
            continue;
        }
        bool raske = false;
        if (!CheckReaDimensions(&teade, &raske)) {
            if (raske) {
                dimensiooniViga = true;
                if (raskeRida < 0) raskeRida = quKandeRead.RecNo();
            } else if (kergeRida < 0) {
                kergeRida = quKandeRead.RecNo();
            }
        }
    }

    if (teade.isEmpty()) return true;

    // Each finding has set one of the two row numbers, so one is valid here. A severe row wins
    // over an earlier light one: light in row 2 and severe in row 5 goes to row 5.
    quKandeRead.setRecNo(raskeRida >= 0 ? raskeRida : kergeRida);
    // An account not in use blocks whatever the date, and cash-flow findings alone can be
    // overridden even after the strict date. Only dimension errors keep the answer the date gave.
    if (kontoPole)
        pehme = false;
    else if (!dimensiooniViga)
        pehme = true;

    teade += pehme ? _(QStringLiteral("Kas ikka soovite selliste andmetega jätkata?"))
                   : _(QStringLiteral("Ei saa selliste andmetega jätkata!"));
    const QString pealkiri = Owner() ? Owner()->windowTitle() : _(QStringLiteral("Kanne"));
    // Any answer other than OK stops the entry.
    if (pehme)
        return ui::messageBox(ui::mtWarning, pealkiri, teade, ui::mbOKCancel, ui::mbCancel) == ui::mrOk;
    ui::messageBox(ui::mtWarning, pealkiri, teade, ui::mbOK);
    return false;
}
