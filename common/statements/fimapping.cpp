/*
 * Keeps statement types, the general formula of each statement row and a company's own formulas
 * for those rows, with every data set on one shared transaction over the common database. The
 * general rows and the mapping view follow the current type, and the company rows follow the
 * current general row, so a type has to be open before its details show anything. A link text
 * dropped on a formula field is checked and turned into a short reference, which is posted
 * straight away. Posted changes stay pending until Save commits them or Discard rolls them back,
 * and Modified tells whether the mapping view has such changes.
 */
#include "common/statements/fimapping.h"

#include "common/dbcore/maindata.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "common/shell/linkmessenger.h"
#include "platform/db/dberror.h"
#include "platform/db/field.h"
#include "platform/ui/uiservice.h"

#include <array>

// The constructor sets this pointer and the destructor clears it, so it never outlives the object
// it names.
TdmFI_Aru_Yld *dmFI_Aru_Yld = nullptr;

namespace
{

// The first line with the key wins, and the value is everything after the first equals sign:
// "A=b=c" gives "b=c" for key "A". A missing key and an empty value both come back as an empty
// text, so callers can't tell them apart.
QString valueOf(const QStringList &lines, const QString &key)
{
    for (const QString &line : lines)
        if (line.section(QLatin1Char('='), 0, 0) == key) return line.section(QLatin1Char('='), 1);
    return QString();
}

} // namespace

// Creates the module on first use with dmMainData as its QObject parent. After that parent has
// deleted it the pointer is null again, and the next call builds a new one.
TdmFI_Aru_Yld &FI_Aru_Yld()
{
    // It works on the main data module's common database and goes with it.
    if (!dmFI_Aru_Yld) dmFI_Aru_Yld = new TdmFI_Aru_Yld(dmMainData);
    return *dmFI_Aru_Yld;
}

// dmMainData must exist by now, because the initialisers take the address of its database. All
// four data sets get the same transaction, which is what lets one commit or rollback cover them
// together.
TdmFI_Aru_Yld::TdmFI_Aru_Yld(QObject *owner)
    : QObject(owner)
    , trFI_Aru(&dmMainData->dbMainData)
    , quFI_AruTyyp(&dmMainData->dbMainData, &trFI_Aru)
    , quFI_AruMain(&dmMainData->dbMainData, &trFI_Aru)
    , quFI_AruMain_Fir(&dmMainData->dbMainData, &trFI_Aru)
    , quFI_AruMainFirMuut(&dmMainData->dbMainData, &trFI_Aru)
{
    dmFI_Aru_Yld = this;
    // With no-wait, a row locked by another user raises an error at once instead of blocking the
    // window; read committed lets a reopened set see what others have committed meanwhile.
    trFI_Aru.Params = db::ReadCommittedNoWait();

    quFI_AruTyyp.Name = QStringLiteral("quFI_AruTyyp");
    quFI_AruTyyp.setSQL(
        QStringLiteral("select FI_ARU_TYYP_ID, FI_ARU_NIMI, FI_ARU_KOOD, KPLAAN_ID, "
                       "KASUTUSEL_ALATES, KASUTUSEL_KUNI from FI_ARU_TYYP order by FI_ARU_TYYP_ID"));
    quFI_AruTyyp.Update.InsertSQL = QStringLiteral(
        "insert into FI_ARU_TYYP (FI_ARU_TYYP_ID, FI_ARU_NIMI, FI_ARU_KOOD, KPLAAN_ID, KASUTUSEL_ALATES, "
        "KASUTUSEL_KUNI) values (:FI_ARU_TYYP_ID, :FI_ARU_NIMI, :FI_ARU_KOOD, :KPLAAN_ID, :KASUTUSEL_ALATES, "
        ":KASUTUSEL_KUNI)");
    quFI_AruTyyp.Update.ModifySQL
        = QStringLiteral("update FI_ARU_TYYP set FI_ARU_NIMI = :FI_ARU_NIMI, FI_ARU_KOOD = :FI_ARU_KOOD, "
                         "KPLAAN_ID = :KPLAAN_ID, "
                         "KASUTUSEL_ALATES = :KASUTUSEL_ALATES, KASUTUSEL_KUNI = :KASUTUSEL_KUNI "
                         "where FI_ARU_TYYP_ID = :OLD_FI_ARU_TYYP_ID");
    quFI_AruTyyp.Update.DeleteSQL
        = QStringLiteral("delete from FI_ARU_TYYP where FI_ARU_TYYP_ID = :OLD_FI_ARU_TYYP_ID");
    quFI_AruTyyp.Update.RefreshSQL = QStringLiteral(
        "select FI_ARU_TYYP_ID, FI_ARU_NIMI, FI_ARU_KOOD, KPLAAN_ID, KASUTUSEL_ALATES, KASUTUSEL_KUNI "
        "from FI_ARU_TYYP where FI_ARU_TYYP_ID = :FI_ARU_TYYP_ID");
    // The key is drawn only for a new row that has none, so a key filled in beforehand is kept and
    // an edit never changes it.
    quFI_AruTyyp.BeforePost = [this](db::DataSet &ds) {
        if (ds.State() == db::DataSetState::Insert
            && ds.FieldByName(QStringLiteral("FI_ARU_TYYP_ID"))->IsNull())
            ds.FieldByName(QStringLiteral("FI_ARU_TYYP_ID"))
                ->setValue(GenId(QStringLiteral("GEN_FI_ARU_TYYP_ID")));
    };

    quFI_AruMain.Name = QStringLiteral("quFI_AruMain");
    quFI_AruMain.setSQL(
        QStringLiteral("select FI_ARU_TYYP_ID, FI_ARU_MAIN_ID, ROW_SYMBOL, FORMULA_STRING, SELGITUS "
                       "from FI_ARU_MAIN where FI_ARU_TYYP_ID = :FI_ARU_TYYP_ID order by ROW_SYMBOL"));
    quFI_AruMain.Update.InsertSQL = QStringLiteral(
        "insert into FI_ARU_MAIN (FI_ARU_MAIN_ID, FI_ARU_TYYP_ID, ROW_SYMBOL, FORMULA_STRING, "
        "SELGITUS) values (:FI_ARU_MAIN_ID, :FI_ARU_TYYP_ID, :ROW_SYMBOL, :FORMULA_STRING, "
        ":SELGITUS)");
    quFI_AruMain.Update.ModifySQL
        = QStringLiteral("update FI_ARU_MAIN set FI_ARU_TYYP_ID = :FI_ARU_TYYP_ID, ROW_SYMBOL = :ROW_SYMBOL, "
                         "FORMULA_STRING = :FORMULA_STRING, SELGITUS = :SELGITUS "
                         "where FI_ARU_MAIN_ID = :OLD_FI_ARU_MAIN_ID");
    quFI_AruMain.Update.DeleteSQL
        = QStringLiteral("delete from FI_ARU_MAIN where FI_ARU_MAIN_ID = :OLD_FI_ARU_MAIN_ID");
    quFI_AruMain.BeforePost = [this](db::DataSet &ds) {
        if (ds.State() == db::DataSetState::Insert
            && ds.FieldByName(QStringLiteral("FI_ARU_MAIN_ID"))->IsNull())
            ds.FieldByName(QStringLiteral("FI_ARU_MAIN_ID"))
                ->setValue(GenId(QStringLiteral("GEN_FI_ARU_MAIN_ID")));
    };
    quFI_AruMain.setMaster(&quFI_AruTyyp);

    quFI_AruMain_Fir.Name = QStringLiteral("quFI_AruMain_Fir");
    quFI_AruMain_Fir.setSQL(QStringLiteral("select FI_ARU_MAIN_ID, FIR_KOOD, FORMULA_STRING, FIR_KOMMENT "
                                           "from FI_ARU_MAIN_FIRMA where FI_ARU_MAIN_ID = :FI_ARU_MAIN_ID\n"
                                           "and FIR_KOOD = :FIR_KOOD"));
    quFI_AruMain_Fir.Update.InsertSQL = QStringLiteral(
        "insert into FI_ARU_MAIN_FIRMA (FI_ARU_MAIN_ID, FIR_KOOD, FORMULA_STRING, FIR_KOMMENT) "
        "values (:FI_ARU_MAIN_ID, :FIR_KOOD, :FORMULA_STRING, :FIR_KOMMENT)");
    quFI_AruMain_Fir.Update.ModifySQL = QStringLiteral(
        "update FI_ARU_MAIN_FIRMA set FORMULA_STRING = :FORMULA_STRING, FIR_KOMMENT = :FIR_KOMMENT "
        "where FI_ARU_MAIN_ID = :OLD_FI_ARU_MAIN_ID and FIR_KOOD = :OLD_FIR_KOOD");
    quFI_AruMain_Fir.Update.DeleteSQL = QStringLiteral("delete from FI_ARU_MAIN_FIRMA where FI_ARU_MAIN_ID = "
                                                       ":OLD_FI_ARU_MAIN_ID and FIR_KOOD = :OLD_FIR_KOOD");
    // The master link covers FI_ARU_MAIN_ID, while the company code is read anew at each opening.
    // After a change of company the set shows the old company's row until it is reopened.
    quFI_AruMain_Fir.BeforeOpen = [this](db::DataSet &) {
        quFI_AruMain_Fir.ParamByName(QStringLiteral("FIR_KOOD")).setValue(FirKood());
    };
    quFI_AruMain_Fir.setMaster(&quFI_AruMain);

    quFI_AruMainFirMuut.Name = QStringLiteral("quFI_AruMainFirMuut");
    // The company code is tested in the join, not in the where clause. A general row without a
    // company formula therefore stays in the list with empty company columns; moved to the where
    // clause, the test would drop it.
    quFI_AruMainFirMuut.setSQL(QStringLiteral(
        "select m.FI_ARU_TYYP_ID, m.FI_ARU_MAIN_ID, m.ROW_SYMBOL, m.FORMULA_STRING as FORMULA_STRING_YLD, "
        "m.SELGITUS, f.FIR_KOOD, f.FORMULA_STRING, f.FIR_KOMMENT\n"
        "from FI_ARU_MAIN m\n"
        "left join FI_ARU_MAIN_FIRMA f on f.FI_ARU_MAIN_ID = m.FI_ARU_MAIN_ID and f.FIR_KOOD = :FIR_KOOD\n"
        "where m.FI_ARU_TYYP_ID = :FI_ARU_TYYP_ID\n"
        "order by m.ROW_SYMBOL"));
    // A row of this view may have no record behind it in FI_ARU_MAIN_FIRMA, so an edit has to be
    // able to insert as well as update. The matching pair of row id and company code decides which
    // of the two happens.
    quFI_AruMainFirMuut.Update.ModifySQL
        = QStringLiteral("update or insert into FI_ARU_MAIN_FIRMA (FI_ARU_MAIN_ID, FIR_KOOD, FORMULA_STRING, "
                         "FIR_KOMMENT) values (:FI_ARU_MAIN_ID, :FIR_KOOD, :FORMULA_STRING, :FIR_KOMMENT) "
                         "matching (FI_ARU_MAIN_ID, FIR_KOOD)");
    // Only the company's record goes; the general row it belongs to is left alone.
    quFI_AruMainFirMuut.Update.DeleteSQL
        = QStringLiteral("delete from FI_ARU_MAIN_FIRMA where FI_ARU_MAIN_ID = :OLD_FI_ARU_MAIN_ID and "
                         "FIR_KOOD = :OLD_FIR_KOOD");
    quFI_AruMainFirMuut.BeforeOpen = [this](db::DataSet &) {
        quFI_AruMainFirMuut.ParamByName(QStringLiteral("FIR_KOOD")).setValue(FirKood());
    };
    quFI_AruMainFirMuut.AfterOpen = [](db::DataSet &ds) {
        // Hidden but still needed: the update and delete statements and the Locate after a
        // reopening work with these keys.
        for (const char *name : { "FI_ARU_TYYP_ID", "FI_ARU_MAIN_ID", "FIR_KOOD" })
            ds.FieldByName(QLatin1String(name))->Visible = false;
        // These columns come from the general table, which this view's ModifySQL doesn't write, so
        // an edit here would be lost.
        for (const char *name : { "ROW_SYMBOL", "FORMULA_STRING_YLD", "SELGITUS" })
            ds.FieldByName(QLatin1String(name))->ReadOnly = true;
        ds.FieldByName(QStringLiteral("SELGITUS"))->DisplayLabel = QStringLiteral("SELGITUS_YLD");
        ds.FieldByName(QStringLiteral("FORMULA_STRING"))->DisplayLabel
            = QStringLiteral("FORMULA_STRING_FIRMA");
        db::SetDisplayLabels(ds,
            { { "ROW_SYMBOL", _(QStringLiteral("Rea tähis")) },
                { "FORMULA_STRING_YLD", _(QStringLiteral("Üldvalem")) },
                { "FIR_KOMMENT", _(QStringLiteral("Kommentaar")) } });
    };
    // The view shows exactly the rows of the type.
    quFI_AruMainFirMuut.BeforeInsert = [](db::DataSet &) { throw db::Abort(); };
    // The join leaves FIR_KOOD empty where the company has no formula yet. It has to be filled
    // before the post, as it is half of the key that the statement matches on.
    quFI_AruMainFirMuut.BeforePost = [this](db::DataSet &ds) {
        db::Field *code = ds.FieldByName(QStringLiteral("FIR_KOOD"));
        if (code->AsString().trimmed().isEmpty()) code->setValue(FirKood());
    };
    quFI_AruMainFirMuut.AfterPost = [this](db::DataSet &) { Modified = true; };
    quFI_AruMainFirMuut.AfterDelete = [this](db::DataSet &) { Modified = true; };
    quFI_AruMainFirMuut.setMaster(&quFI_AruTyyp);

    // Closing the types closes what hangs on them.
    quFI_AruTyyp.BeforeClose = [this](db::DataSet &) {
        quFI_AruMainFirMuut.Close();
        quFI_AruMain.Close();
    };
    // Together with the handler above this makes a chain: closing the types closes the general
    // rows, which in turn close the company rows.
    quFI_AruMain.BeforeClose = [this](db::DataSet &) { quFI_AruMain_Fir.Close(); };
}

TdmFI_Aru_Yld::~TdmFI_Aru_Yld()
{
    if (dmFI_Aru_Yld == this) dmFI_Aru_Yld = nullptr;
}

// The generator name is spliced into the SQL because an identifier can't be a parameter, so pass
// only fixed names. A generator doesn't take part in the transaction: a number drawn for a row
// that is later rolled back is not handed out again and leaves a gap.
int TdmFI_Aru_Yld::GenId(const QString &generator)
{
    db::SqlStatement s(&trFI_Aru);
    trFI_Aru.ensureStarted();
    s.setSQL(QStringLiteral("select gen_id(%1, 1) from RDB$DATABASE").arg(generator));
    s.ExecQuery();
    return s.AsInteger(0);
}

QString TdmFI_Aru_Yld::FirKood() const
{
    return dmMainData ? dmMainData->CompanyCode.trimmed() : QString();
}

// The types come first, since the mapping view takes its type id from the current type row.
void TdmFI_Aru_Yld::OpenTypes()
{
    quFI_AruTyyp.Open();
    quFI_AruMainFirMuut.Open();
}

void TdmFI_Aru_Yld::CloseTypes()
{
    quFI_AruTyyp.Close();
}

// Just the company formula column of the mapping view qualifies, and only while there is a row to
// receive the drop.
bool TdmFI_Aru_Yld::IsMappingDropField(const db::Field *field) const
{
    return field && field->dataSet() == &quFI_AruMainFirMuut
        && field->FieldName() == QLatin1String("FORMULA_STRING") && quFI_AruMainFirMuut.Active()
        && !quFI_AruMainFirMuut.IsEmpty();
}

// Returns true only once the reference is posted. A bad link is refused with a message, whereas a
// missing field or one from a foreign data set gives a silent false.
bool TdmFI_Aru_Yld::HandleDropTxtLink(QObject *sender, db::Field *field, const QString &text)
{
    (void)sender;
    auto refuse = [](const QString &message) {
        ui::ShowError(message);
        return false;
    };
    if (!field) return false;
    QString program, company, command, paramText;
    bool hadScheme = false;
    ParseLinkText(text, program, company, command, paramText, hadScheme);
    if (!hadScheme) return refuse(QStringLiteral("Ei ole sobiv lingi tekst"));
    if (command != QLatin1String("KUJUARU")) return refuse(QStringLiteral("Ei ole sobiv link"));
    QStringList keys, control;
    QString title;
    ParseLinkParams(paramText, keys, title, &control);
    const QString sumCode = valueOf(control, QStringLiteral("!REA_SUM_KOOD"));
    bool ok = false;
    // A missing or non-numeric id becomes 0, which the check below refuses.
    int id = valueOf(keys, QStringLiteral("ARU_ID")).trimmed().toInt(&ok);
    if (!ok) id = 0;
    int omaYld = valueOf(keys, QStringLiteral("OMA_YLD")).trimmed().toInt(&ok);
    if (!ok) omaYld = 0;
    // Only the value 1 marks a company statement; a missing or unreadable OMA_YLD counts as a
    // common one.
    const bool linkCompany = omaYld == 1;
    const QString linkFirm
        = linkCompany ? valueOf(keys, QStringLiteral("_OMA_FIR_KOOD")).trimmed() : QString();
    if (id == 0 || sumCode.isEmpty()) return refuse(QStringLiteral("Ei ole sobiv link"));

    db::DataSet *target = field->dataSet();
    if (target != &quFI_AruMain && target != &quFI_AruMain_Fir && target != &quFI_AruMainFirMuut)
        return false;
    // General formulas apply to every company, so they can't refer to a statement that exists in
    // one company's database. A company formula may, provided the link's company is the one the
    // target row belongs to.
    if (linkCompany) {
        if (target == &quFI_AruMain)
            return refuse(QStringLiteral("Üldisest aruandest ei saa firma aruandele linkida"));
        if (!linkFirm.isEmpty()) {
            const QString targetFirm = target == &quFI_AruMain_Fir
                ? quFI_AruMain_Fir.FieldByName(QStringLiteral("FIR_KOOD"))->AsString().trimmed()
                : FirKood();
            if (linkFirm != targetFirm) return refuse(QStringLiteral("Teise firma aruandele ei saa linkida"));
        }
    }
    // For example, ARU_ID=12, OMA_YLD=1 and sum code R10 store "Oma12:R10"; without OMA_YLD the
    // text is "Yld12:R10". On the mapping view the post also fills an empty company code and sets
    // Modified.
    target->Edit();
    field->setValue((linkCompany ? QStringLiteral("Oma") : QStringLiteral("Yld")) + QString::number(id)
        + QLatin1Char(':') + sumCode);
    target->Post();
    return true;
}

// Details come before their masters, so Save and Discard settle a dependent row before the row it
// hangs on.
std::array<db::DataSet *, 4> TdmFI_Aru_Yld::sets()
{
    return { &quFI_AruMainFirMuut, &quFI_AruMain_Fir, &quFI_AruMain, &quFI_AruTyyp };
}

// Reads the joined rows afresh and returns to the given row; an id below 1 leaves the cursor where
// the opening put it.
void TdmFI_Aru_Yld::reopenMapping(int mainId)
{
    quFI_AruMainFirMuut.Close();
    quFI_AruMainFirMuut.Open();
    if (mainId >= 1) quFI_AruMainFirMuut.Locate(QStringLiteral("FI_ARU_MAIN_ID"), mainId);
}

// The id is read before the delete, while the cursor is still on the row. After the reopening the
// same general row is back, now with empty company columns.
void TdmFI_Aru_Yld::DeleteMapping()
{
    if (!quFI_AruMainFirMuut.Active() || quFI_AruMainFirMuut.IsEmpty()) return;
    const int mainId = quFI_AruMainFirMuut.FieldByName(QStringLiteral("FI_ARU_MAIN_ID"))->Value().toInt();
    quFI_AruMainFirMuut.Delete();
    Modified = true;
    reopenMapping(mainId);
}

void TdmFI_Aru_Yld::Save()
{
    // Remembered up front so that the failure path can return to the same type; 0 means there was
    // none to return to.
    const int typeId = quFI_AruTyyp.Active() && !quFI_AruTyyp.IsEmpty()
        ? quFI_AruTyyp.FieldByName(QStringLiteral("FI_ARU_TYYP_ID"))->Value().toInt()
        : 0;
    // The scope rolls back whatever the commit did not reach.
    db::TransactionScope scope(trFI_Aru, false);
    try {
        // Open edits are settled before the commit, so an error raised by one of them reaches the
        // handler with nothing committed.
        for (db::DataSet *ds : sets())
            if (ds->Active()) ds->CheckBrowseMode();
        if (trFI_Aru.InTransaction()) scope.commit();
        Modified = false;
    } catch (const std::exception &e) {
        // The text is taken before the clean-up, and a failing rollback is swallowed below, so the
        // user gets the original reason.
        const QString reason = ui::exceptionText(e).text;
        for (db::DataSet *ds : sets())
            if (db::IsEditing(ds)) ds->Cancel();
        try {
            if (trFI_Aru.InTransaction()) scope.rollback();
        } catch (...) {
        }
        Modified = false;
        // The view shows again what the database holds.
        quFI_AruTyyp.Open();
        if (typeId > 0) quFI_AruTyyp.Locate(QStringLiteral("FI_ARU_TYYP_ID"), typeId);
        quFI_AruMainFirMuut.Open();
        throw EAppError(
            QStringLiteral("Mappingute salvestamine ebaõnnestus, ühtegi muudatust ei salvestatud:\n")
            + reason);
    }
}

void TdmFI_Aru_Yld::Discard()
{
    // Edits are cancelled first, so no set is left in edit mode on a transaction that has ended.
    for (db::DataSet *ds : sets())
        if (db::IsEditing(ds)) ds->Cancel();
    if (trFI_Aru.InTransaction()) trFI_Aru.Rollback();
    Modified = false;
}

// The company formula wins when it holds more than blanks, and it is returned trimmed: " Oma5:A "
// gives "Oma5:A". Otherwise the general formula is returned unchanged, even if it is empty.
QString TdmFI_Aru_Yld::RowFormula(const QString &companyFormula, const QString &generalFormula)
{
    const QString own = companyFormula.trimmed();
    return own.isEmpty() ? generalFormula : own;
}
