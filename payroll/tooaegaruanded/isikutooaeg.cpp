/*
 * Reports one person's working time over a date range as a text of labelled lines.
 * IsikuTooaegKokku asks for the range and then the person, LoeIsikuTooaeg has the working-time
 * module compute the figures, and IsikuTooaegTekst lays them out with TunnidTekst writing each
 * number. The only state kept between calls is the range last confirmed, held in two file-level
 * dates for the life of the program.
 */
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
    // All figures start at zero, so a range that is refused still gives a complete report of
    // zeros.
    TIsikuTooaeg aeg;
    // A range without both ends, or turned round, holds no time.
    if (!algus.isValid() || !lopp.isValid() || lopp < algus) return aeg;
    // The range stands for the period and the employment alike: the
    // figures are those of the range's own days, wherever pay periods
    // begin and end, and nothing is read from totals stored earlier.
    const TTooaegKokku kokku = tg.ArvutaTooaegKokku(isik, algus, lopp, algus, lopp);
    aeg.norm = kokku.norm;
    aeg.graafik = kokku.graafik;
    aeg.tegelik = kokku.tegelik;
    aeg.algsaldo = kokku.jaak;
    aeg.yle = kokku.yle;
    aeg.pyhad = kokku.pyhad;
    aeg.puhkep = kokku.puhkep;
    aeg.oo = kokku.oo;
    aeg.ohtu = kokku.ohtu;
    aeg.paev = kokku.paev;
    // The returned flag tells whether kirjeldusteNorm may be shown; when it is false the report
    // prints a failure text in place of the number.
    aeg.kirjeldusteNormOk = tg.ArvutaNormKirjeldustest(isik, aeg.kirjeldusteNorm, algus, lopp, algus, lopp);
    return aeg;
}

QString TunnidTekst(double tunnid)
{
    // Two decimals are written first and then cut back: 7.5 becomes "7.50" and then "7.5", while
    // 10 becomes "10.00", "10." and then "10". The point stops the cutting, so the zero of the 10
    // itself stays.
    QString text = QString::number(RoundMoney(tunnid), 'f', 2);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.'))) text.chop(1);
    // A small negative value that rounds to nothing would otherwise be shown as "-0".
    if (text == QLatin1String("-0")) text = QStringLiteral("0");
    // The separator is exchanged last, because the steps above look for a plain point.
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
    // The opening balance is named only when it is not zero; the overtime of the period is always
    // given.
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
    // Without an open company or the person cards there is nothing to ask, and the call ends
    // without a message.
    if (!dmTooPalkFirma || !dmIsikuKaardid) return;
    {
        TfmBaasKuupVahe dialog(owner);
        // Zero stands for "no date" in the dialog and an invalid QDate stands for it here, so the
        // value is converted both ways.
        dialog.SetStartDate(RememberedStart.isValid() ? rtl::toDateTime(RememberedStart) : 0);
        dialog.SetLopuKuupaev(RememberedEnd.isValid() ? rtl::toDateTime(RememberedEnd) : 0);
        dialog.btCancel->setVisible(true);
        if (ui::execModal(&dialog) != ui::mrOk) return;
        const rtl::TDateTime start = dialog.GetStartDate();
        const rtl::TDateTime end = dialog.GetEndDate();
        // The range is remembered before the person is chosen, so cancelling the person list still
        // keeps it for the next call.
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
        // The module is made for this one calculation. The block ends it and the hourglass before
        // the message box waits for the user.
        TdmTooGraafikud tg(*dmTooPalkFirma);
        const TIsikuTooaeg aeg = LoeIsikuTooaeg(tg, isik, RememberedStart, RememberedEnd);
        text = IsikuTooaegTekst(isik, chosen.Name, RememberedStart, RememberedEnd, aeg);
    }
    ui::ShowMessage(text);
}
