#include "payroll/tooaegaruanded/isikutooaeg.h"

#include "common/dbcore/maindata.h"
#include "common/registers/personcardlist.h"
#include "common/registers/personcards.h"
#include "common/shell/conversions.h"
#include "common/shell/hourglass.h"
#include "common/shell/kuupvahe.h"
#include "common/shell/language.h"
#include "common/shell/owncontrols.h"
#include "payroll/paydata/toograafikud.h"
#include "platform/db/query.h"
#include "platform/rtl/formatsettings.h"
#include "platform/ui/uiservice.h"

#include <QPushButton>

namespace
{

// The range last confirmed in this run of the program; invalid at start.
QDate RememberedStart, RememberedEnd;

QString dateText(const QDate &date)
{
    return date.isValid() ? DateToText(rtl::toDateTime(date)) : QString();
}

} // namespace

TIsikuTooaeg LoeIsikuTooaeg(TdmTooGraafikud &tg, int isik, const QDate &algus, const QDate &lopp)
{
    TIsikuTooaeg aeg;
    // A range without both ends, or turned round, holds no time.
    if (!algus.isValid() || !lopp.isValid() || lopp < algus) return aeg;
    db::Transaction &tr = tg.Palk().trTooPalkFirma;
    tr.ensureStarted();
    db::SqlStatement sql(&tr);
    sql.setSQL(QStringLiteral(
        "select count(*), sum(TG_NORM_TUNDE), sum(TG_KOKKU_TUNDE), sum(TA_KOKKU_TUNDE), sum(TA_YLE_TUNDE), "
        "sum(TA_PYHAD_TUNDE), sum(TA_PUHKEP_TUNDE), sum(TA_OO_TUNDE), sum(TA_OHTU_TUNDE), sum(TA_PAEV_TUNDE) "
        "from TOOAEG_KOKKU where I_K_ID = :I_K_ID and P_PER_ALGUS >= :ALGUS and P_PER_LOPP <= :LOPP"));
    sql.ParamByName(QStringLiteral("I_K_ID")).setAsInteger(isik);
    sql.ParamByName(QStringLiteral("ALGUS")).setAsDate(algus);
    sql.ParamByName(QStringLiteral("LOPP")).setAsDate(lopp);
    sql.ExecQuery();
    const auto num = [&sql](int i) { return sql.IsNull(i) ? 0.0 : sql.AsFloat(i); };
    aeg.stored = !sql.Eof() && sql.AsInteger(0) > 0;
    if (aeg.stored) {
        aeg.norm = num(1);
        aeg.graafik = num(2);
        aeg.tegelik = num(3);
        aeg.yle = num(4);
        aeg.pyhad = num(5);
        aeg.puhkep = num(6);
        aeg.oo = num(7);
        aeg.ohtu = num(8);
        aeg.paev = num(9);
    }
    sql.Close();

    // What the earlier periods left over: the time given off counts as
    // taken, as in every other place the balance is shown.
    sql.setSQL(
        QStringLiteral("select sum(TA_YLE_TUNDE - TA_YLE_TUNDE_TASUDA - coalesce(TA_YLE_T_TYHIST, 0) - "
                       "coalesce(TA_YLE_T_AJA_KOMP, 0)) from TOOAEG_KOKKU "
                       "where I_K_ID = :I_K_ID and P_PER_LOPP < :ALGUS"));
    sql.ParamByName(QStringLiteral("I_K_ID")).setAsInteger(isik);
    sql.ParamByName(QStringLiteral("ALGUS")).setAsDate(algus);
    sql.ExecQuery();
    aeg.algsaldo = num(0);
    sql.Close();

    if (!aeg.stored) {
        const TTooaegKokku kokku = tg.ArvutaTooaegKokku(isik, algus, lopp, algus, lopp);
        aeg.norm = kokku.norm;
        aeg.graafik = kokku.graafik;
        aeg.tegelik = kokku.tegelik;
        aeg.yle = kokku.yle;
        aeg.pyhad = kokku.pyhad;
        aeg.puhkep = kokku.puhkep;
        aeg.oo = kokku.oo;
        aeg.ohtu = kokku.ohtu;
        aeg.paev = kokku.paev;
    }
    aeg.kirjeldusteNormOk = tg.ArvutaNormKirjeldustest(isik, aeg.kirjeldusteNorm, algus, lopp, algus, lopp);
    return aeg;
}

QString TunnidTekst(double tunnid)
{
    QString text = QString::number(RoundMoney(tunnid), 'f', 2);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.'))) text.chop(1);
    if (text == QLatin1String("-0")) text = QStringLiteral("0");
    text.replace(QLatin1Char('.'), rtl::formatSettings().DecimalSeparator);
    return text;
}

QString IsikuTooaegTekst(
    int isik, const QString &nimi, const QDate &algus, const QDate &lopp, const TIsikuTooaeg &aeg)
{
    const QString sp = QStringLiteral(" ");
    QStringList lines;
    lines << _(QStringLiteral("Isik")) + QStringLiteral(" ID=") + QString::number(isik) + sp;
    lines << nimi;
    lines << _(QStringLiteral("Periood:")) + sp + dateText(algus) + QStringLiteral("...") + dateText(lopp);
    lines << _(QStringLiteral("Normtööaeg graafikust:")) + sp + TunnidTekst(aeg.norm) + QStringLiteral(", ")
            + _(QStringLiteral("graafikuliikidest:")) + sp
            + (aeg.kirjeldusteNormOk ? TunnidTekst(aeg.kirjeldusteNorm) : _(QStringLiteral("ei õnnestunud")));
    lines << _(QStringLiteral("Planeeritud tööaeg:")) + sp + TunnidTekst(aeg.graafik);
    lines << _(QStringLiteral("Teg.tööaeg:")) + sp + TunnidTekst(aeg.tegelik);
    lines << _(QStringLiteral("Ületunnid")) + sp
            + (aeg.algsaldo == 0 ? QString()
                                 : QStringLiteral(": algsaldo: ") + TunnidTekst(aeg.algsaldo) + sp)
            + QStringLiteral("perioodil: ") + TunnidTekst(aeg.yle);
    lines << _(QStringLiteral("Riigipühade aeg:")) + sp + TunnidTekst(aeg.pyhad);
    lines << _(QStringLiteral("Puhkepäevade aeg:")) + sp + TunnidTekst(aeg.puhkep);
    lines << _(QStringLiteral("Öine aeg:")) + sp + TunnidTekst(aeg.oo);
    lines << _(QStringLiteral("Õhtune aeg:")) + sp + TunnidTekst(aeg.ohtu);
    lines << _(QStringLiteral("Päevane aeg:")) + sp + TunnidTekst(aeg.paev);
    return lines.join(QStringLiteral("\r\n"));
}

void IsikuTooaegKokku(QWidget *owner)
{
    if (!dmTooPalkFirma || !dmIsikuKaardid) return;
    {
        TfmBaasKuupVahe dialog(owner);
        dialog.edAlgusKuupaev->setText(dateText(RememberedStart));
        dialog.edLopuKuupaev->setText(dateText(RememberedEnd));
        dialog.btCancel->setVisible(true);
        if (ui::execModal(&dialog) != ui::mrOk) return;
        const rtl::TDateTime start = dialog.GetStartDate();
        const rtl::TDateTime end = dialog.GetEndDate();
        RememberedStart = start > 0 ? rtl::toQDate(start) : QDate();
        RememberedEnd = end > 0 ? rtl::toQDate(end) : QDate();
    }

    QString name;
    TChosenIsikuKaart chosen;
    const int isik
        = registers::ChooseIsikuKaart(QString(), &dmIsikuKaardid->trIsikuKaardid, name, 0, false, &chosen);
    if (isik <= 0) return;

    QString text;
    {
        TMyHourGlass wait;
        TdmTooGraafikud tg(*dmTooPalkFirma);
        const TIsikuTooaeg aeg = LoeIsikuTooaeg(tg, isik, RememberedStart, RememberedEnd);
        text = IsikuTooaegTekst(isik, chosen.Name, RememberedStart, RememberedEnd, aeg);
    }
    ui::ShowMessage(text);
}
