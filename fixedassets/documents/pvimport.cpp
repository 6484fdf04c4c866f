/*
 * Turns a register in a delimited text file into assets with opening acts, in steps the caller
 * runs one after another. Loe fills Read and, under a lower header, the transition day;
 * KontrolliKuupaev and KontrolliRead test that day and the rows against the database; LooPohivarad
 * writes the acts and returns their ids, which Konteeri then posts. The creating step does not
 * check the rows again, so it relies on the earlier steps having passed. Faults are appended to
 * the caller's list, which no step clears. The account looked up for a group serves both the
 * checking and the creating.
 */
#include "fixedassets/documents/pvimport.h"

#include "common/dbcore/accounts.h"
#include "common/dbcore/generalchart.h"
#include "common/dbcore/maindata.h"
#include "common/shell/conversions.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "fixedassets/documents/pvakt.h"
#include "fixedassets/finder/otsijapv.h"
#include "fixedassets/pvdata/pohivarad.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/ui/uiservice.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

const QString TdmPohivaradImp::Pealkiri = QStringLiteral("Põhivara import");
// These texts are matched against the file's header row and also name the column in error
// messages. VGrupp has a second role: a line counts as the header only if this column is found in
// it.
const QString TdmPohivaradImp::VGrupp = QStringLiteral("Põhivara grupp");
const QString TdmPohivaradImp::VNimi = QStringLiteral("Põhivara nimi");
const QString TdmPohivaradImp::VSoetus = QStringLiteral("Soetusmaksumus");
const QString TdmPohivaradImp::VMaar = QStringLiteral("Amordimäär");
const QString TdmPohivaradImp::VSoetusaeg = QStringLiteral("Esmane arvelevõtt");
const QString TdmPohivaradImp::VJaak = QStringLiteral("jääkväärtus");
const QString TdmPohivaradImp::VMuugiaeg = QStringLiteral("Müügiaeg");
const QString TdmPohivaradImp::VAllkonto = QStringLiteral("Allkonto nr");

namespace
{

// Rethrows the stored exception to reach its type, so one function serves whatever a catch-all
// block caught. An exception with no text, or one not derived from std::exception, gives the
// general "unknown error" wording.
QString errorText(std::exception_ptr e)
{
    try {
        std::rethrow_exception(e);
    } catch (const std::exception &ex) {
        const QString text = ui::exceptionText(ex).text;
        return text.isEmpty() ? _(QStringLiteral("Tundmatu viga")) : text;
    } catch (...) {
        return _(QStringLiteral("Tundmatu viga"));
    }
}

QString cellError(int line, const QString &column, const QString &what)
{
    // The last two values go in with a single arg call, which fills both places in one pass.
    // Chained calls would take a "%3" inside the first text for a placeholder.
    return _(QStringLiteral("Rida %1, veerg '%2': %3")).arg(line).arg(column, what);
}

// A number as a spreadsheet writes it in Estonian: a decimal comma (a point
// is taken too) and spaces between the thousands.
bool readNumber(QString text, double &value)
{
    // "1 234,50" becomes "1234.50" and reads as 1234.5. "1.234,50" ends up with two points and is
    // refused, so a point never works as a thousands separator.
    text.remove(QLatin1Char(' '));
    // The no-break space, which spreadsheets may put between the thousands, is a different
    // character from the plain one removed above.
    text.remove(QChar(0xA0));
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    value = text.toDouble(&ok);
    return ok && std::isfinite(value);
}

} // namespace

// Both data modules are held by reference and must outlive this object. The finder may be null;
// kontrolliRida then falls back to the shared one.
TdmPohivaradImp::TdmPohivaradImp(
    TdmTolvarMainData &mainData, TdmPohiVarad &pohiVarad, TdmOtsija *otsija_, QObject *owner)
    : QObject(owner)
    , dm(mainData)
    , pv(pohiVarad)
    , otsija(otsija_)
    , tiImportija(this)
{
    setObjectName(QStringLiteral("dmPohivaradImp"));
    tiImportija.Name = QStringLiteral("tiImportija");
    tiImportija.LTrue = QStringLiteral("+");
    tiImportija.SetFieldSeparator(QLatin1Char(';'));
    tiImportija.DecSep = QLatin1Char(',');
    tiImportija.ThouSep = QLatin1Char(' ');
    // The date settings matter for GetColDate, which reads the date cells. Amounts are fetched as
    // text and parsed by readNumber instead.
    tiImportija.DateSep = QLatin1Char('.');
    tiImportija.SetDateFormat(DateFormatDMY);
    tiImportija.SetHasHeaderRow(true);
    // Only a starting value: Loe sets the line ending again from the file's own content.
    tiImportija.SetLFO(LineEndN);
    tiImportija.CodePage = QStringLiteral("1257");
    tiImportija.SkipEmptyRows = true;
    tiImportija.DialogTitle = Pealkiri;
}

TdmPohivaradImp::~TdmPohivaradImp()
{
    tiImportija.SetIsActive(false);
}

// Tries one line as the header. On success the file stays open and StartFromRow keeps the line,
// from which Loe tells a lower header from a plain one. When the group column is missing the file
// is also still open, so the next try closes it first and Loe closes it after the last.
bool TdmPohivaradImp::openWithHeader(int line)
{
    tiImportija.SetIsActive(false);
    tiImportija.SetStartFromRow(line);
    try {
        tiImportija.SetIsActive(true);
    } catch (const std::exception &) {
        // A file shorter than the line has no header there.
        tiImportija.SetIsActive(false);
        return false;
    }
    return tiImportija.FindColIndex(VGrupp) >= 0;
}

bool TdmPohivaradImp::Loe(QStringList &errors)
{
    // Results of an earlier reading are dropped first, so the object can read another file. As the
    // transition day is cleared too, a caller who supplies it must do so after Loe.
    Read.clear();
    UleminekuKuup = QDate();
    IlmaGrupitaTeade.clear();
    FIlmaGrupita = 0;
    const QString file = tiImportija.FileName();
    if (!QFileInfo(file).isFile()) {
        errors << _(QStringLiteral("Ei saa faili '%1' lugeda")).arg(file);
        return false;
    }
    // A sheet saved on Windows ends its lines with CR LF, elsewhere with LF.
    {
        // The block closes the probe before the importer opens the same file. One CR LF within the
        // first 64 KB decides for the whole file.
        QFile probe(file);
        if (probe.open(QIODevice::ReadOnly))
            tiImportija.SetLFO(probe.read(64 * 1024).contains("\r\n") ? LineEndRN : LineEndN);
    }
    const int asked = tiImportija.StartFromRow();
    if (!openWithHeader(asked) && !openWithHeader(2) && !openWithHeader(1)) {
        tiImportija.SetIsActive(false);
        errors << _(QStringLiteral("Failis puudub veerg '%1'")).arg(VGrupp);
        return false;
    }
    const bool alumine = tiImportija.StartFromRow() > 1;
    struct Column {
        // Points at the member that receives the column's position, so one loop can fill and check
        // them all.
        int *index;
        const QString &name;
        bool needed;
    } columns[] = {
        { &cGrupp, VGrupp, true },
        { &cNimi, VNimi, true },
        { &cSoetus, VSoetus, true },
        { &cMaar, VMaar, true },
        { &cSoetusaeg, VSoetusaeg, true },
        { &cJaak, VJaak, true },
        { &cMuugiaeg, VMuugiaeg, alumine },
        { &cAllkonto, VAllkonto, false },
    };
    bool complete = true;
    for (const Column &c : columns) {
        *c.index = tiImportija.FindColIndex(c.name);
        // An optional column that is absent keeps a negative index, which readRow reads as an
        // empty cell. The loop goes on after a missing one, so all missing columns are told
        // together.
        if (*c.index < 0 && c.needed) {
            errors << _(QStringLiteral("Failis puudub veerg '%1'")).arg(c.name);
            complete = false;
        }
    }
    if (!complete) {
        tiImportija.SetIsActive(false);
        return false;
    }
    bool ok = true;
    bool esimene = true;
    for (bool got = tiImportija.FirstRow(); got; got = tiImportija.NextRow()) {
        // A faulty row only lowers the result; the rows after it are still read, so one run
        // gathers the faults of the whole file.
        if (!readRow(tiImportija.LineNumber(), alumine, esimene, errors)) ok = false;
        esimene = false;
    }
    tiImportija.SetIsActive(false);
    // From the eleventh row on the numbers share one line that has no end of its own, so it is
    // closed here.
    if (FIlmaGrupita > 0) IlmaGrupitaTeade += QLatin1Char('\n');
    return ok;
}

// Returns false only for a faulty row. A row left out on purpose returns true, so success does not
// mean that the row was added to Read.
bool TdmPohivaradImp::readRow(int reaNr, bool alumine, bool esimene, QStringList &errors)
{
    const auto cell = [this](int index) {
        QString text = index >= 0 ? tiImportija.GetColText(index).trimmed() : QString();
        if (text.endsWith(QLatin1Char('\r'))) text.chop(1);
        return text.trimmed();
    };
    const QString grupp = cell(cGrupp), nimi = cell(cNimi), soetus = cell(cSoetus), maar = cell(cMaar),
                  soetusaeg = cell(cSoetusaeg), jaak = cell(cJaak), muugiaeg = cell(cMuugiaeg),
                  allkonto = cell(cAllkonto);
    // The error list is a parameter because the closing-day line reports straight to the caller,
    // while an asset row first collects its own faults.
    const auto date = [this, reaNr](int index, const QString &column, QDate &out, QStringList &errs) {
        try {
            out = tiImportija.GetColDate(index);
            return true;
        } catch (const std::exception &) {
            QString text = tiImportija.GetColText(index).trimmed();
            errs << cellError(reaNr, column, _(QStringLiteral("'%1' ei ole kuupäev")).arg(text));
            return false;
        }
    };

    // The line under a lower header carries the day the register was
    // closed in the cost and residual columns; the transition is the day
    // after, which must begin a month.
    if (alumine && esimene) {
        // The first line under a lower header never becomes an asset. Without "nimetus" in the
        // name column it is passed over and the transition day stays unset, which KontrolliKuupaev
        // refuses unless the caller has given one.
        if (nimi.compare(QLatin1String("nimetus"), Qt::CaseInsensitive) != 0) return true;
        QDate d1, d2;
        // The single "|" is deliberate: both cells are read even if one fails, so two bad dates
        // give two messages.
        if (!date(cSoetus, VSoetus, d1, errors) | !date(cJaak, VJaak, d2, errors)) return false;
        if (d1 != d2) {
            errors << _(QStringLiteral(
                          "Veergude 'Soetusmaksumus' ja 'jääkväärtus' kuupäevad peavad olema samad"))
                    + QStringLiteral(" (#%1)").arg(reaNr);
            return false;
        }
        // 31.12.2023 plus one day is the 1st and passes; 30.12.2023 gives the 31st and is refused.
        // Validity is tested as well, because two invalid dates compare equal and get past the
        // check above.
        if (!d2.isValid() || d2.addDays(1).day() != 1) {
            errors << _(QStringLiteral("Veerul 'jääkväärtus' peab olema kuu viimane päev"))
                    + QStringLiteral(" (#%1)").arg(reaNr);
            return false;
        }
        UleminekuKuup = d2.addDays(1);
        return true;
    }

    // A row with a sale date is left out in both layouts. A plain file takes all others, so an
    // empty cell there becomes a fault; under a lower header a row also needs a group and either a
    // rate or a first-recorded date, which lets headings and totals pass by.
    const bool noSale = muugiaeg.isEmpty();
    const bool taken
        = alumine ? ((!maar.isEmpty() || !soetusaeg.isEmpty()) && !grupp.isEmpty() && noSale) : noSale;
    if (!taken) {
        // Reached without a sale date only under a lower header. With a rate present, the group is
        // then the one thing that kept the row out, so it is worth telling; rows lacking other
        // cells are passed over silently.
        if (!nimi.isEmpty() && !maar.isEmpty() && !soetus.isEmpty() && !soetusaeg.isEmpty() && !jaak.isEmpty()
            && noSale) {
            ++FIlmaGrupita;
            // Ten rows are named one to a line and the rest give only their numbers. With thirteen
            // such rows, the last line ends like "#57, #60, #61".
            if (FIlmaGrupita <= 10) {
                QString quoted = nimi;
                quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
                IlmaGrupitaTeade += QStringLiteral("* põhivara '") + quoted + QStringLiteral("' real #")
                    + QString::number(reaNr) + QStringLiteral(" ei ole märgitud Põhivara gruppi\n");
            } else if (FIlmaGrupita == 11)
                IlmaGrupitaTeade
                    += QStringLiteral("* veel on ilma Põhivara grupita read #") + QString::number(reaNr);
            else
                IlmaGrupitaTeade += QStringLiteral(", #") + QString::number(reaNr);
        }
        return true;
    }

    // Every fault of the row is told, each with its column, so that the
    // user mends the file once.
    QStringList rowErrors;
    TPvImportRida r;
    r.reaNr = reaNr;
    const auto required = [&](const QString &text, const QString &column) {
        if (!text.isEmpty()) return true;
        rowErrors << cellError(reaNr, column, _(QStringLiteral("väärtus puudub")));
        return false;
    };
    const auto number = [&](const QString &text, const QString &column, double &out) {
        // Emptiness is tested first, so a blank cell is told once as missing and not also as a
        // wrong number.
        if (!required(text, column)) return false;
        if (readNumber(text, out)) return true;
        rowErrors << cellError(reaNr, column, _(QStringLiteral("'%1' ei ole arv")).arg(text));
        return false;
    };
    if (required(grupp, VGrupp)) r.pohivaragrupp = grupp;
    if (required(nimi, VNimi)) r.nimetus = nimi;
    // The two results are kept because the range checks below make sense only for amounts that
    // were really read; a failed one would add a second, misleading fault.
    const bool soetusOk = number(soetus, VSoetus, r.soetusMaksumus);
    const bool jaakOk = number(jaak, VJaak, r.jaakvaartus);
    // "20%" is twenty percent a year; the useful life is 100 divided by it,
    // so no rate means no life at all.
    const QString maarText = maar.section(QLatin1Char('%'), 0, 0).trimmed();
    // Whatever follows the percent sign is dropped, so "20%" and "20" both give 20, and a lone "%"
    // counts as missing. The rate must end up above zero because LooPohivarad divides 100 by it.
    if (maarText.isEmpty())
        rowErrors << cellError(reaNr, VMaar,
            _(QStringLiteral("väärtus puudub, ilma amordimäärata ei saa kasulikku eluiga arvutada")));
    else if (!readNumber(maarText, r.amortisatsioonAastas))
        rowErrors << cellError(reaNr, VMaar, _(QStringLiteral("'%1' ei ole arv")).arg(maar));
    else if (r.amortisatsioonAastas <= 0)
        rowErrors << cellError(reaNr, VMaar,
            _(QStringLiteral("määr peab olema suurem kui 0, muidu ei saa kasulikku eluiga arvutada")));
    if (required(soetusaeg, VSoetusaeg)) date(cSoetusaeg, VSoetusaeg, r.soetusaeg, rowErrors);
    if (!muugiaeg.isEmpty()) date(cMuugiaeg, VMuugiaeg, r.muugiaeg, rowErrors);
    // An empty cell and 0 mean the same: no sub-account is named and LooPohivarad makes one. The
    // text must be a plain whole number, so "1 000" is refused.
    if (!allkonto.isEmpty()) {
        bool ok = false;
        r.allkontoNr = allkonto.toInt(&ok);
        if (!ok || r.allkontoNr < 0)
            rowErrors << cellError(
                reaNr, VAllkonto, _(QStringLiteral("'%1' ei ole allkonto number")).arg(allkonto));
    }
    if (soetusOk && r.soetusMaksumus < 0)
        rowErrors << cellError(reaNr, VSoetus, _(QStringLiteral("soetusmaksumus ei saa olla negatiivne")));
    // Both ends are allowed: with a cost of 1000, residuals of 0 and 1000 pass and 1000.01 does
    // not. This keeps the accumulated depreciation computed later from going negative.
    if (soetusOk && jaakOk && (r.jaakvaartus < 0 || r.jaakvaartus > r.soetusMaksumus))
        rowErrors << cellError(
            reaNr, VJaak, _(QStringLiteral("jääkväärtus peab jääma nulli ja soetusmaksumuse vahele")));
    // A row enters Read complete or not at all, so the later steps need not test its single cells.
    if (!rowErrors.isEmpty()) {
        errors << rowErrors;
        return false;
    }
    Read << r;
    return true;
}

bool TdmPohivaradImp::KontrolliKuupaev(QStringList &errors)
{
    pv.SetMooduliAlgus(QDate());
    if (!UleminekuKuup.isValid()) {
        errors << _(QStringLiteral("Ülemineku kuupäev on määramata"));
        return false;
    }
    // The module's first day itself is accepted. If no start is known, any valid day passes.
    if (pv.MooduliAlgus().isValid() && UleminekuKuup < pv.MooduliAlgus()) {
        errors << _(QStringLiteral(
            "VIGA: ülemineku kuupäev ei saa olla varasem põhivaramooduli kasutuselevõtu kuupäevast!"));
        return false;
    }
    return true;
}

bool TdmPohivaradImp::KontrolliRead(QStringList &errors)
{
    pv.trPohiVarad.ensureStarted();
    // The account for rows whose group has none of its own. It must exist even if every group has
    // one, since the check stops here without it.
    const QString konto = dm.GeneralChart->FindAccountBySubAccountGroup(10, &pv.trPohiVarad);
    if (konto.isEmpty()) {
        errors << _(
            QStringLiteral("Ei leia kontot, mille allkontod on põhivarade omad (allkontode grupp 10)"));
        return false;
    }
    // The list may already hold faults from an earlier step, so the result depends on whether this
    // check added any, not on the list being empty.
    const int before = int(errors.size());
    for (const TPvImportRida &r : std::as_const(Read)) {
        const QString oma = grupiKonto(r.pohivaragrupp);
        kontrolliRida(r, oma.isEmpty() ? konto : oma, errors);
    }
    return errors.size() == before;
}

QString TdmPohivaradImp::grupiKonto(const QString &grupp)
{
    // An empty answer is remembered too, so a group without its own account is also asked for only
    // once.
    auto known = FGrupiKontod.constFind(grupp);
    if (known != FGrupiKontod.constEnd()) return *known;
    db::Query q(&dm.dbFirma, &pv.trPohiVarad);
    // The join drops a group whose account is unset, not in the chart, or outside sub-account
    // group 10. All of these, like an unknown group, give an empty result, and the callers then
    // use the general account.
    q.setSQL(QStringLiteral("select G.PV_AKTIVAKONTO from POHIVARA_GRUPP G join KONTOPLAAN K on K.KONTO_NR = "
                            "G.PV_AKTIVAKONTO where G.PV_GRUPP_KOOD = :KOOD and K.AKG_ID = 10"));
    q.ParamByName(QStringLiteral("KOOD")).setAsString(grupp.trimmed());
    q.Open();
    const QString konto = q.IsEmpty() ? QString() : q.Fields(0)->AsString().trimmed();
    q.Close();
    FGrupiKontod.insert(grupp, konto);
    return konto;
}

void TdmPohivaradImp::kontrolliRida(const TPvImportRida &r, const QString &konto, QStringList &errors)
{
    // A register of a thousand assets names a handful of groups.
    auto known = FGrupid.constFind(r.pohivaragrupp);
    // Existence and principle are stored together, so a wrong group is looked up once while each
    // row naming it still gets its own fault.
    if (known == FGrupid.constEnd()) {
        bool exists = false;
        const QString principle = pv.GetGrupiAmordiPohimote(r.pohivaragrupp, exists);
        known = FGrupid.insert(r.pohivaragrupp, { exists, principle });
    }
    const bool found = known->first;
    const QString &pohimote = known->second;
    if (!found) {
        errors << cellError(
            r.reaNr, VGrupp, _(QStringLiteral("Ei leia põhivaragruppi '%1'")).arg(r.pohivaragrupp));
        return;
    }
    if (pohimote.isEmpty()) {
        errors << cellError(r.reaNr, VGrupp,
            _(QStringLiteral("Põhivaragrupi '%1' amordipõhimõte määramata")).arg(r.pohivaragrupp));
        return;
    }
    // Only a number given in the file is looked up, on the account the act will use. The finder
    // passed to the constructor comes first, then the shared one; with neither, no lookup takes
    // place.
    if (r.allkontoNr > 0) {
        auto *finder = dynamic_cast<TdmOtsijaPV *>(otsija);
        if (!finder) finder = dmOtsijaPV;
        if (finder && !finder->KontrolliAllkontoNrOlemas(konto, r.allkontoNr, &pv.trPohiVarad))
            errors << cellError(
                r.reaNr, VAllkonto, _(QStringLiteral("Ei leia allkontot nr %1")).arg(r.allkontoNr));
    }
}

// Needs TehLiik and UleminekuKuup set and the rows already checked. An empty result without errors
// means there was nothing to import; with errors, nothing was kept.
QList<int> TdmPohivaradImp::LooPohivarad(QStringList &errors)
{
    QList<int> aktid;
    if (Read.isEmpty()) return aktid;
    pv.trPohiVarad.ensureStarted();
    const QString pvkKood = pv.GetTehLiikPvkKood(TehLiik);
    QString tehLiigiNimi;
    {
        db::Query q(&dm.dbFirma, &pv.trPohiVarad);
        q.setSQL(QStringLiteral("select TEH_LIIK_NIMI from TEH_LIIK where TEH_LIIK_KOOD = :KOOD"));
        q.ParamByName(QStringLiteral("KOOD")).setAsString(TehLiik.trimmed());
        q.Open();
        // An unknown kind ends the run before any act is begun, so there is nothing to roll back.
        // The name found becomes the explanation on every act.
        if (q.IsEmpty()) {
            errors << _(QStringLiteral("Ei leia tehinguliiki '%1'")).arg(TehLiik);
            return aktid;
        }
        tehLiigiNimi = q.Fields(0)->AsString().trimmed();
    }
    const QString yldKonto = dm.GeneralChart->FindAccountBySubAccountGroup(10, &pv.trPohiVarad);

    TdmPvAkt akt(dm, pv, otsija);
    // Save must not commit by itself, or the acts saved before a failing row would stay. The one
    // commit comes after the loop.
    akt.KinnitaIse = false;
    akt.AllkontoKasutajalt = false;
    akt.AktiLiik = 1;
    // Declared outside the try so that the handler can name the row that was being worked on.
    int rida = 0;
    int lastSubAccount = 0;
    try {
        for (const TPvImportRida &r : std::as_const(Read)) {
            rida = r.reaNr;
            akt.AktiLiik = 1;
            akt.Open(true);
            akt.New();
            // A sub-account of the asset's own is made in the same unit of
            // work, so that a refused import leaves none behind. It is made
            // on the group's asset account, where the act's entry posts it.
            int allkonto = r.allkontoNr;
            const QString oma = grupiKonto(r.pohivaragrupp);
            const QString &konto = oma.isEmpty() ? yldKonto : oma;
            if (allkonto <= 0 && !konto.isEmpty()) {
                // The next free number is the largest of the whole group's
                // sub-accounts, which the server finds by reading them all:
                // asked once per row, a register of a thousand assets took
                // twice as long an asset as one of two hundred. The run takes
                // its numbers one after the other from the first it was given,
                // and asks again only when a number was taken meanwhile.
                int result = 2;
                // The result starts at 2, the code for a taken number, so the first row goes
                // straight to the search. If that gives 41, the next row tries 42; should 42 be
                // taken, the search runs again and the count goes on from its answer. One counter
                // serves all accounts, as the numbers run through the whole group.
                if (lastSubAccount > 0) {
                    allkonto = lastSubAccount + 1;
                    result = dm.Accounts->AddSubAccount(allkonto, konto, r.nimetus.trimmed(), &akt.trTrans);
                }
                if (result == 2)
                    result = dm.Accounts->GetNextSubAccountNumber(allkonto, konto, r.nimetus, &akt.trTrans);
                // The counter moves only when a sub-account was really made, so the next row
                // builds on a number that exists.
                if (result == 0)
                    lastSubAccount = allkonto;
                else
                    allkonto = 0;
            }
            // Set for every row, even to 0, because the same act module serves the whole run and
            // would otherwise carry the previous asset's number over.
            akt.EelmaaratudAllkonto = allkonto;
            db::DataSet &h = akt.quPvAktiHead;
            if (!h.Editing()) h.Edit();
            h.FieldByName(QStringLiteral("PV_AKTI_LIIK"))->setAsInteger(1);
            h.FieldByName(QStringLiteral("DOK_KUUP"))->setAsDate(UleminekuKuup);
            h.FieldByName(QStringLiteral("TEH_LIIK_KOOD"))->setAsString(TehLiik.trimmed());
            // FindField gives null when the head has no such column, and the code is then left
            // out; the fields fetched by FieldByName are taken to exist.
            if (db::Field *f = h.FindField(QStringLiteral("PVK_KOOD_GR"))) f->setAsString(pvkKood);
            h.FieldByName(QStringLiteral("SELGITUS"))->setAsString(tehLiigiNimi);
            h.FieldByName(QStringLiteral("PV_NIMI"))->setText(r.nimetus);
            h.FieldByName(QStringLiteral("ESMANE_ARVEL_ALATES"))->setAsDate(r.soetusaeg);
            h.FieldByName(QStringLiteral("PV_GR_KOOD"))->setAsString(r.pohivaragrupp);
            h.FieldByName(QStringLiteral("PV_ARVELE_MAHA"))->setAsInteger(1);
            h.FieldByName(QStringLiteral("PV_KIRJELDUS"))->setAsString(r.nimetus);
            // Only a number from the file is written into the head. One made above reaches the act
            // through EelmaaratudAllkonto.
            if (r.allkontoNr > 0)
                if (db::Field *f = h.FindField(QStringLiteral("ALLKONTO_NUMBER")))
                    f->setAsInteger(r.allkontoNr);
            // The head is posted before its component row is added, so the row has a head to
            // belong to.
            h.Post();

            db::DataSet &rows = akt.quPvAktiRead;
            rows.Append();
            rows.FieldByName(QStringLiteral("PVK_NIMI"))->setText(r.nimetus);
            rows.FieldByName(QStringLiteral("SOETUSMAKSUMUS"))->setAsFloat(RoundMoney(r.soetusMaksumus));
            rows.FieldByName(QStringLiteral("AMORDI_MAAR"))->setAsFloat(r.amortisatsioonAastas);
            rows.FieldByName(QStringLiteral("JAAKVAARTUS"))->setAsFloat(RoundMoney(r.jaakvaartus));
            // Both amounts are rounded before subtracting, so the stored cost less the stored
            // residual equals the stored depreciation. Rounded to cents, 10.004 and 3.336 give
            // 10.00 - 3.34 = 6.66, while rounding only the difference would give 6.67.
            rows.FieldByName(QStringLiteral("AMORT"))
                ->setAsFloat(RoundMoney(RoundMoney(r.soetusMaksumus) - RoundMoney(r.jaakvaartus)));
            rows.FieldByName(QStringLiteral("TURUVAARTUS"))->setAsFloat(RoundMoney(r.jaakvaartus));
            // Depreciation up to the transition is already in AMORT, so the calculation goes on
            // from the transition day and not from the first-recorded date.
            rows.FieldByName(QStringLiteral("AMORT_ALATES"))->setAsDate(UleminekuKuup);
            // A rate of 20 percent gives 5 years, 40 percent gives 2.5.
            rows.FieldByName(QStringLiteral("KASULIK_ELUIGA"))->setAsFloat(100.0 / r.amortisatsioonAastas);
            rows.Post();
            // A refused save is turned into an exception, so it takes the same way out as a
            // database error and undoes the earlier rows too.
            if (!akt.Save())
                throw EAppError(
                    _(QStringLiteral("akti põhivarale '%1' ei saanud salvestada")).arg(r.nimetus));
            aktid << akt.AktiID;
        }
        akt.trTrans.Commit();
    } catch (...) {
        // The text is taken before the clean-up, whose own exceptions are swallowed below, so the
        // user is told the first cause.
        const QString reason = errorText(std::current_exception());
        try {
            // Open edits are cancelled before the rollback, the component row ahead of its head.
            if (akt.quPvAktiRead.Editing()) akt.quPvAktiRead.Cancel();
            if (akt.quPvAktiHead.Editing()) akt.quPvAktiHead.Cancel();
            if (akt.trTrans.InTransaction()) akt.trTrans.Rollback();
        } catch (...) {
        }
        errors << _(QStringLiteral("Rida %1: %2")).arg(rida).arg(reason);
        errors << _(QStringLiteral("Ühtegi põhivara ei imporditud."));
        // The ids gathered so far belong to acts that were rolled back; left in the list, they
        // would be handed on to Konteeri.
        aktid.clear();
    }
    return aktid;
}

// Meant for the ids LooPohivarad returned, after its commit. A failed posting therefore cannot
// undo the import.
void TdmPohivaradImp::Konteeri(const QList<int> &aktid, QStringList &errors)
{
    if (aktid.isEmpty()) return;
    pv.trPohiVarad.ensureStarted();
    {
        // Every act of the run has the same kind: it posts at once, or the
        // user posts the acts later from their list.
        db::Query q(&dm.dbFirma, &pv.trPohiVarad);
        q.setSQL(QStringLiteral("select KONT_ID, KONTEERI_KOHE from TEH_LIIK where TEH_LIIK_KOOD = :KOOD"));
        q.ParamByName(QStringLiteral("KOOD")).setAsString(TehLiik.trimmed());
        q.Open();
        // Both are needed: a posting scheme linked to the kind and the mark to post at once. A
        // kind not found counts as not posting, and no error is added.
        const bool posts = !q.IsEmpty() && q.Fields(0)->AsInteger() != 0 && q.Fields(1)->AsInteger() != 0;
        q.Close();
        if (!posts) return;
    }
    TdmPvAkt akt(dm, pv, otsija);
    for (int id : aktid) {
        akt.AktiID = id;
        akt.Open(false);
        QString error;
        // A failure is noted with the act's id and the loop goes on, so one bad act does not keep
        // the others from being posted.
        if (!akt.Konteeri(&error))
            errors << _(QStringLiteral("Akti %1 kanne jäi tegemata: %2")).arg(id).arg(error);
    }
    // Ends the act module's transaction if the last act left one open.
    if (akt.trTrans.InTransaction()) akt.trTrans.Commit();
}
