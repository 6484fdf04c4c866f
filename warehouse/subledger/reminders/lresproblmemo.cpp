/*
 * Holds the data of one reminder letter, its head, debt rows and log, in one shared transaction,
 * and saves, cancels or deletes it. Opening the head opens the rows and the log, and closing it
 * closes them, so a caller deals only with OpenLetter. A letter can be deleted alone or together
 * with its expense invoice; in the second case any failure rolls back the whole and reads the
 * letter again. The free functions round a debt, word the invoice link and make a file name, and
 * the print data shares the rounding.
 */
#include "warehouse/subledger/reminders/lresproblmemo.h"

#include "common/dbcore/maindata.h"
#include "common/masterdata/ladumaindata.h"
#include "common/masterdata/reminders.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "platform/db/columns.h"
#include "platform/db/field.h"
#include "platform/db/tablesql.h"

#include <cmath>

namespace
{

// Serves both for opening and for refreshing the row, so a refreshed head has the same columns.
// The outer joins keep a letter whose partner, kind or invoice is missing. The age bands repeat
// those of the print data's head query; change both together, or the window and the printed letter
// will disagree.
const char *const kHeadSelect
    = "select H.RES_MK_HEAD_ID, H.RES_MK_LIIGID_ID, H.KIRJA_LIIK, H.KUUPAEV_SEISUGA, H.PART_ID, H.MADE,\n"
      "  H.MADE_BY, H.VAL_KOOD, H.L_DOK_HEAD_ID_MK,\n"
      "  P.FULL_NAME as PART_NIMI, P.KOOD as PART_KOOD, P.KASUTA_TEIST_KEELT, P.ARVE_EPOST,\n"
      "  P.E_POST as PART_EPOST,\n"
      "  L.RES_MK_LIIGID_NIMI, L.TEKST_KIRJAL, L.RES_MK_LIIGID_NIMI_2, L.TEKST_KIRJAL_2,\n"
      "  L.RES_MK_LIIGID_NIMI_3, L.TEKST_KIRJAL_3,\n"
      "  D.DOK_TYYP_KOOD as KULUDOK_TYYP_KOOD, D.DOK_NR as KULUDOK_NR, D.DOK_KUUP as KULUDOK_KUUP,\n"
      "  (select sum(R.DOK_SUMMA - R.KAETUD) from RES_MK_READ R\n"
      "    where R.RES_MK_HEAD_ID = H.RES_MK_HEAD_ID) as VOLG_KOKKU,\n"
      "  (select sum(R.DOK_SUMMA - R.KAETUD) from RES_MK_READ R\n"
      "    where R.RES_MK_HEAD_ID = H.RES_MK_HEAD_ID\n"
      "      and H.KUUPAEV_SEISUGA - R.RES_KUUP between 0 and 14) as VOLG_0_14,\n"
      "  (select sum(R.DOK_SUMMA - R.KAETUD) from RES_MK_READ R\n"
      "    where R.RES_MK_HEAD_ID = H.RES_MK_HEAD_ID\n"
      "      and H.KUUPAEV_SEISUGA - R.RES_KUUP between 15 and 29) as VOLG_15_29,\n"
      "  (select sum(R.DOK_SUMMA - R.KAETUD) from RES_MK_READ R\n"
      "    where R.RES_MK_HEAD_ID = H.RES_MK_HEAD_ID\n"
      "      and H.KUUPAEV_SEISUGA - R.RES_KUUP between 30 and 44) as VOLG_30_44,\n"
      "  (select sum(R.DOK_SUMMA - R.KAETUD) from RES_MK_READ R\n"
      "    where R.RES_MK_HEAD_ID = H.RES_MK_HEAD_ID\n"
      "      and H.KUUPAEV_SEISUGA - R.RES_KUUP >= 45) as VOLG_45\n"
      "from RES_MK_HEAD H\n"
      "left join PARTNER P on P.PART_ID = H.PART_ID\n"
      "left join RES_MK_LIIGID L on L.RES_MK_LIIGID_ID = H.RES_MK_LIIGID_ID\n"
      "left outer join L_DOK_HEAD D on D.L_DOK_HEAD_ID = H.L_DOK_HEAD_ID_MK\n"
      "where H.RES_MK_HEAD_ID = :RES_MK_HEAD_ID";

// The columns of RES_MK_READ that the generated statements write, the key among them. The joined
// ALUSDOK_ID_RES belongs to another table and must stay out.
const char *const kRowColumns
    = "RES_MK_READ_ID,RES_MK_HEAD_ID,RES_V_ID,ALUSDOK_LIIK,ALUSDOK_ID,DOK_KUUP,RES_KUUP,DOK_TEG_NIMI,"
      "DOK_TEG_NR,DOK_SUMMA,KAETUD,KLIENDI_VIIDE,SELGITUS,ARVUTAME_VIIVISEID,VIIVISE_MAAR";

// Each name must be a column of kHeadSelect, as the fields are looked up by name after opening.
const char *const kSumFields[] = { "VOLG_KOKKU", "VOLG_0_14", "VOLG_15_29", "VOLG_30_44", "VOLG_45" };

} // namespace

// Both amounts are rounded to ten-thousandths and subtracted as whole numbers, so no binary
// remainder is left. 0.3 less 0.1 in doubles is slightly under 0.2; here it is 3000 less 1000,
// which gives 0.2. An overpaid row gives a negative debt.
double ResMkDebt(double amount, double paid)
{
    return double(std::llround(amount * 10000.0) - std::llround(paid * 10000.0)) / 10000.0;
}

TdmLResProblMemo::TdmLResProblMemo(QObject *owner, TdmLaduMainData &masterData, int letterId)
    : QObject(owner)
    , trTrans(&masterData.Main->dbFirma)
    , quResMkHead(&masterData.Main->dbFirma, &trTrans)
    , quResMkRead(&masterData.Main->dbFirma, &trTrans)
    , quResMkLog(&masterData.Main->dbFirma, &trTrans)
    , m_md(&masterData)
{
    // Reads see the last committed version of a row even while another transaction is changing it.
    // With nowait a write that meets a lock fails at once instead of hanging the window.
    trTrans.Params
        = { QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait") };

    quResMkHead.Name = QStringLiteral("quResMkHead");
    quResMkHead.setSQL(QLatin1String(kHeadSelect));
    quResMkHead.Update.RefreshSQL = QLatin1String(kHeadSelect);
    quResMkHead.Update.DeleteSQL
        = QStringLiteral("delete from RES_MK_HEAD where RES_MK_HEAD_ID = :OLD_RES_MK_HEAD_ID");
    // Only the columns of RES_MK_HEAD are written; joined and computed ones are left out. The OLD_
    // parameter finds the row by the key it was read with.
    quResMkHead.Update.ModifySQL = QStringLiteral(
        "update RES_MK_HEAD set RES_MK_HEAD_ID = :RES_MK_HEAD_ID, RES_MK_LIIGID_ID = :RES_MK_LIIGID_ID,\n"
        "  KIRJA_LIIK = :KIRJA_LIIK, KUUPAEV_SEISUGA = :KUUPAEV_SEISUGA, PART_ID = :PART_ID, MADE = :MADE,\n"
        "  MADE_BY = :MADE_BY, VAL_KOOD = :VAL_KOOD, L_DOK_HEAD_ID_MK = :L_DOK_HEAD_ID_MK\n"
        "where RES_MK_HEAD_ID = :OLD_RES_MK_HEAD_ID");
    quResMkHead.AddCalcField(QStringLiteral("PART_LEPING_PEATATUD"), db::FieldType::Date);
    quResMkHead.OnCalcFields = [this](db::DataSet &head) { headCalcFields(head); };
    quResMkHead.AfterOpen = [this](db::DataSet &head) {
        for (const char *name : kSumFields)
            head.FieldByName(QLatin1String(name))->DisplayFormat = QStringLiteral("#,##0.00");
        head.FieldByName(QStringLiteral("L_DOK_HEAD_ID_MK"))->OnGetText = &ResMkExpenseInvoiceText;
        head.FieldByName(QStringLiteral("PART_LEPING_PEATATUD"))->Visible = m_md->Main->J2IsServing;
        // The rows and the log take RES_MK_HEAD_ID from the head, so they can open only once the
        // head is open.
        quResMkRead.Open();
        quResMkLog.Open();
    };
    // The details close while their master is still open, in the reverse of the opening order.
    quResMkHead.BeforeClose = [this](db::DataSet &) {
        quResMkLog.Close();
        quResMkRead.Close();
    };

    quResMkRead.Name = QStringLiteral("quResMkRead");
    quResMkRead.setSQL(QStringLiteral("select RES_MK_READ.*, RES_VOLAD.ALUSDOK_ID as ALUSDOK_ID_RES\n"
                                      "from RES_MK_READ\n"
                                      "left join RES_VOLAD on RES_VOLAD.RES_V_ID = RES_MK_READ.RES_V_ID\n"
                                      "where RES_MK_READ.RES_MK_HEAD_ID = :RES_MK_HEAD_ID\n"
                                      "order by RES_MK_READ.DOK_KUUP, RES_MK_READ.RES_KUUP"));
    // The currency columns are the database's: the letter's window never
    // writes them.
    db::UpdateSql rowSql = db::TableUpdateSql(
        QStringLiteral("RES_MK_READ"), db::ColumnList(kRowColumns), { QStringLiteral("RES_MK_READ_ID") });
    quResMkRead.Update.ModifySQL = rowSql.ModifySQL;
    quResMkRead.Update.DeleteSQL = rowSql.DeleteSQL;
    quResMkRead.Update.InsertSQL = rowSql.InsertSQL;
    quResMkRead.AddCalcField(QStringLiteral("VOLG"), db::FieldType::Float);
    quResMkRead.AddCalcField(QStringLiteral("VOLG_VAL"), db::FieldType::Float);
    quResMkRead.OnCalcFields = &TdmLResProblMemo::rowCalcFields;
    quResMkRead.AfterOpen = [](db::DataSet &rows) {
        for (const char *name : { "VOLG", "VOLG_VAL" })
            rows.FieldByName(QLatin1String(name))->DisplayFormat = QStringLiteral("#,##0.00");
        // The update statements do not carry these columns, so a value typed into them would be
        // lost on saving.
        for (const char *name : { "DOK_SUMMA_VAL", "KAETUD_VAL", "VAL_KOOD", "ALUSDOK_ID_RES" })
            rows.FieldByName(QLatin1String(name))->ReadOnly = true;
    };
    quResMkRead.setMaster(&quResMkHead);

    quResMkLog.Name = QStringLiteral("quResMkLog");
    quResMkLog.setSQL(QStringLiteral("select * from RES_MK_LOG\nwhere RES_MK_HEAD_ID = :RES_MK_HEAD_ID"));
    quResMkLog.ReadOnly = true;
    quResMkLog.AfterOpen = [](db::DataSet &log) {
        db::SetDisplayLabels(log,
            { { "MADE", "Aeg" }, { "MADE_BY", "Kasutaja" }, { "TOIMING", "Toiming" },
                { "SELGITUS", "Selgitus" } });
        db::HideFields(log, { "RES_MK_LOG_ID", "RES_MK_HEAD_ID" });
        // Turns the action code into words for display only. A null, a code without a text here,
        // or a request for the raw value gives the stored content.
        log.FieldByName(QStringLiteral("TOIMING"))->OnGetText = [](const db::Field &field, bool display) {
            if (!display || field.IsNull()) return field.AsString();
            switch (field.AsInteger()) {
            case 1:
                return _(QStringLiteral("e-mail"));
            case 2:
                return _(QStringLiteral("e-maili eelvaade"));
            case 3:
                return _(QStringLiteral("väljatrükk"));
            case 4:
                return _(QStringLiteral("väljatrüki eelvaade"));
            case 5:
                return _(QStringLiteral("salvest.faili"));
            default:
                return field.AsString();
            }
        };
    };
    quResMkLog.setMaster(&quResMkHead);

    // Opening comes last, because it fires the handlers and uses the master links set above. A
    // letter that is not found raises no error here; GetLetterId then gives 0.
    OpenLetter(letterId);
}

// Closing the head runs its BeforeClose handler, which touches the other two queries, so it has to
// happen while all three still exist.
TdmLResProblMemo::~TdmLResProblMemo()
{
    quResMkHead.Close();
}

// The head is closed before the parameter changes, which closes the old letter's rows and log too.
// On false the head stays open but empty.
bool TdmLResProblMemo::OpenLetter(int letterId)
{
    quResMkHead.Close();
    quResMkHead.ParamByName(QStringLiteral("RES_MK_HEAD_ID")).setAsInteger(letterId);
    quResMkHead.Open();
    return !quResMkHead.IsEmpty();
}

// 0 stands for no letter, and the other methods and the window test for it.
int TdmLResProblMemo::GetLetterId() const
{
    if (!quResMkHead.Active() || quResMkHead.IsEmpty()) return 0;
    return quResMkHead.FieldByName(QStringLiteral("RES_MK_HEAD_ID"))->AsInteger();
}

// Posts the head before its rows, then commits. The retaining commit keeps the transaction going,
// so the datasets can stay open. With nothing in edit state it only commits, which is how
// DeleteLetter uses it.
void TdmLResProblMemo::Save()
{
    for (db::Query *ds : { &quResMkHead, &quResMkRead })
        if (ds->Active()
            && (ds->State() == db::DataSetState::Edit || ds->State() == db::DataSetState::Insert))
            ds->Post();
    if (trTrans.InTransaction()) trTrans.CommitRetaining();
}

// Drops unposted edits first, then rolls back, which also undoes what was posted but not yet
// committed.
void TdmLResProblMemo::Cancel()
{
    for (db::Query *ds : { &quResMkRead, &quResMkHead })
        if (ds->Active()) ds->Cancel();
    if (trTrans.InTransaction()) trTrans.RollbackRetaining();
}

// An error leaves the transaction uncommitted, and the caller must then call Cancel.
void TdmLResProblMemo::DeleteLetter()
{
    if (GetLetterId() == 0) return;
    quResMkHead.Delete();
    Save();
}

// The link may point to an older version of the invoice, so the newest one is sought by type and
// number. If id 100 has version 1 and id 140 has version 2 under the same number, 140 is returned;
// at equal versions the higher id wins. State is set to 0 whenever no invoice is found or its
// state is null.
int TdmLResProblMemo::FindExpenseInvoice(int &state)
{
    state = 0;
    if (!quResMkHead.Active() || quResMkHead.IsEmpty()) return 0;
    if (quResMkHead.FieldByName(QStringLiteral("L_DOK_HEAD_ID_MK"))->AsInteger() < 1) return 0;
    const db::Field *number = quResMkHead.FieldByName(QStringLiteral("KULUDOK_NR"));
    // The number comes through an outer join, so null means that the linked document is gone or
    // has no number to search by.
    if (number->IsNull()) return 0;
    db::SqlStatement newest(&trTrans);
    trTrans.ensureStarted();
    newest.setSQL(QStringLiteral("select first 1 L_DOK_HEAD_ID, STATE from L_DOK_HEAD\n"
                                 "where DOK_TYYP_KOOD = :DOK_TYYP_KOOD and DOK_NR = :DOK_NR\n"
                                 "order by VERSIOON desc, L_DOK_HEAD_ID desc"));
    newest.ParamByName(QStringLiteral("DOK_TYYP_KOOD"))
        .setAsString(quResMkHead.FieldByName(QStringLiteral("KULUDOK_TYYP_KOOD"))->AsString());
    newest.ParamByName(QStringLiteral("DOK_NR")).setAsInteger(number->AsInteger());
    newest.ExecQuery();
    if (newest.Eof()) return 0;
    state = newest.IsNull(1) ? 0 : newest.AsInteger(1);
    return newest.AsInteger(0);
}

// The procedure answers in DELETE_RESULT, where the caller takes 0 for success. No row or a null
// becomes -5, so a missing answer counts as a failure. Nothing is committed here.
int TdmLResProblMemo::DeleteExpenseInvoice(int headId)
{
    db::SqlStatement remove(&trTrans);
    trTrans.ensureStarted();
    remove.setSQL(QStringLiteral("select DELETE_RESULT from KUSTUTA_L_DOK(:HEAD_ID)"));
    remove.ParamByName(QStringLiteral("HEAD_ID")).setAsInteger(headId);
    remove.ExecQuery();
    return remove.Eof() || remove.IsNull(0) ? -5 : remove.AsInteger(0);
}

void TdmLResProblMemo::DeleteLetterWithExpenseInvoice()
{
    if (GetLetterId() == 0) return;
    // Pending edits of the letter are not the user's wish to delete it.
    for (db::Query *ds : { &quResMkRead, &quResMkHead })
        if (ds->Active()) ds->Cancel();
    try {
        int state = 0;
        // The invoice is looked up again, as it may have changed since the user was asked. One
        // that is now in state 2 or no longer found is passed over, and the letter is deleted
        // alone.
        if (const int invoice = FindExpenseInvoice(state); invoice > 0 && state != 2) {
            const int result = DeleteExpenseInvoice(invoice);
            // The throw comes before the letter is touched and leads to the rollback below, so the
            // letter stays.
            if (result != 0)
                throw EAppError(
                    _(QStringLiteral("Kuluarvet ei saanud kustutada (%1), meenutuskiri jäi alles"))
                        .arg(result));
        }
        quResMkHead.Delete();
        trTrans.CommitRetaining();
    } catch (...) {
        // The invoice and the letter go together or not at all.
        if (trTrans.InTransaction()) trTrans.RollbackRetaining();
        // The id is taken from the query's parameter because the row may already be gone from the
        // dataset. The letter is then read anew, so the window shows what the database holds after
        // the rollback.
        const int id = quResMkHead.ParamByName(QStringLiteral("RES_MK_HEAD_ID")).AsInteger();
        OpenLetter(id);
        throw;
    }
}

// The field stays null when the firm is not serving or the lookup gives no valid date.
void TdmLResProblMemo::headCalcFields(db::DataSet &head)
{
    if (!m_md->Main->J2IsServing) return;
    const QDate stop = m_md->Reminders->GetClientCompanyStopDate(
        head.FieldByName(QStringLiteral("PART_KOOD"))->AsString());
    if (stop.isValid()) head.FieldByName(QStringLiteral("PART_LEPING_PEATATUD"))->setAsDate(stop);
}

// The print data computes the same two fields in the same way; a change here belongs there too.
void TdmLResProblMemo::rowCalcFields(db::DataSet &row)
{
    row.FieldByName(QStringLiteral("VOLG"))
        ->setAsFloat(ResMkDebt(db::col::number(row, "DOK_SUMMA"), db::col::number(row, "KAETUD")));
    if (!row.FieldByName(QStringLiteral("DOK_SUMMA_VAL"))->IsNull())
        row.FieldByName(QStringLiteral("VOLG_VAL"))
            ->setAsFloat(
                ResMkDebt(db::col::number(row, "DOK_SUMMA_VAL"), db::col::number(row, "KAETUD_VAL")));
}

// Words the link as type, number and date: type KA with number 15 begins "KA 15, " and ends with
// the date. Where display text is not wanted, or the number is absent or blank, the plain id is
// given. A query that selects KULUDOK_NR must also select the type and the date, as those are
// looked up without a check.
QString ResMkExpenseInvoiceText(const db::Field &field, bool display)
{
    if (field.IsNull()) return QString();
    const db::DataSet &ds = *field.dataSet();
    const db::Field *number = ds.FindField(QStringLiteral("KULUDOK_NR"));
    if (!display || !number || number->AsString().trimmed().isEmpty())
        return QString::asprintf("%i", field.AsInteger());
    return ds.FieldByName(QStringLiteral("KULUDOK_TYYP_KOOD"))->AsString().trimmed() + QLatin1Char(' ')
        + number->AsString().trimmed() + QStringLiteral(", ")
        + ds.FieldByName(QStringLiteral("KULUDOK_KUUP"))->Text();
}

// The extension must bring its own dot. Kind " MK1 ", letter 250 and ".PDF" give "mk1-250.pdf"
// after trimming and lowering, and then "Mk1-250.pdf". The letter id keeps the names of two
// letters apart.
QString MakeLetterFileName(const QString &kindId, int letterId, const QString &extension)
{
    QString name = (kindId.trimmed() + QLatin1Char('-') + QString::number(letterId) + extension).toLower();
    if (!name.isEmpty()) name[0] = name[0].toUpper();
    return name;
}

// Reads the current row, so a letter should be loaded when this is called.
QString MakeLetterFileName(const db::DataSet &letter, const QString &extension)
{
    return MakeLetterFileName(letter.FieldByName(QStringLiteral("RES_MK_LIIGID_ID"))->AsString(),
        letter.FieldByName(QStringLiteral("RES_MK_HEAD_ID"))->AsInteger(), extension);
}
