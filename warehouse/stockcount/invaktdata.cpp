/*
 * Holds the data side of one stock-count act: its head, its rows, the sums over them and a table
 * of shelf-life coefficients. The datasets that touch the database share one transaction, and
 * events tie them together: opening the rows opens the sums, closing the head closes the rows, and
 * a post commits while AutoCommit is on. A new act is appended in the constructor and then stored
 * by SaveNewAct together with its copied rows. Filtering rewrites the row and sum queries from
 * their saved base texts. The last methods answer questions about rows and their stock documents
 * with short one-off statements.
 */
#include "warehouse/stockcount/invaktdata.h"

#include "common/dbcore/country.h"
#include "common/dbcore/fieldhandlers.h"
#include "common/dbcore/finance.h"
#include "common/masterdata/warehouses.h"
#include "common/shell/helperfun.h"
#include "common/shell/hourglass.h"
#include "common/shell/language.h"
#include "common/shell/sqltextparam.h"
#include "platform/db/dberror.h"
#include "platform/db/field.h"
#include "platform/db/tablesql.h"
#include "platform/rtl/formatsettings.h"
#include "platform/ui/uiservice.h"

#include <QDate>

#include <algorithm>

namespace
{

// The two document joins are left joins because an act may have no shortage or surplus document,
// and an inner join would then hide the act itself. The warehouse join is inner, so an act without
// a matching warehouse is not found.
const char *const HeadSelect
    = "select INV_PAIS.*, OMA_LADU.NIMI as OMA_LADU_NIMI,\n"
      "LH1.DOK_TYYP_KOOD as PUUDU_DOK_TYYP, LH1.DOK_NR as PUUDU_DOK_NR, LH1.STATE as PUUDU_DOK_STATE,\n"
      "LH2.DOK_TYYP_KOOD as YLE_DOK_TYYP, LH2.DOK_NR as YLE_DOK_NR, LH2.STATE as YLE_DOK_STATE\n"
      "from INV_PAIS\n"
      "join OMA_LADU on OMA_LADU.OMA_LADU_ID = INV_PAIS.OMA_LADU_ID\n"
      "left join L_DOK_HEAD LH1 on LH1.L_DOK_HEAD_ID = INV_PAIS.PUUDU_L_DOK_ID\n"
      "left join L_DOK_HEAD LH2 on LH2.L_DOK_HEAD_ID = INV_PAIS.YLE_L_DOK_ID\n"
      "where INV_PAIS.INV_PAIS_ID = :INV_PAIS_ID";

// Only the columns of INV_PAIS itself are written. The warehouse name and the document numbers in
// HeadSelect come from joined tables and are there for display.
const char *const HeadColumns
    = "INV_PAIS_ID,ARV_KUUP,OMA_LADU_ID,INV_NIMI,KINNITATUD,KINNIT_AEG,PUUDU_L_DOK_ID,"
      "YLE_L_DOK_ID,DELETED,DELETED_BY,ART_GR_FILT,ARTIKKEL_FILT,HANKIJA_FILT,"
      "ART_KONT_KLASS_FILT,ARTIKKEL_COND,INV_TYYP,PVAL_KOOD";

// The article, the act and the row id are in this list but not in RowModifyColumns, so a later
// edit cannot move a row to another article or act.
const char *const RowInsertColumns = "ART_ID,INV_PAIS_ID,INV_REA_ID,KASITSI_LISATUD,SN_NUM,KOLBLIK_KUNI,"
                                     "PARTII_TOOTM_AEG,PARTII_EAN,PARTII_LISAINFO,MAARATUD_YHIKU_SOETUS,"
                                     "MAHAKANDMISE_REA_ID,MAHAKANDMISE_REA_NUM,PEALEKANDMISE_REA_ID,"
                                     "PEALEKANDMISE_REA_NUM";

// Counted and book quantities, the confirmation and cancellation marks and DELETED are written by
// updates only; the insert list leaves them out.
const char *const RowModifyColumns
    = "LOET_KOGUS,DELETED,KASITSI_LISATUD,SN_NUM,KOLBLIK_KUNI,PARTII_TOOTM_AEG,"
      "PARTII_EAN,PARTII_LISAINFO,MAARATUD_YHIKU_SOETUS,KOGUS_KINNITATUD,"
      "KOGUS_TYHISTATUD,MAHAKANDMISE_REA_ID,MAHAKANDMISE_REA_NUM,"
      "PEALEKANDMISE_REA_ID,PEALEKANDMISE_REA_NUM,ARV_KOGUS";

// This text must stay without a where clause, because ApplyRowFilter appends "where" and the
// condition to it. NULL as the second argument asks for all rows of the act, while the refresh
// statement passes one row id there.
const char *const RowSelect = "select * from INV_READ_VIEW(:INV_PAIS_ID, NULL)";
// Removed rows do not count in the totals. The text has to end in its where clause, since
// ApplyRowFilter continues it with "and" and the same condition as for the rows.
const char *const SumsSelect
    = "select sum(ARVUTATUD_SOETUS) as ARVUTATUD_SOETUS, sum(MAARATUD_SOETUS) as "
      "MAARATUD_SOETUS\nfrom INV_READ_VIEW(:INV_PAIS_ID, NULL)\nWHERE DELETED IS NULL";

// A row counts as live while its document is valid or new.
const char *const LiveState = "STATE in (0, 5)";

// The separator goes in only between parts, so a single part stays bare and no text starts or ends
// with " AND " or " & ".
void joinPart(QString &text, const QString &part, const QString &separator)
{
    if (!text.isEmpty()) text += separator;
    text += part;
}

} // namespace

TdmInvAktData::TdmInvAktData(db::Database *company, IInvAktWindow *actWindow, bool isNew, int actId)
    : quInvPais(company, &trInvAkt)
    , quInvRead(company, &trInvAkt)
    , quReadKokku2(company, &trInvAkt)
    , sqlLisaToodeteValik(&trInvAkt)
    , sqlFast1(&trInvAkt)
    , quPartiideLugaja(company, &trInvAkt)
    , quInvTehLiigid1(company, &trInvAkt)
    , quInvTehLiigid2(company, &trInvAkt)
    , ActWindow(actWindow)
{
    trInvAkt.setDefaultDatabase(company);
    // Reads see what others have committed in the meantime, with rec_version even while a newer
    // uncommitted version of a record exists. With nowait a lock conflict raises an error at once
    // instead of making the user wait for the other transaction.
    trInvAkt.Params = QStringList { QStringLiteral("read_committed"), QStringLiteral("rec_version"),
        QStringLiteral("nowait") };

    quInvPais.Name = QStringLiteral("quInvPais");
    quInvPais.setSQL(QString::fromLatin1(HeadSelect));
    finance::MakeEditable(quInvPais, QStringLiteral("INV_PAIS"), db::ColumnList(HeadColumns),
        { QStringLiteral("INV_PAIS_ID") });
    // Refreshing with the full select also brings back the joined warehouse name and document
    // numbers, which a refresh from INV_PAIS alone would not have.
    quInvPais.Update.RefreshSQL = QString::fromLatin1(HeadSelect);
    finance::KeyFromGenerator(quInvPais, QStringLiteral("INV_PAIS_ID"), QStringLiteral("GEN_INV_PAIS_ID"));
    // A new act starts unconfirmed (0) and as type 2, which is the type from which confirmed rows
    // are locked and the price filters compare set costs.
    quInvPais.OnNewRecord = [](db::DataSet &ds) {
        ds.FieldByName(QStringLiteral("KINNITATUD"))->setAsInteger(0);
        ds.FieldByName(QStringLiteral("INV_TYYP"))->setAsInteger(2);
    };
    // The rows belong to the head, so they close before it; their own AfterClose then closes the
    // sums.
    quInvPais.BeforeClose = [this](db::DataSet &) { quInvRead.Close(); };
    quInvPais.AfterOpen = [this](db::DataSet &ds) { quInvPaisAfterOpen(ds); };
    quInvPais.AfterPost = [this](db::DataSet &ds) { SaveChangesAfterPost(ds); };

    quInvRead.Name = QStringLiteral("quInvRead");
    quInvRead.setSQL(QString::fromLatin1(RowSelect));
    quInvRead.setMaster(&quInvPais);
    const db::UpdateSql inserts = db::TableUpdateSql(
        QStringLiteral("INV_READ"), db::ColumnList(RowInsertColumns), { QStringLiteral("INV_REA_ID") });
    // This assignment replaces the whole set of statements, so the separate insert, delete and
    // refresh texts have to be put in after it. Moved above it, they would be lost.
    quInvRead.Update = db::TableUpdateSql(
        QStringLiteral("INV_READ"), db::ColumnList(RowModifyColumns), { QStringLiteral("INV_REA_ID") });
    quInvRead.Update.InsertSQL = inserts.InsertSQL;
    // Removing a row keeps it: who removed what stays on the act.
    quInvRead.Update.DeleteSQL = QStringLiteral(
        "update INV_READ set DELETED = CURRENT_TIMESTAMP where INV_REA_ID = :OLD_INV_REA_ID");
    // The view recalculates the book figures and the difference of the row.
    quInvRead.Update.RefreshSQL = QStringLiteral("select * from INV_READ_VIEW(:INV_PAIS_ID, :INV_REA_ID)");
    finance::KeyFromGenerator(quInvRead, QStringLiteral("INV_REA_ID"), QStringLiteral("GEN_INV_READ_ID"));
    quInvRead.BeforeInsert = &TFieldHandlers::PostMasterBeforeDetailChange;
    // The row is tied to the act by the head's current id. ActId gives 0 when the head has none,
    // so the head needs its key before a row is added.
    quInvRead.OnNewRecord
        = [this](db::DataSet &ds) { ds.FieldByName(QStringLiteral("INV_PAIS_ID"))->setAsInteger(ActId()); };
    quInvRead.BeforeEdit = [this](db::DataSet &ds) { quInvReadBeforeEdit(ds); };
    // Deleting is refused silently unless the program itself has set InternalEdit, so a delete key
    // in a grid does nothing.
    quInvRead.BeforeDelete = [this](db::DataSet &) {
        if (!InternalEdit) throw db::Abort();
    };
    quInvRead.AfterPost = [this](db::DataSet &ds) { SaveChangesAfterPost(ds); };
    quInvRead.AfterDelete = [this](db::DataSet &ds) { SaveChangesAfterPost(ds); };
    // The sums open after the rows and close with them, so closing and reopening the rows, as
    // ApplyRowFilter does, also makes the sums read again.
    quInvRead.AfterOpen = [this](db::DataSet &ds) {
        quInvReadAfterOpen(ds);
        quReadKokku2.Open();
    };
    quInvRead.AfterClose = [this](db::DataSet &) { quReadKokku2.Close(); };

    quReadKokku2.Name = QStringLiteral("quReadKokku2");
    quReadKokku2.setSQL(QString::fromLatin1(SumsSelect));
    quReadKokku2.setMaster(&quInvPais);

    quPartiideLugaja.Name = QStringLiteral("quPartiideLugaja");
    // Table order: of several kinds with a flag the last one read wins.
    quInvTehLiigid1.Name = QStringLiteral("quInvTehLiigid1");
    quInvTehLiigid1.setSQL(
        QStringLiteral("select TEH_LIIK_KOOD, DOK_TYYP_KOOD, INV_YLE, INV_PUUDU from TEH_LIIK "
                       "where INV_YLE = 1 or INV_PUUDU = 1"));
    quInvTehLiigid1.ReadOnly = true;
    quInvTehLiigid2.Name = QStringLiteral("quInvTehLiigid2");
    quInvTehLiigid2.setSQL(
        QStringLiteral("select TEH_LIIK_KOOD, DOK_TYYP_KOOD, INV_PEALE, INV_MAHA from TEH_LIIK "
                       "where INV_PEALE = 1 or INV_MAHA = 1"));
    quInvTehLiigid2.ReadOnly = true;

    tamSuhtSailivusKoef.Name = QStringLiteral("tamSuhtSailivusKoef");
    tamSuhtSailivusKoef.addField(QStringLiteral("SuhtSailivusAlates"), db::FieldType::Float);
    tamSuhtSailivusKoef.addField(QStringLiteral("SuhtSailivusKuni"), db::FieldType::Float);
    tamSuhtSailivusKoef.addField(QStringLiteral("Koef"), db::FieldType::Float);
    tamSuhtSailivusKoef.setSortFields(QStringLiteral("SuhtSailivusAlates"));
    // Handlers are set before the table is ever opened, as opening it adds the first range and
    // that post already goes through the range check.
    tamSuhtSailivusKoef.AfterOpen = [this](db::DataSet &ds) { tamSuhtSailivusKoefAfterOpen(ds); };
    tamSuhtSailivusKoef.BeforePost = [this](db::DataSet &ds) { tamSuhtSailivusKoefBeforePost(ds); };

    if (actId > 0 || isNew) {
        // A new act opens the query with -1, which gives the dataset its fields without loading an
        // act to edit, and then appends the head. With no id and no isNew nothing is opened, and
        // ActId and actType return 0.
        quInvPais.ParamByName(QStringLiteral("INV_PAIS_ID")).setAsInteger(isNew ? -1 : actId);
        quInvPais.Open();
        if (isNew) quInvPais.Append();
    }
}

TdmInvAktData::~TdmInvAktData()
{
    // The events are cut first so that closing follows the explicit order below, sums, rows, head,
    // and no handler runs in between on a half-closed set. The commit comes last, once no dataset
    // is reading in the transaction.
    quInvRead.AfterClose = nullptr;
    quInvPais.BeforeClose = nullptr;
    quReadKokku2.Close();
    quInvRead.Close();
    quInvPais.Close();
    if (trInvAkt.InTransaction()) trInvAkt.Commit();
}

// Labels, required fields and text handlers are attached on opening, when the fields exist.
// Warehouse and act name are required, so a head without either cannot be posted.
void TdmInvAktData::quInvPaisAfterOpen(db::DataSet &ds)
{
    db::SetDisplayLabels(ds,
        { { "ARV_KUUP", "Arvest.kuup" }, { "OMA_LADU_ID", "Ladu" }, { "OMA_LADU_NIMI", "Ladu" },
            { "INV_NIMI", "Inv.nimi" }, { "KINNITATUD", "Seisund" }, { "INV_TYYP", "Inv.tüüp" },
            { "PUUDU_DOK_NR", "Puudujäägi laodok." }, { "YLE_DOK_NR", "Ülejäägi laodok." } });
    db::RequireFields(ds, { "OMA_LADU_ID", "INV_NIMI" });
    stockfields::BindSetText(
        ds, { "ARV_KUUP" }, [this](db::Field &f, const QString &t) { setDateText(f, t); });
    stockfields::BindGetText(ds, { "KINNITATUD" }, &TWarehousesModule::quOtsiInvAktKINNITATUDGetText);
    stockfields::BindGetText(ds, { "INV_TYYP" }, &TWarehousesModule::quOtsiInvAktINV_TYYPGetText);
    stockfields::BindGetText(ds, { "PUUDU_DOK_NR" }, &TWarehousesModule::quOtsiInvAktPUUDU_DOK_NRGetText);
    stockfields::BindGetText(ds, { "YLE_DOK_NR" }, &TWarehousesModule::quOtsiInvAktYLE_DOK_NRGetText);
    stockfields::BindGetText(ds, { "ARTIKKEL_COND" }, &TdmInvAktData::quInvPaisARTIKKEL_CONDGetText);
}

// Runs at each opening of the rows, thus also after each filter change on open rows, and sets up
// their display anew. Both date columns take typed text through this class, the best-before date
// with its own rule for day counts.
void TdmInvAktData::quInvReadAfterOpen(db::DataSet &ds)
{
    db::SetDisplayLabels(ds,
        { { "ART_ID", "ArtKood" }, { "ART_NIMI", "ArtikliNimi" }, { "YHIK", "Ühik" },
            { "SN_NUM", "Partii/seeria" }, { "PARTII_TOOTM_AEG", "Toodetud" },
            { "KOLBLIK_KUNI", "Kõlblikusaeg" }, { "PARTII_LISAINFO", "PartiiLisainfo" },
            { "PARTII_EAN", "PartiiEAN" }, { "YHIKU_HIND", "ÜhikuHind" },
            { "ARVUTATUD_SOETUS", "Arvut.soetus" }, { "ARVUTATUD_YHIKU_SOETUS", "Arvut.ühe soetus" },
            { "ARV_KOGUS", "Arvut.kogus" }, { "LOET_KOGUS", "Loet.kogus" }, { "VAHE", "Koguste vahe" },
            { "MAARATUD_YHIKU_SOETUS", "Hinnatud ühe soetus" }, { "MAARATUD_SOETUS", "Hinnatud soetus" },
            { "JOON_KOOD", "ArtikliEAN" }, { "KASITSI_LISATUD", "KäsitsiLisatud" }, { "MADE_BY", "Lisaja" },
            { "DELETED", "Kustutatud" }, { "DELETED_BY", "Kustutaja" }, { "KOGUS_KINNITATUD", "Kinnitatud" },
            { "KOGUSE_KINNITAS", "Kinnitaja" }, { "KOGUS_TYHISTATUD", "Tühistatud" },
            { "KOGUSE_TYHISTAS", "Tühistaja" }, { "MAHAKANDMISE_DOK_NR", "MahakandmDokNr" },
            { "PEALEKANDMISE_DOK_NR", "PealekandmDokNr" }, { "VIIMANE_OSTU_SOETUS", "ViimaneOstuHind" },
            { "SUHTELINE_SAILIVUS", "Suhtel.säilivus" }, { "DUPLIKAAT", "!" } });
    db::HideFields(ds, { "INV_REA_ID", "INV_PAIS_ID" });
    stockfields::SetDisplayFormat(ds, { "YHIKU_HIND" }, QStringLiteral("#,##0.00"));
    stockfields::SetDisplayFormat(ds,
        { "ARVUTATUD_SOETUS", "ARVUTATUD_YHIKU_SOETUS", "MAARATUD_YHIKU_SOETUS", "MAARATUD_SOETUS",
            "VIIMANE_OSTU_SOETUS", "SUHTELINE_SAILIVUS" },
        QStringLiteral("#,##0.00##"));
    stockfields::SetDisplayFormat(ds, { "ARV_KOGUS", "LOET_KOGUS", "VAHE" }, QStringLiteral("#,##0.000#"));
    // The stored batch number may carry blanks around it; they are cut for the text only and the
    // field keeps its value.
    stockfields::BindGetText(ds, { "SN_NUM" },
        [](const db::Field &f, bool) { return f.IsNull() ? QString() : f.AsString().trimmed(); });
    stockfields::BindGetText(ds, { "DUPLIKAAT" }, &TdmInvAktData::quInvReadDUPLIKAATGetText);
    stockfields::BindSetText(
        ds, { "PARTII_TOOTM_AEG" }, [this](db::Field &f, const QString &t) { setDateText(f, t); });
    stockfields::BindSetText(ds, { "KOLBLIK_KUNI" },
        [this](db::Field &f, const QString &t) { quInvReadKOLBLIK_KUNISetText(f, t); });
}

void TdmInvAktData::tamSuhtSailivusKoefAfterOpen(db::DataSet &ds)
{
    db::SetDisplayLabels(ds,
        { { "SuhtSailivusAlates", "SuhtSailivusAlates >=" }, { "SuhtSailivusKuni", "SuhtSailivusKuni <" },
            { "Koef", "Koef" } });
    // The ends of the scale read as words, not as seven-digit numbers.
    auto bound = [](double end, const char *word) {
        // The inner function outlives this call, so it holds the end and the word by copy. The
        // exact comparison of floats works because an end is stored from the very same constant.
        // Other values are shown with up to 15 significant digits, so 0.1 reads 0.1, or 0,1 where
        // the decimal separator is a comma.
        return [end, word](const db::Field &f, bool) {
            if (f.IsNull()) return QString();
            if (f.AsFloat() == end) return QString::fromLatin1(word);
            return QString::number(f.AsFloat(), 'g', 15)
                .replace(QLatin1Char('.'), rtl::formatSettings().DecimalSeparator);
        };
    };
    stockfields::BindGetText(ds, { "SuhtSailivusAlates" }, bound(ShelfLifeMin, "min"));
    stockfields::BindGetText(ds, { "SuhtSailivusKuni" }, bound(ShelfLifeMax, "max"));
    // The table starts with one range over the whole scale and coefficient 1.0, so each shelf life
    // has a neutral coefficient until the user divides the scale.
    ds.Append();
    ds.FieldByName(QStringLiteral("SuhtSailivusAlates"))->setAsFloat(ShelfLifeMin);
    ds.FieldByName(QStringLiteral("SuhtSailivusKuni"))->setAsFloat(ShelfLifeMax);
    ds.FieldByName(QStringLiteral("Koef"))->setAsFloat(1.0);
    ds.Post();
}

void TdmInvAktData::tamSuhtSailivusKoefBeforePost(db::DataSet &ds)
{
    db::Field *from = ds.FieldByName(QStringLiteral("SuhtSailivusAlates"));
    db::Field *to = ds.FieldByName(QStringLiteral("SuhtSailivusKuni"));
    // A blank start or end means the end of the scale: an empty start with 0.5 as the end is
    // stored as min to 0.5. The blanks must be filled before the comparison below. As the start is
    // inclusive and the end exclusive, 0.5 to 0.5 would hold nothing and is refused.
    if (from->IsNull()) from->setAsFloat(ShelfLifeMin);
    if (to->IsNull()) to->setAsFloat(ShelfLifeMax);
    if (from->AsFloat() >= to->AsFloat())
        throw EAppError(_(QStringLiteral("Sobimatu suhtelise säilivuse vahemik")));
}

// The window can supply its own reading of typed dates through DateTextHandler; without one the
// field converts the text itself.
void TdmInvAktData::setDateText(db::Field &field, const QString &text)
{
    if (DateTextHandler)
        DateTextHandler(field, text);
    else
        field.setAsString(text);
}

// Accepts a date or a number of days after production. With a production date of 1 March, "+30"
// sets 31 March. Blank text clears the field. A "+" without a whole number after it shows an error
// and leaves the value alone, and so does a missing production date, though without a message.
void TdmInvAktData::quInvReadKOLBLIK_KUNISetText(db::Field &field, const QString &text)
{
    const QString typed = text.trimmed();
    if (typed.isEmpty()) {
        field.Clear();
        return;
    }
    if (!typed.startsWith(QLatin1Char('+'))) {
        setDateText(field, typed);
        return;
    }
    bool ok = false;
    const int days = typed.toInt(&ok);
    if (!ok) {
        // The text is translated while it still has its "%s", so that the translation is found,
        // and the typed value is put in afterwards.
        const QString message = _(QStringLiteral("'%s' ei ole sobiv väärtus kuupäevale ega päevade arvule"));
        const QString shown = QString(message).replace(QStringLiteral("%s"), typed);
        if (NotifyError)
            NotifyError(shown);
        else
            ui::ShowError(shown);
        return;
    }
    const db::Field *made = field.dataSet()->FindField(QStringLiteral("PARTII_TOOTM_AEG"));
    if (made && !made->IsNull()) field.setAsDate(made->AsDate().addDays(days));
}

QString TdmInvAktData::quInvPaisARTIKKEL_CONDGetText(const db::Field &field, bool display)
{
    if (field.IsNull()) return QString();
    // Outside display the raw code is returned, so an editor gets the number and not the words. A
    // code outside 0 to 4 is displayed as empty text.
    if (!display) return field.AsString();
    switch (field.AsInteger()) {
    case 0:
        return _(QStringLiteral("kõik"));
    case 1:
        return _(QStringLiteral("aktiivsed"));
    case 2:
        return _(QStringLiteral("laojäägiga"));
    case 3:
        return _(QStringLiteral("kõik laos liikunud"));
    case 4:
        return _(QStringLiteral("aktiivsed laos liikunud"));
    default:
        return QString();
    }
}

QString TdmInvAktData::quInvReadDUPLIKAATGetText(const db::Field &field, bool display)
{
    if (field.IsNull()) return QString();
    // The grid shows just the mark; whoever asks for the text outside display gets the whole word.
    return display ? QStringLiteral("!") : _(QStringLiteral("Duplikaat!"));
}

// Gives 0 when the head is closed or has no id yet, so callers need no check of their own before
// using it as a query parameter.
int TdmInvAktData::ActId() const
{
    const db::Field *id = quInvPais.Active() ? quInvPais.FindField(QStringLiteral("INV_PAIS_ID")) : nullptr;
    return id && !id->IsNull() ? id->AsInteger() : 0;
}

int TdmInvAktData::actType() const
{
    const db::Field *type = quInvPais.Active() ? quInvPais.FindField(QStringLiteral("INV_TYYP")) : nullptr;
    return type && !type->IsNull() ? type->AsInteger() : 0;
}

void TdmInvAktData::notify(const QString &text)
{
    if (Notify)
        Notify(text);
    else
        ui::ShowMessage(text);
}

// Which dataset was posted does not matter, because they share the transaction. CommitRetaining
// stores the changes but keeps the transaction context, so the open head and rows need not be
// reopened. While AutoCommit is off the work stays pending until its caller commits or rolls back.
void TdmInvAktData::SaveChangesAfterPost(db::DataSet &)
{
    if (AutoCommit && trInvAkt.InTransaction()) trInvAkt.CommitRetaining();
}

void TdmInvAktData::quInvReadBeforeEdit(db::DataSet &ds)
{
    // The master handler comes before the InternalEdit test and therefore runs for the program's
    // own edits too; the locks below hold only for the user's.
    TFieldHandlers::PostMasterBeforeDetailChange(ds);
    if (InternalEdit) return;
    if (!ds.FieldByName(QStringLiteral("DELETED"))->IsNull()) {
        notify(_(QStringLiteral("Rida on kustutatud, ei saa muuta !")));
        throw db::Abort();
    }
    const db::Field *confirmed = ds.FieldByName(QStringLiteral("KOGUS_KINNITATUD"));
    const db::Field *cancelled = ds.FieldByName(QStringLiteral("KOGUS_TYHISTATUD"));
    // From type 2 on, a confirmed row is locked until its confirmation is cancelled: with
    // KOGUS_KINNITATUD set and KOGUS_TYHISTATUD empty the edit stops, with both set it goes on.
    // Acts of a lower type have no such lock.
    if (actType() >= 2 && !confirmed->IsNull() && cancelled->IsNull()) {
        notify(_(QStringLiteral("Rida on kinnitatud, ei saa muuta !")));
        throw db::Abort();
    }
}

// Runs the selection that the caller has put in sqlLisaToodeteValik, then the procedure that makes
// the act's rows. The same statement object serves both, so afterwards the selection text is gone
// and must be set again before another call. Needs a posted head, as its id, warehouse and date go
// into the procedure call.
void TdmInvAktData::CopyRows(int articleCondition)
{
    // Closes the statement on every way out, also when one of the two executions throws.
    struct Closer {
        db::SqlStatement &statement;
        ~Closer() { statement.Close(); }
    } closer { sqlLisaToodeteValik };
    // The caller's selection may name the act by :INV_PAIS_ID, which a new
    // act has only once its head is posted.
    if (db::Param *act = sqlLisaToodeteValik.params().FindParam(QStringLiteral("INV_PAIS_ID")))
        act->setAsInteger(ActId());
    sqlLisaToodeteValik.ExecQuery();
    sqlLisaToodeteValik.Close();
    const QDate date = quInvPais.FieldByName(QStringLiteral("ARV_KUUP"))->AsDate();
    // The ids are the program's own integers and the date a formatted
    // literal: nothing typed reaches this text.
    sqlLisaToodeteValik.setSQL(QStringLiteral("execute procedure KOPEERI_INV_READ(%1, %2, %3, %4)")
                                   .arg(ActId())
                                   .arg(quInvPais.FieldByName(QStringLiteral("OMA_LADU_ID"))->AsInteger())
                                   .arg(finance::DateToSQLStr(date))
                                   .arg(articleCondition));
    sqlLisaToodeteValik.ExecQuery();
}

// Stores the head and its rows as one unit: either both are committed or neither. The rows are not
// opened here.
void TdmInvAktData::SaveNewAct(int articleCondition)
{
    const bool autoCommit = AutoCommit;
    // Posting the head fires SaveChangesAfterPost, which would commit the head alone before its
    // rows exist, and a failed copy could then no longer undo it.
    AutoCommit = false;
    try {
        if (!trInvAkt.InTransaction()) trInvAkt.StartTransaction();
        if (quInvPais.Editing()) quInvPais.Post();
        CopyRows(articleCondition);
        trInvAkt.CommitRetaining();
    } catch (...) {
        AutoCommit = autoCommit;
        // The datasets close before the rollback because they show a head that will not exist
        // after it. From then on ActId returns 0, and the error goes on to the caller.
        quInvRead.Close();
        quInvPais.Close();
        if (trInvAkt.InTransaction()) trInvAkt.Rollback();
        throw;
    }
    AutoCommit = autoCommit;
}

// Turns the choices into one condition and collects its parameter values in params, while
// FilterDescription gets the readable form. Article code A1 together with missing quantity is
// described as "Art.kood='A1' & kogus puudub". With nothing chosen the result is empty. Parts are
// joined by AND, so any part with an OR at its top level needs its own brackets. The parameter
// name prefixes differ from part to part so that their values cannot mix.
QString TdmInvAktData::BuildRowFilter(const TInvRowFilter &choices, QList<TFilterParam> &params)
{
    QString condition;
    FilterDescription.clear();
    const bool secondStage = actType() >= 2;
    auto add = [&](const QString &part, const QString &description) {
        joinPart(condition, part, QStringLiteral(" AND "));
        joinPart(FilterDescription, description, QStringLiteral(" & "));
    };
    if (!choices.artCode.isEmpty())
        add(QLatin1Char('(')
                + FilterTextToParamSQL(choices.artCode, QStringLiteral("ART_ID"), true, fvkText, true,
                    QStringLiteral("FART"), params)
                + QLatin1Char(')'),
            QStringLiteral("Art.kood='") + choices.artCode + QLatin1Char('\''));
    if (!choices.artName.isEmpty()) {
        add(CollatedColumn(QStringLiteral("ART_NIMI"), &quInvRead) + QStringLiteral(" CONTAINING ")
                + SqlTextParam(QStringLiteral("FNIMI"), choices.artName),
            QStringLiteral("Art.nimi='") + choices.artName + QLatin1Char('\''));
        params.append({ QStringLiteral("FNIMI"), choices.artName });
    }
    if (choices.quantityMissing) add(QStringLiteral("LOET_KOGUS IS NULL"), QStringLiteral("kogus puudub"));
    // From type 2 on, the missing price is the set unit cost, and only rows with a counted
    // quantity other than zero are listed: a row counted as 0 or not counted needs no price. Lower
    // types look at the unit price instead.
    if (choices.priceMissing)
        add(secondStage ? QStringLiteral("MAARATUD_YHIKU_SOETUS IS NULL AND LOET_KOGUS<>0")
                        : QStringLiteral("YHIKU_HIND IS NULL"),
            QStringLiteral("hind puudub"));
    // Below type 2 this choice has no effect and adds nothing to the description. A row without a
    // set cost does not match either, since SQL comparisons with NULL are not true.
    if (choices.priceWrong && secondStage)
        add(QStringLiteral("MAARATUD_YHIKU_SOETUS<>ARVUTATUD_YHIKU_SOETUS"), QStringLiteral("hind vale"));
    if (choices.quantityWrong) add(QStringLiteral("VAHE<>0"), QStringLiteral("kogus vale"));
    switch (choices.confirmation) {
    case 1:
        // A cancelled confirmation counts as none, the same reading as in the edit lock. Rows
        // without a counted quantity are left out, as there is nothing to confirm in them.
        add(QStringLiteral("(KOGUS_KINNITATUD IS NULL OR KOGUS_TYHISTATUD IS NOT NULL) AND LOET_KOGUS IS NOT "
                           "NULL AND DELETED IS NULL"),
            QStringLiteral("kinnitamata"));
        break;
    case 2:
        add(QStringLiteral(
                "KOGUS_KINNITATUD IS NOT NULL AND KOGUS_TYHISTATUD IS NULL AND PEALEKANDMISE_DOK_ID "
                "IS NULL AND MAHAKANDMISE_DOK_ID IS NULL"),
            QStringLiteral("kinnitatud ja akteerimata"));
        break;
    case 3:
        add(QStringLiteral("(PEALEKANDMISE_DOK_ID IS NOT NULL OR MAHAKANDMISE_DOK_ID IS NOT NULL)"),
            QStringLiteral("akteeritud"));
        break;
    default:
        break;
    }
    if (!choices.bestBefore.isEmpty())
        add(QLatin1Char('(')
                + FilterTextToParamSQL(choices.bestBefore, QStringLiteral("KOLBLIK_KUNI"), true, fvkDate,
                    false, QStringLiteral("FKK"), params)
                + QLatin1Char(')'),
            QStringLiteral("Kõlblik kuni='") + choices.bestBefore + QLatin1Char('\''));
    if (!choices.shelfLife.isEmpty())
        add(QLatin1Char('(')
                + FilterTextToParamSQL(choices.shelfLife, QStringLiteral("SUHTELINE_SAILIVUS"), false,
                    fvkReal, false, QStringLiteral("FSS"), params)
                + QLatin1Char(')'),
            QStringLiteral("Suhteline säilivus='") + choices.shelfLife + QLatin1Char('\''));
    return condition;
}

void TdmInvAktData::applyParams(db::Query &query, const QList<TFilterParam> &params)
{
    for (const TFilterParam &param : params)
        query.ParamByName(param.name).setValue(param.value);
}

void TdmInvAktData::ApplyRowFilter(const TInvRowFilter &choices)
{
    // Built first, so that a wrong filter text leaves the rows as they were.
    QList<TFilterParam> params;
    // BuildRowFilter clears the description before it can fail, so the old one is kept here and
    // put back, to go on matching the rows still shown.
    const QString description = FilterDescription;
    QString condition;
    try {
        condition = BuildRowFilter(choices, params);
    } catch (...) {
        FilterDescription = description;
        throw;
    }
    const QString newDescription = FilterDescription;

    TMyHourGlassSQL wait;
    const bool wasOpen = quInvRead.Active();
    if (wasOpen) {
        quInvRead.DisableControls();
        // Closing the rows closes the sums through AfterClose, so both texts can be exchanged; the
        // reopening below brings the sums back through AfterOpen.
        quInvRead.Close();
    }
    // The unfiltered texts are saved once, at the first filter. Each later filter starts from
    // them; built on the current text, a second one would add another "where" to the first. An
    // empty condition thus restores the full list.
    if (SavedReadSQL.isEmpty()) {
        SavedReadSQL = quInvRead.SQL.join(QLatin1Char('\n'));
        SavedSumsSQL = quReadKokku2.SQL.join(QLatin1Char('\n'));
    }
    QString rows = SavedReadSQL;
    QString sums = SavedSumsSQL;
    if (!condition.isEmpty()) {
        rows += QStringLiteral("\nwhere ") + condition;
        sums += QStringLiteral("\nand ") + condition;
    }
    quInvRead.setSQL(rows);
    quReadKokku2.setSQL(sums);
    // Values are given after the texts are set, because the parameters are named in those texts.
    // Both queries hold the same condition and so take the same list.
    applyParams(quInvRead, params);
    applyParams(quReadKokku2, params);
    m_filterParams = params;
    FilterDescription = newDescription;
    if (wasOpen) {
        try {
            quInvRead.Open();
        } catch (...) {
            // Controls must be enabled again on failure too, or the grids attached to the rows
            // would stay frozen.
            quInvRead.EnableControls();
            throw;
        }
        quInvRead.EnableControls();
    }
}

// Only an act that is neither confirmed (1) nor cancelled (2) can be cancelled; otherwise the user
// is told why and the result is false. The post commits by itself while AutoCommit is on.
bool TdmInvAktData::CancelAct()
{
    const int state = quInvPais.FieldByName(QStringLiteral("KINNITATUD"))->AsInteger();
    if (state == 1) {
        notify(_(QStringLiteral("Inventuuriakt on kinnitatud !")));
        return false;
    }
    if (state == 2) {
        notify(_(QStringLiteral("Inventuuriakt on juba tühistatud !")));
        return false;
    }
    quInvPais.Edit();
    quInvPais.FieldByName(QStringLiteral("KINNITATUD"))->setAsInteger(2);
    quInvPais.Post();
    return true;
}

// Returns the row id of the article in this act, or 0 when there is none, in which case isDeleted
// keeps the caller's value. Removed rows are found as well, so that the caller can offer
// RestoreRow instead of adding a second one. With duplicates the row without the duplicate mark
// comes first and is taken.
int TdmInvAktData::FindArticleRow(const QString &artId, bool &isDeleted)
{
    const QString code = artId.trimmed();
    sqlFast1.Close();
    sqlFast1.setSQL(QStringLiteral("select INV_REA_ID, DELETED, DUPLIKAAT from INV_READ_VIEW(:ACT, NULL) "
                                   "where ART_ID = %1 order by DUPLIKAAT nulls first")
                        .arg(SqlTextParam(QStringLiteral("ART"), code)));
    sqlFast1.ParamByName(QStringLiteral("ACT")).setAsInteger(ActId());
    sqlFast1.ParamByName(QStringLiteral("ART")).setValue(code);
    sqlFast1.ExecQuery();
    int rowId = 0;
    if (!sqlFast1.Eof()) {
        rowId = sqlFast1.AsInteger(QStringLiteral("INV_REA_ID"));
        isDeleted = !sqlFast1.IsNull(QStringLiteral("DELETED"));
    }
    sqlFast1.Close();
    return rowId;
}

// Takes back the soft delete by clearing DELETED, and with markManual also stamps the row as added
// by hand now. The update goes past the dataset, so no AfterPost fires and the commit is called
// directly. Rows already open do not show the change until they are refreshed.
void TdmInvAktData::RestoreRow(int rowId, bool markManual)
{
    sqlFast1.Close();
    sqlFast1.setSQL(markManual ? QStringLiteral("update INV_READ set DELETED = NULL, KASITSI_LISATUD = "
                                                "CURRENT_TIMESTAMP where INV_REA_ID = :ID")
                               : QStringLiteral("update INV_READ set DELETED = NULL where INV_REA_ID = :ID"));
    sqlFast1.ParamByName(QStringLiteral("ID")).setAsInteger(rowId);
    sqlFast1.ExecQuery();
    sqlFast1.Close();
    SaveChangesAfterPost(quInvRead);
}

// Counts rows with a batch or serial number, removed ones included, as the condition does not look
// at DELETED.
int TdmInvAktData::CountSerialRows()
{
    quPartiideLugaja.Close();
    quPartiideLugaja.setSQL(QStringLiteral("SELECT COUNT(*) AS KOKKU FROM INV_READ WHERE SN_NUM IS NOT NULL "
                                           "AND INV_PAIS_ID = %1")
                                .arg(ActId()));
    // The count is read into the return value before this closes the query, and a failed opening
    // closes it as well.
    struct Closer {
        db::Query &query;
        ~Closer() { query.Close(); }
    } closer { quPartiideLugaja };
    quPartiideLugaja.Open();
    return quPartiideLugaja.FieldByName(QStringLiteral("KOKKU"))->AsInteger();
}

// The condition is joined on after "and", so it may not be empty, and it must name the row table
// by its alias R. It goes into the statement as it is, so pass only fixed texts from the code.
int TdmInvAktData::countRows(const QString &condition)
{
    sqlFast1.Close();
    sqlFast1.setSQL(
        QStringLiteral("select count(R.INV_REA_ID) from INV_READ R where R.INV_PAIS_ID = :ACT and ")
        + condition);
    sqlFast1.ParamByName(QStringLiteral("ACT")).setAsInteger(ActId());
    sqlFast1.ExecQuery();
    const int count = sqlFast1.Eof() ? 0 : sqlFast1.AsInteger(0);
    sqlFast1.Close();
    return count;
}

bool TdmInvAktData::HasRowsWithLiveDocs()
{
    // The alias is put straight before the shared text, giving LR.STATE in (0, 5). It is enough
    // that either the write-on or the write-off line is live, and an empty id on the other side
    // does not disturb the match.
    return countRows(QStringLiteral("exists (select 1 from L_DOK_READ LR where LR.L_DOK_READ_ID in "
                                    "(R.PEALEKANDMISE_REA_ID, R.MAHAKANDMISE_REA_ID) and LR.")
               + QLatin1String(LiveState) + QLatin1Char(')'))
        > 0;
}

namespace
{
// Rows with nothing on either side are no part of the act's documents.
const char *const NotAllZero = "not (coalesce(R.ARVUTATUD_SOETUS, 0) = 0 and coalesce(R.ARV_KOGUS, 0) = 0 "
                               "and coalesce(R.LOET_KOGUS, 0) = "
                               "0) and R.DELETED is null";
} // namespace

bool TdmInvAktData::HasRowsToAct()
{
    // Looks for confirmed rows that have no document line on either side yet. NotAllZero drops
    // removed rows and those where book cost, book quantity and count are all zero or empty: book
    // 0 and no count is skipped, book 0 and count 5 is kept.
    return countRows(QStringLiteral("R.KOGUS_KINNITATUD is not null and R.KOGUS_TYHISTATUD is null and "
                                    "R.PEALEKANDMISE_REA_ID is null and R.MAHAKANDMISE_REA_ID is null and ")
               + QLatin1String(NotAllZero))
        > 0;
}

bool TdmInvAktData::HasUnconfirmedRows()
{
    // A row that was never counted does not hold the act up, but one counted as 0 against a book
    // quantity of 10 does, until it is confirmed.
    return countRows(QStringLiteral("(R.KOGUS_KINNITATUD is null or R.KOGUS_TYHISTATUD is not null) and "
                                    "R.LOET_KOGUS is not null and ")
               + QLatin1String(NotAllZero))
        > 0;
}

// Finds the pair of write-on and write-off documents of this act from the id of one of them. A
// positive writeOnId decides the search; otherwise writeOffId is used. All four arguments are
// overwritten when a row is found and keep their values when the result is false.
bool TdmInvAktData::ActDocNumbers(int &writeOnId, int &writeOnNr, int &writeOffId, int &writeOffNr)
{
    sqlFast1.Close();
    sqlFast1.setSQL(
        QStringLiteral(
            "select HP.L_DOK_HEAD_ID as ON_ID, HP.DOK_NR as ON_NR, HM.L_DOK_HEAD_ID as OFF_ID, HM.DOK_NR as "
            "OFF_NR\n"
            "from INV_READ R\n"
            "join L_DOK_READ LP on LP.L_DOK_READ_ID = R.PEALEKANDMISE_REA_ID and LP.STATE in (0, 5)\n"
            "join L_DOK_HEAD HP on HP.L_DOK_HEAD_ID = LP.L_DOK_HEAD_ID\n"
            "join L_DOK_READ LM on LM.L_DOK_READ_ID = R.MAHAKANDMISE_REA_ID and LM.STATE in (0, 5)\n"
            "join L_DOK_HEAD HM on HM.L_DOK_HEAD_ID = LM.L_DOK_HEAD_ID\n"
            "where R.INV_PAIS_ID = :ACT and ")
        + (writeOnId > 0 ? QStringLiteral("HP.L_DOK_HEAD_ID = :DOK")
                         : QStringLiteral("HM.L_DOK_HEAD_ID = :DOK")));
    sqlFast1.ParamByName(QStringLiteral("ACT")).setAsInteger(ActId());
    sqlFast1.ParamByName(QStringLiteral("DOK")).setAsInteger(writeOnId > 0 ? writeOnId : writeOffId);
    sqlFast1.ExecQuery();
    const bool found = !sqlFast1.Eof();
    if (found) {
        writeOnId = sqlFast1.AsInteger(QStringLiteral("ON_ID"));
        writeOnNr = sqlFast1.AsInteger(QStringLiteral("ON_NR"));
        writeOffId = sqlFast1.AsInteger(QStringLiteral("OFF_ID"));
        writeOffNr = sqlFast1.AsInteger(QStringLiteral("OFF_NR"));
    }
    sqlFast1.Close();
    return found;
}
