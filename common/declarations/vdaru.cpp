/*
 * Sums one month's journal rows per partner into the VD report, marks those that cannot be
 * declared and writes the rest as XML. Calculate runs CollectSums once for each kind and column
 * whose parameter holds an account filter; each run adds into tamAruanne, and only afterwards are
 * the sums rounded and totalled. Each report row carries a problem code in VEAKOOD: VeaJuttText
 * turns it into words, SaveXml asks the user about such rows, and WriteXml leaves them out. The
 * steps share tamAruanne and the loops move its current row, so Calculate must have run before
 * SaveXml.
 */
#include "common/declarations/vdaru.h"

#include "common/dbcore/country.h"
#include "common/dbcore/maindata.h"
#include "common/dbcore/params.h"
#include "common/dbcore/rates.h"
#include "common/dbcore/referencecaches.h"
#include "common/finders/filtertext.h"
#include "common/shell/conversions.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "platform/db/columns.h"
#include "platform/db/field.h"
#include "platform/rtl/wholenumbers.h"
#include "platform/xml/xmldom.h"

#include <cmath>

namespace
{

// The tax board's namespace of the VD web import.
const char *const kVdNamespace = "http://www.emta.ee/VD/xsd/v1";

// The names serve as field names and as the first part of parameter names. WriteXml also pairs
// them by position with its own element names, so the order of both lists must stay the same.
const char *const kVdColumns[] = { "KAUP", "KOLMNURKTEHING", "TEENUS" };

// The amount of one journal row that a kind of parameter counts.
QString vdKindAmount(const QString &kind)
{
    if (kind == QLatin1String("DK")) return QStringLiteral("KANDEREA_SALDO(KR1.D_SUM, KR1.K_SUM)");
    if (kind == QLatin1String("D")) return QStringLiteral("KR1.D_SUM");
    if (kind == QLatin1String("K")) return QStringLiteral("KR1.K_SUM");
    if (kind == QLatin1String("KD")) return QStringLiteral("KANDEREA_SALDO(KR1.K_SUM, KR1.D_SUM)");
    throw EAppError(QStringLiteral("Tundmatu summa liik: ") + kind);
}

} // namespace

TdmVDAru::TdmVDAru(TdmTolvarMainData &mainData)
    : trAruanne(&mainData.dbFirma)
    , quSaldod(&mainData.dbFirma, &trAruanne)
    , dm(mainData)
{
    // A read-only transaction that sees committed data and does not wait for locks. Under read
    // committed, a later query of the same run can see entries that others committed after an
    // earlier query.
    trAruanne.Params = { QStringLiteral("read_committed"), QStringLiteral("rec_version"),
        QStringLiteral("nowait"), QStringLiteral("read") };
    using db::FieldType;
    tamAruanne.addField(QStringLiteral("RIIGI_KOOD"), FieldType::String, 10);
    tamAruanne.addField(QStringLiteral("PART_NIMI"), FieldType::String, 100);
    tamAruanne.addField(QStringLiteral("KMREGNR"), FieldType::String, 20);
    for (const char *column : kVdColumns)
        tamAruanne.addField(QLatin1String(column), FieldType::Float);
    // VEAKOOD holds the kind of problem and VEAJUTT only the entry numbers; the sentence around
    // them is made on display by VeaJuttText. The width of 100 matches the cut in CollectSums.
    tamAruanne.addField(QStringLiteral("VEAKOOD"), FieldType::Integer);
    tamAruanne.addField(QStringLiteral("VEAJUTT"), FieldType::String, 100);
    tamAruanne.setSortFields(QStringLiteral("RIIGI_KOOD"));
    tamAruanne.CreateDataSet();
    db::SetDisplayLabels(tamAruanne,
        { { "RIIGI_KOOD", _(QStringLiteral("Riik")) }, { "PART_NIMI", _(QStringLiteral("Nimi")) },
            { "KMREGNR", _(QStringLiteral("KMKR number")) }, { "KAUP", _(QStringLiteral("Kaup")) },
            { "KOLMNURKTEHING", _(QStringLiteral("Kolmnurktehing")) },
            { "TEENUS", _(QStringLiteral("Teenus")) }, { "VEAJUTT", _(QStringLiteral("PROBLEEMID")) } });
    tamAruanne.FieldByName(QStringLiteral("VEAKOOD"))->Visible = false;
    // Hidden until CollectSums stores a problem; Calculate hides it again at the start of each
    // run.
    tamAruanne.FieldByName(QStringLiteral("VEAJUTT"))->Visible = false;
    tamAruanne.FieldByName(QStringLiteral("VEAJUTT"))->OnGetText
        = [this](const db::Field &field, bool display) { return VeaJuttText(field, display); };

    SaveDialog1.mode = ui::FileRequest::Save;
    SaveDialog1.caption = _(QStringLiteral("Aruande salvestamine"));
    SaveDialog1.defaultExt = QStringLiteral("xml");
    SaveDialog1.filter = QStringLiteral("*.xml|*.xml|*.*|*.*");
    SaveDialog1.overwritePrompt = true;
}

TdmVDAru::~TdmVDAru()
{
    if (trAruanne.Active()) trAruanne.Rollback();
}

QString TdmVDAru::GetParam(const QString &name)
{
    return dm.Params->GetYldParam(ParamPrefix + QLatin1Char('_') + name, dm.ChartId);
}

void TdmVDAru::Calculate()
{
    Calculating = true;
    PerAlgus = QDate(Aasta, Kuu, 1);
    // One month on and one day back finds the last day whatever the month's length: 1 February
    // 2024 gives 1 March and then 29 February.
    PerLopp = PerAlgus.addMonths(1).addDays(-1);
    KaupKokku = KolmnurktehingKokku = TeenusKokku = 0;
    ProblemCount = 0;
    tamAruanne.FieldByName(QStringLiteral("VEAJUTT"))->Visible = false;
    tamAruanne.EmptyTable();
    // CollectSums starts a transaction only when none is active, so a leftover one is ended here
    // and all queries of this run share a new one.
    if (trAruanne.Active()) trAruanne.Commit();
    try {
        // Four kinds by three columns give at most twelve queries. An empty parameter skips its
        // query, so columns without any filter stay null until the rounding below turns them into
        // 0.
        for (const char *kind : { "DK", "D", "K", "KD" })
            for (const char *column : kVdColumns) {
                const QString filter
                    = GetParam(QLatin1String(column) + QLatin1Char('_') + QLatin1String(kind)).trimmed();
                if (!filter.isEmpty()) CollectSums(filter, QLatin1String(kind), QLatin1String(column));
            }
    } catch (...) {
        // The query is closed before its transaction ends, and the flag is reset before the
        // exception travels on; otherwise Calculating would stay set after a failed run.
        quSaldod.Close();
        if (trAruanne.Active()) trAruanne.Rollback();
        Calculating = false;
        throw;
    }
    if (trAruanne.Active()) trAruanne.Commit();

    // Rounding waits until all queries are in, since one figure may come from several of them: 0.4
    // and 0.4 make 0.8, which is 1 in whole units, while rounding each part first would give 0.
    for (tamAruanne.First(); !tamAruanne.Eof(); tamAruanne.Next()) {
        const int code = tamAruanne.FieldByName(QStringLiteral("VEAKOOD"))->AsInteger();
        if (code > 0) ++ProblemCount;
        tamAruanne.Edit();
        double rounded[3];
        for (int i = 0; i < 3; ++i) {
            db::Field *f = tamAruanne.FieldByName(QLatin1String(kVdColumns[i]));
            rounded[i] = RoundSum(f->IsNull() ? 0.0 : f->AsFloat());
            f->setAsFloat(rounded[i]);
        }
        tamAruanne.Post();
        // Rows of a country outside the EU are rounded like the others but stay out of the totals.
        // The totals add rounded figures, so they agree with the rows as shown.
        if (code == vkRiikEiOleEL) continue;
        KaupKokku += rounded[0];
        KolmnurktehingKokku += rounded[1];
        TeenusKokku += rounded[2];
    }
    Calculating = false;
    tamAruanne.First();
}

// Runs one query over the month's rows whose accounts fit the filter and adds its sums to the
// given column. Each result row is first given a VAT number, a country and a problem code;
// together with the name these pick the report row it joins.
void TdmVDAru::CollectSums(const QString &filterText, const QString &kind, const QString &column)
{
    QList<TFilterParam> filterParams;
    const QString accounts = FilterTextToParamSQL(filterText, QStringLiteral("KR1.KONTO_NR"), true, fvkText,
        false, QStringLiteral("KONTO"), filterParams);
    const QString collate = GetCollateClause(&quSaldod);
    const auto named = [&](const QString &expr) { return expr + QLatin1Char(' ') + collate; };

    // The partner of an entry: the one linked to the single sub-account that
    // its rows on partner accounts carry, else a partner named as the head
    // names its partner.
    const QString partner = QStringLiteral(
        "COALESCE("
        "(SELECT MIN(V.PART_ID) FROM PART_AK_VAST V WHERE V.AKG_ID = 1 AND V.ALLKONTO_NR ="
        " (SELECT MIN(R2.ALLKONTO_NR) FROM KANDE_READ R2 JOIN KONTOPLAAN K2 ON K2.KONTO_NR = R2.KONTO_NR"
        "  WHERE R2.HEAD_ID = KR1.HEAD_ID AND R2.STATE = 0 AND K2.AKG_ID = 1"
        "  HAVING COUNT(DISTINCT R2.ALLKONTO_NR) = 1)),"
        "(SELECT FIRST 1 P2.PART_ID FROM PARTNER P2 WHERE P2.TYYP_KOOD = 1 AND (UPPER(%1) = UPPER(%2)"
        " OR UPPER(%3) = UPPER(%2)) ORDER BY P2.PART_ID))")
                                .arg(named(QStringLiteral("P2.NIMI")), named(QStringLiteral("KH.PART_NIMI")),
                                    named(QStringLiteral("P2.FULL_NAME")));

    const QString sum
        = BuildPresentationSumSql(QStringLiteral("CAST(:PER_LOPP AS DATE)"), QStringLiteral("R.PVAL_KOOD"),
            QStringLiteral("CAST(:ESITUS_VAL AS VARCHAR(3))"), QStringLiteral("R.SUMMA"), true);
    const QString name = QStringLiteral("COALESCE(P1.FULL_NAME, R.PART_NIMI)");
    // The inner select finds the amount and the partner of each journal row; the outer one groups
    // them. PARTNER is joined with a left join so that rows without a partner survive to be
    // reported, under the name from the entry head. The join with KM_MAARAD is an inner one: a row
    // whose VAT code is not among those of the company's registration country is not counted.
    // Groups without a partner list all their entry numbers, other groups carry only the lowest.
    QString sql = QStringLiteral("SELECT P1.PART_ID, ") + name
        + QStringLiteral(
            " AS PART_NIMI, P1.KMREGNR, P1.RIIGI_KOOD AS PART_RIIGI_KOOD, R.RIIGI_KOOD, R.KM_KOOD,"
            " (SELECT FIRST 1 PK.KMREGNR FROM PARTNER_KOHT PK WHERE PK.PART_ID = P1.PART_ID AND ")
        + named(QStringLiteral("PK.RIIGI_KOOD"))
        + QStringLiteral(" = R.RIIGI_KOOD AND TRIM(COALESCE(PK.KMREGNR, '')) <> '' ORDER BY PK.PART_KOHT_ID)"
                         " AS PART_KOHT_KMREGNR, ")
        + sum
        + QStringLiteral(
            " AS SUMMA, COUNT(*) AS KANDEID, MIN(R.KANDE_NR) AS ESIMENE_KANDE_NR,"
            " CASE WHEN P1.PART_ID IS NULL THEN LIST(DISTINCT R.KANDE_NR, ';') END AS KANDE_NR_LIST"
            " FROM (SELECT KR1.RIIGI_KOOD, KR1.KM_KOOD, KR1.PVAL_KOOD, KH.PART_NIMI, KH.KANDE_NR, ")
        + vdKindAmount(kind) + QStringLiteral(" AS SUMMA, ") + partner
        + QStringLiteral(" AS PART_ID FROM KANDE_READ KR1"
                         " JOIN KANDE_HEAD KH ON KH.HEAD_ID = KR1.HEAD_ID"
                         " JOIN KM_MAARAD KM ON ")
        + named(QStringLiteral("KM.KOOD")) + QStringLiteral(" = KR1.KM_KOOD AND ")
        + named(QStringLiteral("KM.RIIGI_KOOD"))
        + QStringLiteral(" = CAST(:REG_RIIK AS VARCHAR(10))"
                         " WHERE KR1.KANDE_KUUP BETWEEN CAST(:PER_ALGUS AS DATE) AND CAST(:PER_LOPP AS DATE)"
                         " AND KR1.STATE = 0 AND (")
        + accounts
        + QStringLiteral(")) R LEFT JOIN PARTNER P1 ON P1.PART_ID = R.PART_ID"
                         " GROUP BY P1.PART_ID, ")
        + name + QStringLiteral(", P1.KMREGNR, P1.RIIGI_KOOD, R.RIIGI_KOOD, R.KM_KOOD");

    quSaldod.Close();
    quSaldod.setSQL(sql);
    quSaldod.ParamByName(QStringLiteral("PER_ALGUS")).setAsDate(PerAlgus);
    quSaldod.ParamByName(QStringLiteral("PER_LOPP")).setAsDate(PerLopp);
    quSaldod.ParamByName(QStringLiteral("ESITUS_VAL")).setAsString(EsitusValuuta);
    quSaldod.ParamByName(QStringLiteral("REG_RIIK")).setAsString(dm.GetCompanyRegCountry());
    for (const TFilterParam &p : filterParams)
        quSaldod.ParamByName(p.name).setValue(p.value);
    if (!trAruanne.Active()) trAruanne.StartTransaction();
    quSaldod.Open();

    TReferenceCaches &caches = *dm.Caches;
    const QString riigiKoodField = QStringLiteral("RIIGI_KOOD");
    for (; !quSaldod.Eof(); quSaldod.Next()) {
        // A VAT number of the partner's place in the row's country wins over
        // the partner's own.
        QString vatNumber = db::col::text(quSaldod, "PART_KOHT_KMREGNR").trimmed();
        const bool placeNumber = !vatNumber.isEmpty();
        if (!placeNumber) vatNumber = db::col::text(quSaldod, "KMREGNR").trimmed();

        const QString rowCountry = db::col::text(quSaldod, "RIIGI_KOOD");
        QString country;
        // A number shorter than two characters cannot hold a country prefix, so it goes straight
        // to the fallbacks below.
        if (vatNumber.length() > 1) country = caches.GetCountryOfVatNumber(vatNumber);
        // The number named no country. A place's number was picked by the row's country, so that
        // country is taken; otherwise the partner's own country comes first and the row's is the
        // last resort.
        if (country.isEmpty()) {
            if (placeNumber && !rowCountry.trimmed().isEmpty())
                country = rowCountry.trimmed();
            else
                country = db::col::text(quSaldod, "PART_RIIGI_KOOD").trimmed();
            if (country.isEmpty()) country = rowCountry;
        }

        // The order of the tests matters: a missing partner outranks the rest, and the EU test is
        // reached only with a country at hand. An entry without a partner whose row says FR is
        // thus reported for the partner, not for the country.
        int code = vkPuudub;
        if (quSaldod.FieldByName(QStringLiteral("PART_ID"))->IsNull())
            code = vkPartnerPuudub;
        else if (country.trimmed().isEmpty())
            code = vkRiikMaaramata;
        else if (!caches.IsEuCountry(country))
            code = vkRiikEiOleEL;

        const QString partName = db::col::text(quSaldod, "PART_NIMI").trimmed();
        // The code is part of the key, so sums with and without a problem never mix in one row.
        // Sums from different queries do meet: 100 in KAUP and later 50 in TEENUS for the same
        // partner make one row with both.
        if (!tamAruanne.Locate(QStringLiteral("RIIGI_KOOD;KMREGNR;PART_NIMI;VEAKOOD"),
                { country, vatNumber, partName, code })) {
            tamAruanne.Append();
            tamAruanne.FieldByName(riigiKoodField)->setAsString(country);
            tamAruanne.FieldByName(QStringLiteral("KMREGNR"))->setAsString(vatNumber);
            tamAruanne.FieldByName(QStringLiteral("PART_NIMI"))->setAsString(partName);
            tamAruanne.FieldByName(QStringLiteral("VEAKOOD"))->setAsInteger(code);
            tamAruanne.FieldByName(QStringLiteral("VEAJUTT"))->setAsString(QString());
        } else {
            tamAruanne.Edit();
        }
        db::Field *amount = tamAruanne.FieldByName(column);
        amount->setAsFloat((amount->IsNull() ? 0.0 : amount->AsFloat()) + db::col::number(quSaldod, "SUMMA"));
        if (code != vkPuudub) {
            QString entries = db::col::text(quSaldod, "KANDE_NR_LIST").trimmed();
            // KANDE_NR_LIST is null for groups that have a partner, so their first entry number
            // stands in for the list.
            if (entries.isEmpty()) entries = db::col::text(quSaldod, "ESIMENE_KANDE_NR");
            entries += QLatin1Char(';');
            db::Field *problems = tamAruanne.FieldByName(QStringLiteral("VEAJUTT"));
            const QString stored = problems->AsString();
            // Each entry number once, though twelve queries may meet it.
            QString merged = stored;
            // The separators on both sides make only whole numbers match: with "112;" stored,
            // entry 12 is sought as ";12;", which ";112;" does not contain, so it is added.
            for (const QString &entry : entries.split(QLatin1Char(';'), Qt::SkipEmptyParts))
                if (!(QLatin1Char(';') + merged).contains(QLatin1Char(';') + entry + QLatin1Char(';')))
                    merged += entry + QLatin1Char(';');
            problems->setAsString(merged.left(100));
            problems->Visible = true;
        }
        tamAruanne.Post();
    }
    quSaldod.Close();
}

double TdmVDAru::RoundSum(double value) const
{
    // Mode 0 keeps two decimals, 1 gives whole units and 2 thousands; any other mode leaves the
    // sum unrounded. GetSumFormat follows the same modes, so a new one has to be added in both.
    switch (RoundMode) {
    case 0:
        return RoundTo2Dec(value);
    case 1:
        return RoundHalfAway(value);
    case 2:
        return RoundToThousand(value);
    default:
        return value;
    }
}

QString TdmVDAru::GetSumFormat() const
{
    return RoundMode == 1 || RoundMode == 2 ? QStringLiteral("#,##0") : QStringLiteral("#,##0.00");
}

QString TdmVDAru::VeaJuttText(const db::Field &field, bool display) const
{
    // The stored text is only the entry numbers, and they come back bare unless the text is for
    // display. The code is read from the current row of the field's own data set, so that must
    // stand on the row in question.
    const QString stored = field.AsString();
    if (!display) return stored;
    const db::Field *codeField = field.dataSet()->FindField(QStringLiteral("VEAKOOD"));
    const int code = codeField && !codeField->IsNull() ? codeField->AsInteger() : 0;
    switch (code) {
    case vkRiikMaaramata:
        return _(QStringLiteral("Riik määramata (kanded ")) + stored + QLatin1Char(')');
    case vkPartnerPuudub:
        return _(QStringLiteral("Ei leia partneri vastet (kanded ")) + stored + QLatin1Char(')');
    case vkRiikEiOleEL:
        return _(QStringLiteral("Riik ei ole EL liikmesriik (kanded ")) + stored + QLatin1Char(')');
    default:
        return stored;
    }
}

QStringList TdmVDAru::ProblemLines()
{
    // A line gives country, VAT number and name, then the problem. Blank parts are skipped, so a
    // row without a country starts with its number or name. The table is left on its first row,
    // not on the one it had before.
    QStringList lines;
    db::Field *problems = tamAruanne.FieldByName(QStringLiteral("VEAJUTT"));
    for (tamAruanne.First(); !tamAruanne.Eof(); tamAruanne.Next()) {
        if (tamAruanne.FieldByName(QStringLiteral("VEAKOOD"))->AsInteger() == vkPuudub) continue;
        QStringList who;
        for (const char *name : { "RIIGI_KOOD", "KMREGNR", "PART_NIMI" }) {
            const QString value = db::col::text(tamAruanne, name).trimmed();
            if (!value.isEmpty()) who << value;
        }
        lines << who.join(QLatin1Char(' ')) + QStringLiteral(": ") + VeaJuttText(*problems, true);
    }
    tamAruanne.First();
    return lines;
}

QString TdmVDAru::ProposedFileName() const
{
    // The month is padded to two digits: company ABC, year 2024 and March give VD-ABC-2024-03.xml.
    return QStringLiteral("VD-%1-%2-%3.xml")
        .arg(dm.CompanyCode.trimmed())
        .arg(Aasta)
        .arg(Kuu, 2, 10, QLatin1Char('0'));
}

// Returns false when the report is empty, the user declines to go on without the problem rows, or
// no file is chosen. The question comes even when the caller passes a file name; only the file
// dialog is then skipped.
bool TdmVDAru::SaveXml(const QString &fileName)
{
    if (tamAruanne.IsEmpty()) {
        ui::ShowMessage(_(QStringLiteral("Tühi aruanne")));
        return false;
    }
    const QStringList problems = ProblemLines();
    if (!problems.isEmpty()) {
        // A long list would outgrow the screen: the window shows them all.
        constexpr int kShown = 15;
        QStringList shown = problems.mid(0, kShown);
        if (problems.size() > kShown)
            shown << _(QStringLiteral("... ja veel %1 rida")).arg(problems.size() - kShown);
        const QString question = _(QStringLiteral("Need read ei lähe faili:")) + QStringLiteral("\n\n")
            + shown.join(QLatin1Char('\n')) + QStringLiteral("\n\n")
            + _(QStringLiteral("Kas salvestan faili ilma nendeta?"));
        if (ui::MessageDlg(question, ui::mtWarning, ui::mbYes | ui::mbNo, ui::mbNo) != ui::mrYes)
            return false;
    }
    QString name = fileName;
    if (name.isEmpty()) {
        // Works on a copy, so the folder and the proposed name do not stick to SaveDialog1.
        ui::FileRequest request = SaveDialog1;
        request.folder = dm.GetCompanyDocSubDir(QStringLiteral("VD"), false, true, true);
        request.fileName = ProposedFileName();
        const ui::FileChoice choice = ui::chooseFile(request);
        if (choice.accepted && !choice.files.isEmpty()) name = choice.files.first();
    }
    if (name.isEmpty()) return false;
    WriteXml(name);
    return true;
}

QString TdmVDAru::StripCountryPrefix(const QString &vatNumber, const QString &country)
{
    // The country goes into the riik attribute, so the number is written without it: "EE123" with
    // "EE" becomes "123". Case is ignored, and a number that does not start with the code stays as
    // it is.
    const QString code = country.trimmed().toUpper();
    if (!code.isEmpty() && vatNumber.toUpper().startsWith(code)) return vatNumber.mid(code.length());
    return vatNumber;
}

void TdmVDAru::WriteXml(const QString &fileName)
{
    // The children carry no namespace, while a child added to a prefixed
    // element takes the prefix: the head is read in as written.
    const IXMLDocument document
        = TXMLDocument::LoadFromXML(QByteArrayLiteral("<v1:VD_deklaratsioon xmlns:v1=\"") + kVdNamespace
            + QByteArrayLiteral("\"><deklareerijaKood/><perioodAasta/><perioodKuu/><aruandeRead/>"
                                "</v1:VD_deklaratsioon>"));
    document->Options = doNodeAutoCreate | doNodeAutoIndent;
    // The children are taken by position, so their order in the literal above must stay: company
    // code, year, month, rows.
    const std::vector<IXMLNode> head = document->DocumentElement()->ChildElements();
    head.at(0)->SetText(dm.Company.REGNR);
    head.at(1)->SetText(QString::number(Aasta));
    head.at(2)->SetText(QString::number(Kuu));
    IXMLNode rows = head.at(3);
    const char *const elements[] = { "kaup", "kolmnurktehing", "teenusteMyyk" };
    for (tamAruanne.First(); !tamAruanne.Eof(); tamAruanne.Next()) {
        // Skips the same rows that ProblemLines lists, so the file matches what the user was asked
        // about.
        if (tamAruanne.FieldByName(QStringLiteral("VEAKOOD"))->AsInteger() != vkPuudub) continue;
        const QString country = db::col::text(tamAruanne, "RIIGI_KOOD").trimmed();
        IXMLNode row = rows->AddChild(QStringLiteral("aruandeRida"));
        IXMLNode vat = row->AddChild(QStringLiteral("kmkrKood"));
        vat->SetText(StripCountryPrefix(db::col::text(tamAruanne, "KMREGNR").trimmed(), country));
        vat->SetAttribute(QStringLiteral("riik"), country);
        for (int i = 0; i < 3; ++i) {
            const double value = db::col::number(tamAruanne, kVdColumns[i]);
            if (value == 0) continue;
            // Whole euros, as the annex takes them; a sum no integer holds is
            // refused rather than written as a made-up one.
            const std::optional<qint64> euros = rtl::wholeInt64(std::trunc(value));
            // The fraction is dropped toward zero: 1234.56 is written as 1234 and -12.7 as -12.
            if (!euros)
                throw EAppError(_(QStringLiteral("Välja %1 summa %2 ei mahu täisarvu"))
                                    .arg(QLatin1String(elements[i]), QString::number(value, 'g', 17)));
            row->AddChild(QLatin1String(elements[i]))->SetText(QString::number(*euros));
        }
    }
    tamAruanne.First();
    document->SaveToFile(fileName);
}
