/*
 * Runs two reports about one person at one date. Both start by choosing the person and asking the
 * date, then let the payroll module's engine compute with a selection that names the report
 * wanted. The balance report ends there, while the average-pay report goes on to copy the tables
 * the engine left in the module into memory tables and show them as two modal lists. The lists
 * therefore depend on the engine having run just before them.
 */
#include "payroll/keskmaruanded/keskmaruanded.h"

#include "common/dbcore/maindata.h"
#include "common/registers/personcardlist.h"
#include "common/registers/personcards.h"
#include "common/registers/selectionlists.h"
#include "common/shell/conversions.h"
#include "common/shell/hourglass.h"
#include "common/shell/language.h"
#include "payroll/paydata/puhkusekeskm.h"
#include "payroll/paydata/toopalkfirma.h"
#include "platform/db/memtable.h"
#include "platform/rtl/formatsettings.h"
#include "platform/ui/uiservice.h"

namespace
{

// Each report keeps its own date while the program runs.
QDate SeisuKuupaev, KeskmiseKuupaev;

QString aruandeKuup(const QDate &date)
{
    return db::formatDateTime(rtl::formatSettings().ShortDateFormat, QDateTime(date, QTime(0, 0)));
}

QString aruandeFormat(QString format, const QString &first, const QString &second)
{
    // The second search starts behind the inserted text, so a "%s" inside the first value is not
    // taken for the second place. With "a %s b %s" and "Mari" the first place is at 2 and the
    // search goes on from 6.
    const int at = format.indexOf(QLatin1String("%s"));
    if (at >= 0) format.replace(at, 2, first);
    const int next = format.indexOf(QLatin1String("%s"), at < 0 ? 0 : at + int(first.size()));
    if (next >= 0) format.replace(next, 2, second);
    return format;
}

// The person and the date; false when either was cancelled.
bool isikJaKuupaev(
    const QString &caption, QDate &remembered, int readOnly, int &isik, QString &nimi, QDate &kuupaev)
{
    if (!dmTooPalkFirma || !dmIsikuKaardid) return false;
    QString name;
    TChosenIsikuKaart chosen;
    isik = registers::ChooseIsikuKaart(
        QString(), &dmIsikuKaardid->trIsikuKaardid, name, readOnly, false, &chosen);
    if (isik <= 0) return false;
    nimi = chosen.Name.isEmpty() ? name : chosen.Name;
    // The date is offered in the program's short date format, and the same text comes back for
    // parsing if the user just presses OK.
    QString text = aruandeKuup(remembered.isValid() ? remembered : QDate::currentDate());
    if (!ui::InputQuery(_(caption), _(QStringLiteral("Mis kuupäeva seisuga arvutada?")), text)) return false;
    // The typed text becomes the date before anything else, so that a
    // text that is no date leaves the remembered one as it was.
    kuupaev = TdmTooPalkFirma::TextToDate(text);
    if (!kuupaev.isValid())
        throw EConvertError(_(QStringLiteral("%s ei ole sobiv kuupäev")).replace(QLatin1String("%s"), text));
    // This writes through the reference to the calling report's own date, which is why the two
    // reports do not disturb each other.
    remembered = kuupaev;
    return true;
}

} // namespace

QDate PuhkuseSeisuKuupaev()
{
    return SeisuKuupaev;
}

QDate KeskmiseAruandeKuupaev()
{
    return KeskmiseKuupaev;
}

void IsikuPuhkuseSeis(QWidget *, int readOnly)
{
    int isik = 0;
    QString nimi;
    QDate kuupaev;
    if (!isikJaKuupaev(QStringLiteral("Isiku puhkuse seis"), SeisuKuupaev, readOnly, isik, nimi, kuupaev))
        return;
    TMyHourGlass wait;
    TPuhkuseKeskmiseValik valik;
    valik.veadKastis = true;
    valik.aruanne = TKeskmiseAruanne::Seis;
    dmTooPalkFirma->ArvutaPuhkuseKeskmine(isik, dmTooPalkFirma->GetTransaction(), kuupaev, valik);
}

void KeskmiseTooTasuAruanne(QWidget *owner, int readOnly)
{
    int isik = 0;
    QString nimi;
    QDate kuupaev;
    if (!isikJaKuupaev(
            QStringLiteral("Isiku keskmise töötasu aruanne"), KeskmiseKuupaev, readOnly, isik, nimi, kuupaev))
        return;
    {
        // The block ends the hourglass before the modal lists open; otherwise the wait cursor
        // would last as long as the user reads them.
        TMyHourGlass wait;
        TPuhkuseKeskmiseValik valik;
        valik.veadKastis = true;
        valik.aruanne = TKeskmiseAruanne::Keskmised;
        dmTooPalkFirma->ArvutaPuhkuseKeskmine(isik, dmTooPalkFirma->GetTransaction(), kuupaev, valik);
    }
    // The titles show the end date the engine recorded for its computation, not the date typed by
    // the user.
    NaitaKeskmiseTasuLoetelud(owner, *dmTooPalkFirma, nimi, dmTooPalkFirma->PuhkuseSeis.arvutuseLopp);
}

void NaitaKeskmiseTasuLoetelud(
    QWidget *owner, TdmTooPalkFirma &palk, const QString &nimi, const QDate &kuupaev)
{
    const QString paev = aruandeKuup(kuupaev);
    // The table is declared before the list that reads it, so the list is destroyed first. The
    // same order holds for the second pair.
    db::MemTable kuud;
    TaidaPerTasudTabel(palk.tamPerTasud, kuud);
    {
        TfmLihtValikuList list(owner, &kuud,
            aruandeFormat(_(QStringLiteral("Keskmise tasu alustasud: %s, kuupäeval %s")), nimi, paev),
            QStringLiteral("PER_ALGUS"), QStringLiteral("VAL_KOOD"), QString(), false, QString());
        ui::execModal(&list);
    }
    db::MemTable keskmised;
    TaidaKeskmTasudTabel(palk.tamKeskmTasud, keskmised);
    TfmLihtValikuList list(owner, &keskmised,
        aruandeFormat(_(QStringLiteral("Keskmised tasud: %s, kuupäeval %s")), nimi, paev),
        QStringLiteral("TASUNIMI"), QStringLiteral("TASUNIMI"), QString(), false, QString());
    ui::execModal(&list);
}
