/*
 * Computes a monthly tax return from booked amounts and saves it as XML or text. Calculate has to
 * run first: it sets the period and the rounding, finds the return type and, for class 1, goes
 * through a chain of annex steps. These collect amounts in CellValues by cell code, and some also
 * fill detail tables that the user must confirm; other classes go through a text form. SaveToFile
 * works from those results, after ChooseAnnexes has settled what may be written. The dialogs are
 * callbacks in one shared set, and a missing one counts as a refusal.
 */
#include "common/declarations/tsdaru.h"

#include "common/dbcore/maindata.h"
#include "common/dbcore/rates.h"
#include "common/dbcore/taxregisters.h"
#include "common/shell/conversions.h"

#include <cmath>

// The set is created at the first call and shared by all callers. Its callbacks have to be filled
// in beforehand: without Review a detail table with rows fails its step, and without ChooseSeveral
// a class 1 return cannot be saved.
TTsdAruDialogs &TsdAruDialogs()
{
    static TTsdAruDialogs dialogs;
    return dialogs;
}

// TaxRegisters must exist before this object, because quLisa1Kontod takes the address of its
// transaction. That query is therefore not covered by the commit of trAru at the end of Calculate.
TdmTsdAru::TdmTsdAru(TdmMainData &mainData)
    : dm(mainData)
    , trAru(&mainData.dbFirma)
    , IBSQL1(&trAru)
    , sqlOtsiIsik(&trAru)
    , quLisa1Kontod(&mainData.dbMainData, &mainData.TaxRegisters->trMaksud)
{
    using db::FieldType;
    trAru.Params = { QStringLiteral("read_committed"), QStringLiteral("rec_version"),
        QStringLiteral("nowait"), QStringLiteral("read") };
    SaveDialog1.mode = ui::FileRequest::Save;
    SaveDialog1.caption = QStringLiteral("Aruande salvestamine");
    SaveDialog1.overwritePrompt = true;

    tamINF1.addField(QStringLiteral("PART_ID"), FieldType::Integer);
    tamINF1.addField(QStringLiteral("EstRegkood"), FieldType::String, 20);
    tamINF1.addField(QStringLiteral("Nimi"), FieldType::String, 163);
    tamINF1.addField(QStringLiteral("VmValiKood"), FieldType::String, 10);
    tamINF1.addField(QStringLiteral("VmSumma"), FieldType::Float);
    tamINF1.addField(QStringLiteral("VmMaksustSumma"), FieldType::Float);
    tamINF1.addField(QStringLiteral("ValisRegkood"), FieldType::String, 50);
    tamINF1.addField(QStringLiteral("RiikKood"), FieldType::String, 10);
    tamINF1.addField(QStringLiteral("ValisAadress"), FieldType::String, 100);

    tamINF11.addField(QStringLiteral("PART_ID"), FieldType::Integer);
    tamINF11.addField(QStringLiteral("Regkood"), FieldType::String, 20);
    tamINF11.addField(QStringLiteral("Nimi"), FieldType::String, 163);
    tamINF11.addField(QStringLiteral("RiikKood"), FieldType::String, 10);
    tamINF11.addField(QStringLiteral("TuliKood"), FieldType::String, 10);
    tamINF11.addField(QStringLiteral("Kpv"), FieldType::Date);
    tamINF11.addField(QStringLiteral("OsalusDiv"), FieldType::Integer);
    tamINF11.addField(QStringLiteral("OsalusOmakap"), FieldType::Integer);
    tamINF11.addField(QStringLiteral("Summa"), FieldType::Float);
    tamINF11.addField(QStringLiteral("VrTasutudTm"), FieldType::Float);
    tamINF11.addField(QStringLiteral("VrMaksustKasum"), FieldType::Float);

    tamLisa1.addField(QStringLiteral("ALLKONTO_NR"), FieldType::Integer);
    tamLisa1.addField(QStringLiteral("Kood"), FieldType::String, 20);
    tamLisa1.addField(QStringLiteral("Nimi"), FieldType::String, 101);
    tamLisa1.addField(QStringLiteral("ValiKood"), FieldType::String, 10);
    for (const char *name :
        { "Summa", "OtMaar", "Smvm", "TvpVah", "KuumVah", "KuumSuur", "Sm", "Kp", "Tkvm", "Tk", "Ttk" })
        tamLisa1.addField(QString::fromLatin1(name), FieldType::Float);
    tamLisa1.addField(QStringLiteral("TuliKood"), FieldType::String, 10);
    tamLisa1.addField(QStringLiteral("MvtSumma"), FieldType::Float);
    tamLisa1.addField(QStringLiteral("Tm"), FieldType::Float);
    tamLisa1.addField(QStringLiteral("TuliKood2"), FieldType::String, 10);
    tamLisa1.addField(QStringLiteral("MvtSumma2"), FieldType::Float);
    tamLisa1.addField(QStringLiteral("RiikKood"), FieldType::String, 10);
    tamLisa1.addField(QStringLiteral("Tmvm"), FieldType::Float);
}

TdmTsdAru::~TdmTsdAru() = default;

namespace
{

// What a service-job register would take of a saved return. The finance
// program keeps no such register, so the record goes nowhere; the call marks
// where a program that keeps one would take it.
struct TServiceJob {
    QString articleId, articleName, text;
    QDate date;
};
void RegisterServiceJob(const TServiceJob &)
{
}

// A value of the cell map counts when it holds a non-zero number.
bool HasValue(const QVariant &value)
{
    return value.isValid() && !value.isNull() && value.toDouble() != 0;
}

// The pieces of one cell add up; a cell that no row reached stays empty.
void AddToCell(std::map<int, QVariant> &cells, int code, const QVariant &amount)
{
    // The lookup itself creates the cell, so a null amount leaves a null entry under the code,
    // which HasValue passes over. Amounts of 10.5 and 4.5 take a new cell to 10.5 and then to 15.
    QVariant &cell = cells[code];
    if (amount.isNull()) return;
    cell = QVariant((cell.isNull() ? 0.0 : cell.toDouble()) + amount.toDouble());
}

void AddToField(db::DataSet &table, const QString &fieldName, double amount)
{
    db::Field *field = table.FieldByName(fieldName);
    field->setAsFloat(field->AsFloat() + amount);
}

// The described cells among codes, each with its amount kind, over the
// period, stored in the cell map. Every piece carries an income kind so
// that a detail row naming one of its own still fits beside the others;
// the pieces of one cell add up.
bool StoreCells(TdmTsdAru &aru, const QList<int> &codes, const std::function<int(int)> &amountKind,
    const QDate &start, const QDate &end)
{
    static const QString anyKind = QStringLiteral("-");
    aru.ClearCellSql();
    QStringList queries;
    // The end of the period goes to CellSql before the start, the reverse of the order in which
    // the steps receive them. Both are dates, so the compiler would not notice a swap.
    for (int code : codes)
        queries << aru.CellSql(
            code, false, false, false, false, false, amountKind(code), anyKind, true, -1, end, start);
    // SUMMA_ID tells which cell a row belongs to. The amount is added as it comes, whereas
    // CalcLisa7Tabel2 and CalcInf1 round each piece before adding it.
    aru.RunCells(queries, QString(), [&aru](db::SqlStatement &q) {
        AddToCell(aru.CellValues, q.AsInteger(QStringLiteral("SUMMA_ID")), q.Value(QStringLiteral("SUMMA")));
    });
    return true;
}

// The last code is included when the step meets it: Codes(7310, 7330, 10) gives 7310, 7320 and
// 7330. The step must be positive, as with 0 a non-empty range would never end.
QList<int> Codes(int first, int last, int step)
{
    QList<int> codes;
    for (int code = first; code <= last; code += step)
        codes << code;
    return codes;
}

// The review of a computed table; unconfirmed, the step fails.
bool Review(db::DataSet &table, const QString &caption)
{
    const TTsdAruDialogs &dialogs = TsdAruDialogs();
    if (!dialogs.Review) return false;
    table.First();
    return dialogs.Review(table, caption, QStringLiteral("TSD_TABEL"));
}

} // namespace

// Succeeds only if each step it ran succeeded and the company has a registration number. The
// rounding step and the dates have to be set before the annex steps, which use them.
bool TdmTsdAru::Calculate()
{
    m_readIncomeTax = m_readSocialTax = true;
    RoundingStep = dm.Rates->GetReportRoundingStep(EsitusValuuta);
    NumberFormat = RoundingStep == 1 ? QStringLiteral("0") : QStringLiteral("0.00");

    PerAlgus = QDate(Aasta, Kuu, 1);
    // Going one month on and one day back copes with month lengths and the turn of the year:
    // February 2024 ends on 29.02.2024 and December 2024 on 31.12.2024.
    PerLopp = PerAlgus.addMonths(1).addDays(-1);
    AastaAlgus = QDate(Aasta, 1, 1);
    After2008 = Aasta > 2008;
    After2010 = Aasta > 2010;
    After2011 = Aasta > 2011;

    OutputLines.clear();
    Errors.clear();
    db::Query &types = dm.TaxRegisters->quTsdAruTyyp;
    // The query belongs to TaxRegisters and may already be open, so it is refreshed instead of
    // reopened. Its cursor is moved below only when it does not already stand on the wanted type.
    if (types.Active())
        types.Refresh();
    else
        types.Open();
    const QString idField = QStringLiteral("TSD_ARU_TYYP_ID");
    if ((types.IsEmpty() || types.FieldByName(idField)->AsInteger() != AruTyypId)
        && !types.Locate(idField, AruTyypId)) {
        ui::ShowError(QStringLiteral("VIGA: ei leia aruande kirjeldust"));
        return false;
    }

    AruKlass = types.FieldByName(QStringLiteral("TSD_ARU_KLASS"))->AsInteger();
    TeenusArtId = types.FieldByName(QStringLiteral("TEENUS_ART_ID"))->AsString().trimmed();
    TeenusArtNimi = types.FieldByName(QStringLiteral("ART_NIMI"))->AsString();
    Title = types.FieldByName(QStringLiteral("TSD_ARU_NIMI"))->AsString() + QStringLiteral(": ")
        + QStringLiteral("%1/%2").arg(Kuu, 2, 10, QLatin1Char('0')).arg(Aasta);

    m_oldCells.fill(0);
    // AddToCell adds to whatever a cell holds, so without this a second run would count its
    // amounts on top of the first.
    CellValues.clear();
    db::Query &cells = dm.TaxRegisters->quTsdMain;
    db::Query &lisa1 = dm.TaxRegisters->quTsdLisa1;
    cells.Close();
    cells.Open();
    lisa1.Close();
    lisa1.Open();

    bool ok = true;
    if (AruKlass == 1) {
        // The first step to fail stops the rest; a detail table left unconfirmed is enough for
        // that.
        ok = CalcLisa1(PerAlgus, PerLopp) && CalcLisa4(PerAlgus, PerLopp) && CalcLisa5(PerAlgus, PerLopp)
            && CalcLisa6(PerAlgus, PerLopp) && CalcLisa7(PerAlgus, PerLopp)
            && CalcLisa7Tabel2(PerAlgus, PerLopp) && CalcInf1(PerAlgus, PerLopp);
    } else {
        ok = CalcTextForm();
    }
    // Checked even after a failed step, so that this message appears together with those already
    // gathered in Errors.
    if (dm.Company.REGNR.trimmed().isEmpty()) {
        Errors << QStringLiteral("* Firma reg.nr. väärtustamata");
        ok = false;
    }
    if (AruKlass != 1 && ok) WriteTextLines();

    cells.Close();
    lisa1.Close();
    if (trAru.Active()) trAru.Commit();

    // A refused review adds nothing to Errors, so a run can end with false and no message here.
    if (!ok && !Errors.isEmpty())
        ui::ShowError(QStringLiteral("TEKKISID VEAD:") + QLatin1Char('\n') + Errors.join(QLatin1Char('\n')));
    return ok;
}

// Returns the name of the written file, or an empty string when the choice of annexes or the file
// dialog is cancelled or the writing fails. A name given by the caller skips the file dialog but
// not the choice of annexes.
QString TdmTsdAru::SaveToFile(const QString &fileName)
{
    if (!ChooseAnnexes()) return QString();
    const QString extension = AruKlass == 1 ? QStringLiteral("xml") : QStringLiteral("txt");
    QString name = fileName;
    if (name.isEmpty()) {
        SaveDialog1.folder = dm.GetCompanyDocSubDir(QStringLiteral("Tsd"), false, true, true);
        SaveDialog1.defaultExt = extension;
        SaveDialog1.filter = QStringLiteral("*.%1|*.%1|*.*|*.*").arg(extension);
        SaveDialog1.fileName = ProposedFileName(extension);
        const ui::FileChoice choice = ui::chooseFile(SaveDialog1);
        if (!choice.accepted || choice.files.isEmpty()) return QString();
        name = choice.files.first();
    }
    const bool written = AruKlass == 1 ? WriteXml(name) : SaveTextFile(name);
    if (!written) return QString();
    if (!TeenusArtId.isEmpty())
        RegisterServiceJob({ TeenusArtId, TeenusArtNimi,
            QStringLiteral("TSD elektrooniline %1/%2").arg(Kuu).arg(Aasta), QDate::currentDate() });
    return name;
}

// A class 0 return has no annexes to choose and only needs some output lines; classes other than 0
// and 1 are refused. Annexes that hold something start out ticked, and cancelling the dialog
// leaves the earlier choices as they were.
bool TdmTsdAru::ChooseAnnexes()
{
    if (AruKlass == 0) return !OutputLines.isEmpty();
    if (AruKlass != 1) return false;

    const bool lisa1 = Lisa1HasAmounts();
    const bool inf1 = tamINF1.Active() && !tamINF1.IsEmpty();
    const bool lisa4 = HasCellValues(4000, 4181);
    const bool lisa5 = HasCellValues(5000, 5190);
    const bool lisa6 = HasCellValues(6000, 6170);
    // Lisa 7 has one tick for two parts, so the presence of each part is kept in a member of its
    // own.
    HasLisa7Cells = HasCellValues(7010, 7330);
    HasLisa7Tabel2 = tamINF11.Active() && !tamINF11.IsEmpty();
    const bool lisa7 = HasLisa7Cells || HasLisa7Tabel2;

    const TTsdAruDialogs &dialogs = TsdAruDialogs();
    if (!dialogs.ChooseSeveral) return false;
    const QStringList items = { QStringLiteral("Lisa 1"), QStringLiteral("INF1"), QStringLiteral("Lisa 4"),
        QStringLiteral("Lisa 5"), QStringLiteral("Lisa 6"), QStringLiteral("Lisa 7") };
    QList<bool> ticked = { lisa1, inf1, lisa4, lisa5, lisa6, lisa7 };
    if (!dialogs.ChooseSeveral(Title + QStringLiteral(": salvesta faili"), items, ticked)) return false;
    // A shorter list from the dialog is filled up with false, so the reads below stay in range.
    // They go by position and must follow the order of items.
    ticked.resize(items.size());
    ChooseLisa1 = ticked[0];
    ChooseInf1 = ticked[1];
    ChooseLisa4 = ticked[2];
    ChooseLisa5 = ticked[3];
    ChooseLisa6 = ticked[4];
    ChooseLisa7 = ticked[5];
    return true;
}

bool TdmTsdAru::CalcLisa4(const QDate &start, const QDate &end)
{
    static const QList<int> skipped = { 4060, 4070, 4080, 4090, 4140, 4170, 4180, 4181 };
    QList<int> codes;
    // Tries each number in the range instead of a list of existing codes: 182 numbers less the 8
    // skipped leave 174.
    for (int code = 4000; code <= 4181; ++code)
        if (!skipped.contains(code)) codes << code;
    return StoreCells(
        *this, codes, [](int) { return 0; }, start, end);
}

bool TdmTsdAru::CalcLisa5(const QDate &start, const QDate &end)
{
    return StoreCells(
        *this, { 5000, 5010, 5040, 5100, 5180 }, [](int) { return 0; }, start, end);
}

bool TdmTsdAru::CalcLisa6(const QDate &start, const QDate &end)
{
    return StoreCells(
        *this, Codes(6000, 6170, 10), [](int code) { return code == 6010 || code == 6020 ? 1 : 0; }, start,
        end);
}

bool TdmTsdAru::CalcLisa7(const QDate &start, const QDate &end)
{
    const auto debit = [](int) { return 1; };
    // Cell 7020 is left out because it does not take its amount from the return's own period, and
    // 7250 to 7270 because CalcLisa7Tabel2 adds them.
    StoreCells(*this, QList<int> { 7010 } + Codes(7030, 7090, 10) + Codes(7310, 7330, 10), debit, start, end);
    // In the first return of 2015 the cell carries everything booked before
    // the year.
    if (Aasta == 2015 && Kuu == 1) StoreCells(*this, { 7020 }, debit, QDate(), QDate(2014, 12, 31));
    return true;
}

bool TdmTsdAru::CalcLisa7Tabel2(const QDate &start, const QDate &end)
{
    tamINF11.setSortFields(QString());
    tamINF11.CreateDataSet();
    ClearCellSql();
    QStringList queries;
    for (int code : { 7250, 7260, 7270 })
        queries << CellSql(
            code, false, true, true, true, false, 2, QStringLiteral("723"), true, -1, end, start);

    // A first row with partner 0, an empty kind and no date would equal the starting values below;
    // without this flag it would try to edit a row that does not exist yet.
    bool first = true;
    int partner = 0;
    QString kind;
    QDate date;
    // Ordered by partner, income kind and entry date.
    RunCells(queries, QStringLiteral("ORDER BY 1, 3, 9"), [&](db::SqlStatement &q) {
        const int rowPartner = q.AsInteger(QStringLiteral("PART_ID"));
        const QString rowKind = q.AsString(QStringLiteral("LIIK")).trimmed();
        const QDate rowDate = q.AsDate(QStringLiteral("KANDE_KUUP"));
        // Rows with the same partner, kind and date share one table row, which works only because
        // the query sorts by those three. For partner 5 on 10 March, 7250 with 1000 and 7260 with
        // 200 become one row with Summa 1000 and VrTasutudTm 200; an amount dated 20 March opens
        // the next row.
        if (first || rowPartner != partner || rowKind != kind || rowDate != date) {
            first = false;
            partner = rowPartner;
            kind = rowKind;
            date = rowDate;
            tamINF11.Append();
            tamINF11.FieldByName(QStringLiteral("PART_ID"))->setAsInteger(partner);
            tamINF11.FieldByName(QStringLiteral("Regkood"))
                ->setAsString(q.AsString(QStringLiteral("REGNR")).trimmed());
            tamINF11.FieldByName(QStringLiteral("Nimi"))
                ->setAsString(q.AsString(QStringLiteral("NIMI")).trimmed());
            tamINF11.FieldByName(QStringLiteral("RiikKood"))
                ->setAsString(q.AsString(QStringLiteral("RIIGI_KOOD")).trimmed());
            if (!q.IsNull(QStringLiteral("OSALUSE_MAAR")))
                tamINF11.FieldByName(QStringLiteral("OsalusDiv"))
                    ->setAsInteger(int(std::trunc(q.AsFloat(QStringLiteral("OSALUSE_MAAR")))));
            tamINF11.FieldByName(QStringLiteral("TuliKood"))->setAsString(kind);
            tamINF11.FieldByName(QStringLiteral("Kpv"))->setAsDate(date);
        } else {
            tamINF11.Edit();
        }
        const int code = q.AsInteger(QStringLiteral("SUMMA_ID"));
        // Rounding each piece before adding keeps the table and the cell in step, as both add the
        // same figure. With a step of 1, two pieces of 10.4 give 20, not the 21 that rounding
        // their sum would give.
        const double amount = RoundTo(q.AsFloat(QStringLiteral("SUMMA")), RoundingStep);
        const QString field = code == 7250 ? QStringLiteral("Summa")
            : code == 7260                 ? QStringLiteral("VrTasutudTm")
                                           : QStringLiteral("VrMaksustKasum");
        AddToField(tamINF11, field, amount);
        tamINF11.Post();
        // These codes lie within 7010 to 7330, so a non-zero total here also makes ChooseAnnexes
        // set HasLisa7Cells.
        AddToCell(CellValues, code, amount);
    });
    // With no rows there is nothing to confirm, so the step succeeds without opening a dialog.
    if (tamINF11.IsEmpty()) return true;
    return Review(tamINF11,
        Title + QStringLiteral(": Lisa 7 Tabel II. Maksuvabad dividendid ja väljamaksed omakapitalist"));
}

bool TdmTsdAru::CalcInf1(const QDate &start, const QDate &end)
{
    tamINF1.setSortFields(QString());
    tamINF1.CreateDataSet();
    ClearCellSql();
    QStringList queries;
    for (int code : { 13060, 13070 })
        queries << CellSql(
            code, false, true, false, true, false, 1, QStringLiteral("DK"), true, -1, end, start);

    const QString homeCountry = dm.GetCompanyRegCountry();
    bool first = true;
    int partner = 0;
    QString kind;
    // Ordered by partner and income kind.
    RunCells(queries, QStringLiteral("ORDER BY 1, 3"), [&](db::SqlStatement &q) {
        const int rowPartner = q.AsInteger(QStringLiteral("PART_ID"));
        const QString rowKind = q.AsString(QStringLiteral("LIIK")).trimmed();
        // Unlike in CalcLisa7Tabel2, the entry date does not split rows: all payments of one
        // income kind to a partner within the month add up in one row.
        if (first || rowPartner != partner || rowKind != kind) {
            first = false;
            partner = rowPartner;
            kind = rowKind;
            const QString country = q.AsString(QStringLiteral("RIIGI_KOOD")).trimmed();
            tamINF1.Append();
            tamINF1.FieldByName(QStringLiteral("PART_ID"))->setAsInteger(partner);
            tamINF1.FieldByName(QStringLiteral("EstRegkood"))
                ->setAsString(q.AsString(QStringLiteral("REGNR")));
            tamINF1.FieldByName(QStringLiteral("Nimi"))->setAsString(q.AsString(QStringLiteral("NIMI")));
            tamINF1.FieldByName(QStringLiteral("RiikKood"))->setAsString(country);
            // The address is asked only of partners abroad.
            if (country != homeCountry)
                tamINF1.FieldByName(QStringLiteral("ValisAadress"))
                    ->setAsString(q.AsString(QStringLiteral("AADRESS")));
            tamINF1.FieldByName(QStringLiteral("VmValiKood"))->setAsString(kind);
        } else {
            tamINF1.Edit();
        }
        const int code = q.AsInteger(QStringLiteral("SUMMA_ID"));
        const double amount = RoundTo(q.AsFloat(QStringLiteral("SUMMA")), RoundingStep);
        AddToField(
            tamINF1, code == 13060 ? QStringLiteral("VmSumma") : QStringLiteral("VmMaksustSumma"), amount);
        tamINF1.Post();
        // Codes 13060 and 13070 lie outside the ranges ChooseAnnexes tests, so INF1 is offered by
        // the rows of its table, not by these cells.
        AddToCell(CellValues, code, amount);
    });
    if (tamINF1.IsEmpty()) return true;
    return Review(tamINF1, Title + QStringLiteral(": INF1"));
}

bool TdmTsdAru::HasCellValues(int first, int last) const
{
    // The map is ordered by code, so the walk starts at the first code not below the range and
    // ends after its last one. Entries that are null or 0 do not count, so an annex whose cells
    // cancel out to 0 is not ticked.
    for (auto it = CellValues.lower_bound(first); it != CellValues.end() && it->first <= last; ++it)
        if (HasValue(it->second)) return true;
    return false;
}

QString TdmTsdAru::ProposedFileName(const QString &extension) const
{
    // Code ABC, March 2024 and xml give TSD-ABC-2024-03.xml; the month is padded to two digits.
    return QStringLiteral("TSD-%1-%2-%3.%4")
        .arg(dm.CompanyCode.trimmed())
        .arg(Aasta)
        .arg(Kuu, 2, 10, QLatin1Char('0'))
        .arg(extension);
}
