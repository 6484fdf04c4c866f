/*
 * Splits delimited lines into values and turns text files of journal rows into journal entries.
 * After the user has picked a file, a TextEntryImporter runs once: it finds the columns, reads all
 * rows through as a check, records an import session, then reads the rows again and writes them.
 * Neighbouring rows with the same entry number share one entry, posted through PostImportedKanne
 * when the number changes or the file ends. Entries are written in the desktop's trKanne
 * transaction, but the session and its errors in a transaction of their own, so a broken entry can
 * be dropped while its error is still stored.
 */
#include "common/desktop/textimport.h"

#include "common/dbcore/maindata.h"
#include "common/desktop/kannedesktop.h"
#include "common/finders/otsija.h"
#include "common/journal/kanneprogram.h"
#include "common/shell/conversions.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/rtl/datetime.h"
#include "platform/ui/uiservice.h"

#include <QApplication>
#include <QFileInfo>

#include <optional>

// --- the component ------------------------------------------------------------------------------

QStringList SplitDelimitedLine(const QString &line, QChar separator, QChar quote)
{
    // With ; as separator and " as quote, the line a;"b;c";d gives the three values a, b;c and d.
    // An empty line gives one empty value, and a separator at the end gives an empty last value:
    // there is one value more than there are separators outside quotes.
    QStringList values;
    QString value;
    // Whether the value holds only blanks so far, kept as it grows: asking
    // the value itself at every quote made lines of many quotes quadratic.
    bool blank = true;
    // Characters must join the value through here and not by a direct +=, or blank would no longer
    // tell the truth about the value.
    auto append = [&](QChar c) {
        value += c;
        blank = blank && c.isSpace();
    };
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (quoted) {
            // Inside quotes a separator is ordinary text. A doubled quote stands for one, so
            // "x""y" gives x"y, with ++i stepping over the second of the pair. A lone quote ends
            // the quoted part but not the value: "ab"cd gives abcd. A quote that is not closed
            // runs to the end of the line.
            if (c != quote)
                append(c);
            else if (i + 1 < line.size() && line.at(i + 1) == quote)
                append(line.at(++i));
            else
                quoted = false;
        } else if (c == separator) {
            values << value;
            value.clear();
            blank = true;
        } else if (c == quote && blank) {
            // A quote opens a value only where the value begins.
            value.clear();
            // Blanks before the opening quote are gone by now. In 5"x the quote does not get here,
            // since blank became false at the 5, and it stays in the value as text.
            quoted = true;
        } else {
            append(c);
        }
    }
    // The last value has no separator behind it, so the loop has not stored it yet.
    values << value;
    return values;
}

// --- the import of entries ----------------------------------------------------------------------

namespace
{

// The columns of an entry file; the optional ones are -1 when the file has
// none.
struct TextImpColumns {
    // These columns are required: readColumns refuses the file when one of them is missing.
    int kandeNr, reaNr, kandeKp, kontoNr, allkontoNr, summa, debKre, selgitus, doktuup, doknr, dokkp;
    int proj, reasisu, makseKp, viide, leping, rvKlass, valuuta;
    int kmKood, riik, pvKlass, okkl, obkl, takl, emtak, mmkl, tp, tt, a, r;
};

// A coded row dimension: its column, its field and the engine's name of a
// code of its kind.
struct TextImpCode {
    // -1 when the file has no such column or the program's settings switch it off.
    int column;
    const char *field;
    // Called through a pointer to member in addRow. An empty name is taken to mean that the code
    // is not known.
    QString (TdmKanne::*name)(const QString &);
};

// Keeps the first 255 characters, so a longer path loses its end, not its beginning.
QString textImpStartText(const QString &fileName)
{
    return fileName.left(255);
}

// A key chosen by the finder for a typed text: empty when nothing was chosen.
QString textImpFind(TdmKanneDesktop &k, int kind, const QString &text, QString *contextKey = nullptr)
{
    // Without a finder the answer is the same as when nothing was chosen, so callers need to
    // handle just the empty text.
    if (!dmOtsija) return QString();
    int intKey = 0;
    QString name, e1, e2, e3;
    return dmOtsija
        ->FindByKind(kind, text, &k.trKanne, intKey, name, false, false, e1, e2, e3, contextKey, QString())
        .trimmed();
}

// The statement must name its one parameter :K and have the count as its first column. A result
// without rows counts as 0.
int textImpCount(db::Transaction &tr, const QString &sql, const QVariant &key)
{
    db::SqlStatement s(&tr);
    s.setSQL(sql);
    s.ParamByName(QStringLiteral("K")).setValue(key);
    s.ExecQuery();
    const int n = s.Eof() ? 0 : s.AsInteger(0);
    s.Close();
    return n;
}

// The kinds go to FindByKind as they are, so they must stay equal to the numbers the finder uses.
constexpr int TextImpKindKonto = 1;
constexpr int TextImpKindAllkonto = 2;
constexpr int TextImpKindViide = 5;
constexpr int TextImpKindLeping = 6;
constexpr int TextImpKindProjekt = 7;
constexpr int TextImpKindRVKlass = 38;
// Stored in PARITOLU of each imported entry head. A changed value would set new entries apart from
// those already stored.
constexpr int TextImpOrigin = 11;

class TextEntryImporter
{
public:
    // The import transaction is opened on the same database as the entries but is separate from
    // trKanne. Committing or rolling back one of them leaves the other as it is.
    TextEntryImporter(TdmKanneDesktop &k, const QString &fileName, bool references)
        : k(k)
        , fileName(fileName)
        , references(references)
        , trImport(&k.Main.dbFirma)
    {
        trImport.Params = db::ReadCommittedWait();
    }

    void run();

private:
    void readColumns();
    void checkRows();
    void startSession();
    void finishSession();
    void logError(const QString &text);
    void openEntry();
    void addRow(double amount);
    void fillAccount();
    void fillSubAccount();
    void fillIdField(int column, const char *field, const char *table, const char *key, int kind);
    void fillReference();
    void cleanUp();
    QString col(int index) const { return ti.GetColText(index); }
    db::Field *row(const char *name) const { return k.quKandeRead.FieldByName(QLatin1String(name)); }
    db::Field *head(const char *name) const { return k.quKandeHead.FieldByName(QLatin1String(name)); }

    TdmKanneDesktop &k;
    QString fileName;
    bool references;
    TEHTextFileImp ti;
    TextImpColumns c {};
    db::Transaction trImport;
    // Set by startSession. openEntry, finishSession and logError need it, so they must run later.
    int session = 0;
    // True while an entry is begun and not yet handed over for posting. It tells cleanUp whether
    // there is an entry to cancel.
    bool entryOpen = false;
};

void TextEntryImporter::readColumns()
{
    // A file of another layout (a bank statement, a spreadsheet of its own)
    // lacks the header the text import reads by: the user is told which
    // layout was expected, not which column the reading met first.
    QStringList missing;
    // All missing names are collected before the error is raised, so one message lists them
    // together.
    for (const char *name : { "Kande nr", "Rea nr", "Kande kp", "Konto nr", "Allkonto nr", "Kontosumma",
             "DebKre", "Selgitus", "Doktuup", "Doknr", "Dokkp" })
        if (ti.FindColIndex(QString::fromUtf8(name)) < 0) missing << QString::fromUtf8(name);
    if (!missing.isEmpty())
        throw EAppError(
            _(QStringLiteral("Fail '%1' ei sobi tekstiimpordi vorminguga: puuduvad veerud %2.\r\n"
                             "Tekstiimpordi fail on tabeldusmärkidega eraldatud tekstifail, mille esimesel "
                             "real on veergude nimed (Kande nr, Rea nr, Kande kp, Konto nr, Allkonto nr, "
                             "Kontosumma, DebKre, Selgitus, Doktuup, Doknr, Dokkp). Pangaväljavõtte "
                             "(camt.053) import käib pangaväljavõtete impordi kaudu."))
                .arg(QFileInfo(fileName).fileName(),
                    QLatin1Char('\'') + missing.join(QStringLiteral("', '")) + QLatin1Char('\'')));
    // The names given to req were all found above. Those given to opt may be absent and then yield
    // -1.
    const auto req = [this](const char *name) { return ti.GetColIndex(QString::fromUtf8(name)); };
    const auto opt = [this](const char *name) { return ti.FindColIndex(QString::fromUtf8(name)); };
    c.kandeNr = req("Kande nr");
    c.reaNr = req("Rea nr");
    c.kandeKp = req("Kande kp");
    c.kontoNr = req("Konto nr");
    c.allkontoNr = req("Allkonto nr");
    c.summa = req("Kontosumma");
    c.debKre = req("DebKre");
    c.selgitus = req("Selgitus");
    c.doktuup = req("Doktuup");
    c.doknr = req("Doknr");
    c.dokkp = req("Dokkp");
    c.proj = opt("Proj nr");
    c.reasisu = opt("Reasisu");
    c.makseKp = opt("Makse kp");
    c.viide = opt("Viide");
    c.leping = opt("Leping");
    c.rvKlass = opt("RV klass");
    c.valuuta = opt("Valuuta");
    c.kmKood = opt("KM kood");
    c.riik = opt("Riik");
    // With asset classes off the column counts as absent even when the file has it, so its values
    // are not imported.
    c.pvKlass = k.Main.UsesAssetClasses ? opt("PV klass") : -1;
    c.okkl = opt("Okkl");
    c.obkl = opt("Obkl");
    c.takl = opt("Takl");
    c.emtak = opt("EMTAK");
    c.mmkl = opt("Mmkl");
    // The same holds for the last four columns when state accounting is off.
    const bool state = k.Main.StateAccounting;
    c.tp = state ? opt("TP") : -1;
    c.tt = state ? opt("TT") : -1;
    c.a = state ? opt("A") : -1;
    c.r = state ? opt("R") : -1;
}

// Every value that must read as a number or a date is read once before
// anything is written: a file with a bad line changes nothing.
void TextEntryImporter::checkRows()
{
    // The check is silent: the handler is put aside and restored at the end, so the progress shown
    // to the user runs through the file once, during the writing.
    const auto progress = std::move(ti.OnProgress);
    ti.OnProgress = nullptr;
    for (bool more = ti.FirstRow(); more; more = ti.NextRow()) {
        if (col(c.kandeNr).trimmed().isEmpty())
            throw EAppError(_(QStringLiteral("Rida %1: kande number puudub")).arg(ti.LineNumber()));
        ti.GetColInt(c.kandeNr);
        // The entry date is required. The document and payment dates below may be empty, as
        // openEntry skips them when they are not valid.
        if (!ti.GetColDate(c.kandeKp).isValid())
            throw EAppError(_(QStringLiteral("Rida %1: kande kuupäev puudub")).arg(ti.LineNumber()));
        // The results are dropped, as these calls matter only for the error a bad value raises.
        // The second pass converts the values again.
        ti.GetColFloat(c.summa);
        ti.GetColDate(c.dokkp);
        ti.GetColDate(c.makseKp);
    }
    ti.OnProgress = progress;
}

void TextEntryImporter::startSession()
{
    trImport.StartTransaction();
    session = int(db::GenId(trImport, QStringLiteral("IMP_SESS_ID_GEN")));
    db::SqlStatement s(&trImport);
    s.setSQL(QStringLiteral("insert into IMP_SESS (IMP_SESS_ID, MADE_BY, IMP_FILE_NAME, STARTED, COMMENTS) "
                            "values (:IMP_SESS_ID, :MADE_BY, :IMP_FILE_NAME, CURRENT_TIMESTAMP, 'Tolvar1')"));
    s.ParamByName(QStringLiteral("IMP_SESS_ID")).setValue(session);
    s.ParamByName(QStringLiteral("MADE_BY")).setValue(k.Main.UserName.left(30));
    s.ParamByName(QStringLiteral("IMP_FILE_NAME")).setValue(textImpStartText(fileName));
    s.ExecQuery();
    // The entries name the session: it must be there for everyone first.
    trImport.Commit();
}

void TextEntryImporter::finishSession()
{
    trImport.StartTransaction();
    db::SqlStatement s(&trImport);
    s.setSQL(
        QStringLiteral("update IMP_SESS set FINISHED = CURRENT_TIMESTAMP where IMP_SESS_ID = :IMP_SESS_ID"));
    s.ParamByName(QStringLiteral("IMP_SESS_ID")).setValue(session);
    s.ExecQuery();
    trImport.Commit();
}

void TextEntryImporter::logError(const QString &text)
{
    // The failure may have come in the middle of startSession's or finishSession's kind of work,
    // with this transaction still open. It has to end before a new one is started for the error.
    if (trImport.Active()) trImport.Rollback();
    trImport.StartTransaction();
    db::SqlStatement s(&trImport);
    s.setSQL(QStringLiteral("insert into IMP_SESS_ERRORS (IMP_ERR_ID, IMP_SESS_ID, ERR_TEXT) "
                            "values (:IMP_ERR_ID, :IMP_SESS_ID, :ERR_TEXT)"));
    s.ParamByName(QStringLiteral("IMP_ERR_ID"))
        .setValue(db::GenId(trImport, QStringLiteral("IMP_ERR_ID_GEN")));
    s.ParamByName(QStringLiteral("IMP_SESS_ID")).setValue(session);
    s.ParamByName(QStringLiteral("ERR_TEXT")).setValue(text);
    s.ExecQuery();
    trImport.Commit();
}

void TextEntryImporter::openEntry()
{
    const QDate kandeKuup = ti.GetColDate(c.kandeKp);
    const QDate dokKuup = ti.GetColDate(c.dokkp);
    // Checked before NewKanne, so a refused period leaves no new entry behind that would have to
    // be cancelled.
    k.Main.AssertPeriodsOpen(dokKuup, kandeKuup);
    // Only a positive result counts as a new entry. The load error is preferred as the message
    // when there is one, being more precise than the general result text.
    if (k.NewKanne(0) <= 0)
        throw EAppError(k.LastLoadError.isEmpty() ? k.GetResultText(-4) : k.LastLoadError);
    // Set before the first field is written: if a later line here throws, cleanUp cancels the
    // half-filled head.
    entryOpen = true;
    if (!k.quKandeHead.Editing()) k.quKandeHead.Edit();
    head("IMP_SESS_ID")->setAsInteger(session);
    head("KANDE_KUUP")->setAsDate(kandeKuup);
    // The type first: its handler draws the system number and would put
    // the type's name before an explanation already there, and the file's
    // explanation is to stay as the file has it.
    head("DOK_TYYP")->setAsString(col(c.doktuup).trimmed());
    head("KANDE_SELGITUS")->setAsString(col(c.selgitus));
    head("DOK_TEG_NR")->setAsString(col(c.doknr));
    if (dokKuup.isValid()) head("DOK_KUUP")->setAsDate(dokKuup);
    const QDate makseKuup = ti.GetColDate(c.makseKp);
    if (makseKuup.isValid()) head("MAKSE_KUUP")->setAsDate(makseKuup);
    head("PARITOLU")->setAsInteger(TextImpOrigin);
    k.quKandeHead.Post();
}

void TextEntryImporter::fillAccount()
{
    // A number found exactly once in the chart of accounts is taken as typed, without asking.
    // Anything else goes to the finder.
    const QString typed = col(c.kontoNr).trimmed();
    if (!typed.isEmpty()
        && textImpCount(
               k.trKanne, QStringLiteral("select count(*) from KONTOPLAAN where KONTO_NR = :K"), typed)
            == 1) {
        k.SetReaFieldText(QStringLiteral("KONTO_NR"), typed);
        return;
    }
    k.SetReaFieldText(
        QStringLiteral("KONTO_NR"), typed.isEmpty() ? QString() : textImpFind(k, TextImpKindKonto, typed));
    // Reached with an empty field when the file has no account, when nothing was chosen or when
    // there is no finder. The error then stops the import at this row.
    if (TdmKanne::TrimmedText(row("KONTO_NR")).isEmpty())
        throw EAppError(_(QStringLiteral("Konto number on kohustuslik!")));
}

void TextEntryImporter::fillSubAccount()
{
    // Must run after fillAccount, because both the stored mapping and the finder's choice belong
    // to the account now in the row.
    const QString code = col(c.allkontoNr).trimmed();
    if (code.isEmpty()) return;
    QString konto = TdmKanne::TrimmedText(row("KONTO_NR"));
    // The mapping is kept under the trimmed code, so it is also sought so:
    // a code with blanks around it would otherwise be asked for every time.
    db::SqlStatement map(&k.trKanne);
    map.setSQL(QStringLiteral("select V.IMP_AK_VAST_ID, V.ALLKONTO_NR, A.ALLKONTO_NR\n"
                              "from IMP_AK_VAST V left join ALLKONTOD A\n"
                              "  on A.KONTO_NR = V.KONTO_NR and A.ALLKONTO_NR = V.ALLKONTO_NR\n"
                              "where V.KONTO_NR = :KONTO_NR and V.IMP_AK = :IMP_AK"));
    k.trKanne.ensureStarted();
    map.ParamByName(QStringLiteral("KONTO_NR")).setValue(konto);
    map.ParamByName(QStringLiteral("IMP_AK")).setValue(code);
    map.ExecQuery();
    int mappings = 0, mapId = 0, mapped = 0;
    bool exists = false;
    for (; !map.Eof(); map.Next()) {
        ++mappings;
        mapId = map.AsInteger(0);
        mapped = map.AsInteger(1);
        // The left join keeps a mapping whose sub-account is no longer in ALLKONTODs list for the
        // account. Its third column is then null, and the user is asked again instead of getting a
        // dead number.
        exists = !map.IsNull(2);
    }
    map.Close();
    if (mappings == 1 && exists) {
        k.SetReaFieldText(QStringLiteral("ALLKONTO_NR"), QString::number(mapped));
        return;
    }
    // With a stored mapping of A17 to 45 and sub-account 45 present, the method has already
    // returned with 45. Without it the finder asks, and the answer is remembered below, so the
    // next row with A17 on this account is filled without a question.
    const QString chosen = textImpFind(k, TextImpKindAllkonto, code, &konto);
    if (chosen.isEmpty()) return;
    k.SetReaFieldText(QStringLiteral("ALLKONTO_NR"), chosen);
    db::SqlStatement write(&k.trKanne);
    if (mappings == 1) {
        // The mapping already says what was chosen, so there is nothing to write.
        if (mapped == chosen.toInt()) return;
        write.setSQL(
            QStringLiteral("update IMP_AK_VAST set ALLKONTO_NR = :ALLKONTO_NR where IMP_AK_VAST_ID = :ID"));
        write.ParamByName(QStringLiteral("ID")).setValue(mapId);
    } else {
        write.setSQL(QStringLiteral("insert into IMP_AK_VAST (KONTO_NR, IMP_AK, ALLKONTO_NR) "
                                    "values (:KONTO_NR, :IMP_AK, :ALLKONTO_NR)"));
        // Read from the row again, as konto went to the finder through a pointer that lets it be
        // changed.
        write.ParamByName(QStringLiteral("KONTO_NR")).setValue(TdmKanne::TrimmedText(row("KONTO_NR")));
        write.ParamByName(QStringLiteral("IMP_AK")).setValue(code);
    }
    write.ParamByName(QStringLiteral("ALLKONTO_NR")).setValue(chosen.toInt());
    write.ExecQuery();
}

void TextEntryImporter::fillIdField(
    int column, const char *field, const char *table, const char *key, int kind)
{
    // A typed 12 is taken as an id if the table has a record 12. If not, the same text goes to the
    // finder, as does any text that is not a whole number.
    const QString typed = col(column).trimmed();
    if (typed.isEmpty()) return;
    bool number = false;
    const int id = typed.toInt(&number);
    // Table and column names cannot be bound as parameters, so they are put into the text. They
    // come from the literals in addRow, while the value from the file is bound.
    if (number
        && textImpCount(k.trKanne,
               QStringLiteral("select count(*) from %1 where %2 = :K")
                   .arg(QLatin1String(table), QLatin1String(key)),
               id)
            > 0) {
        k.SetReaFieldText(QLatin1String(field), QString::number(id));
        return;
    }
    k.SetReaFieldText(QLatin1String(field), textImpFind(k, kind, typed));
}

void TextEntryImporter::fillReference()
{
    // The key starts with the sub-account, so this must follow fillSubAccount.
    const QString sub = TdmKanne::TrimmedText(row("ALLKONTO_NR"));
    const QString viide = col(c.viide).trimmed();
    QString key;
    // Sub-account 45 with reference 1001 gives the key 451001. Without a reference, a MYA or OAR
    // document numbered 77 gives 45-77, provided the account's group is 1 to 3. In other cases the
    // row gets no reference.
    if (!viide.isEmpty()) {
        key = sub + viide;
    } else {
        const int group = k.GetKontoAKGID(TdmKanne::TrimmedText(row("KONTO_NR")));
        const QString type = col(c.doktuup).trimmed();
        if (group >= 1 && group <= 3 && (type == QLatin1String("MYA") || type == QLatin1String("OAR")))
            key = sub + QLatin1Char('-') + col(c.doknr).trimmed();
    }
    if (key.isEmpty()) return;

    db::SqlStatement find(&k.trKanne);
    find.setSQL(QStringLiteral("select ARVE_ID from ARVE where NIMI = :NIMI or NIMI = :P_NIMI"));
    k.trKanne.ensureStarted();
    find.ParamByName(QStringLiteral("NIMI")).setValue(key);
    // A record may be stored under the plain key or with a leading p. Both are sought, so that
    // 451001 and p451001 are not taken for different references.
    find.ParamByName(QStringLiteral("P_NIMI")).setValue(QLatin1Char('p') + key);
    find.ExecQuery();
    QList<int> found;
    for (; !find.Eof(); find.Next())
        found << find.AsInteger(0);
    find.Close();

    QString id;
    // None found: a new one is made. One found: it is used. Several: the user chooses, and without
    // a choice ARVE_ID is left untouched.
    if (found.isEmpty()) {
        db::SqlStatement add(&k.trKanne);
        add.setSQL(QStringLiteral("insert into ARVE (ARVE_ID, NIMI) values (:ARVE_ID, :NIMI)"));
        const qint64 newId = db::GenId(k.trKanne, QStringLiteral("ARVE_ID_GEN"));
        add.ParamByName(QStringLiteral("ARVE_ID")).setValue(newId);
        add.ParamByName(QStringLiteral("NIMI")).setValue(key);
        add.ExecQuery();
        id = QString::number(newId);
    } else if (found.size() == 1) {
        id = QString::number(found.first());
    } else {
        id = textImpFind(k, TextImpKindViide, key);
    }
    if (!id.isEmpty()) k.SetReaFieldText(QStringLiteral("ARVE_ID"), id);
}

void TextEntryImporter::addRow(double amount)
{
    // Account and sub-account come first because later steps read them from the row. Post comes
    // last, when all fields are in.
    k.quKandeRead.Append();
    fillAccount();
    fillSubAccount();
    if (!col(c.valuuta).trimmed().isEmpty() && dmOtsija) {
        const QString code = dmOtsija->FindValuuta(col(c.valuuta).trimmed(), &k.trKanne);
        if (!code.isEmpty()) k.SetReaFieldText(QStringLiteral("VAL_KOOD"), code);
    }
    // Case and surrounding blanks do not matter. Any text other than D, also an empty one, puts
    // the amount on the credit side.
    const bool debit = col(c.debKre).trimmed().toUpper() == QLatin1String("D");
    row("D_SUM_VAL")->Clear();
    row("K_SUM_VAL")->Clear();
    row(debit ? "D_SUM_VAL" : "K_SUM_VAL")->setAsFloat(amount);
    // With the column present even an empty text is written; without it the field is left alone.
    if (c.reasisu >= 0) row("REA_SELGITUS")->setAsString(col(c.reasisu));
    fillIdField(c.proj, "PROJEKT_ID", "PROJEKT", "PROJEKT_ID", TextImpKindProjekt);
    fillIdField(c.leping, "LEPING_ID", "LEPING", "LEPING_ID", TextImpKindLeping);
    if (const QString rv = col(c.rvKlass).trimmed(); !rv.isEmpty())
        k.SetReaFieldText(QStringLiteral("RVK_ID"),
            !k.GetRVKlassNimi(rv).isEmpty() ? rv : textImpFind(k, TextImpKindRVKlass, rv));
    const TextImpCode codes[] = {
        { c.kmKood, "KM_KOOD", &TdmKanne::GetKMKoodNimi },
        { c.riik, "RIIGI_KOOD", &TdmKanne::GetRiikNimi },
        { c.pvKlass, "PVK_KOOD", &TdmKanne::GetPVKlassNimi },
        { c.okkl, "OMAKAPIT_KOOD", &TdmKanne::GetOmaKapitKlassNimi },
        { c.obkl, "OBJKL_KOOD", &TdmKanne::GetObjKlassNimi },
        { c.takl, "TEGEVUSALA_KOOD", &TdmKanne::GetTegevusalaNimi },
        { c.emtak, "EMTAK_KOOD", &TdmKanne::GetEMTAKNimi },
        { c.mmkl, "MM_KOOD", &TdmKanne::GetMyygiMaksNimi },
        { c.tp, "R_TEH_PART_KOOD", &TdmKanne::GetRTehPartnerNimi },
        { c.tt, "R_TEGEVUSALA_KOOD", &TdmKanne::GetRTegevusalaNimi },
        { c.a, "R_ALLIKAS_KOOD", &TdmKanne::GetRAllikasNimi },
        { c.r, "R_RAHAVOO_KOOD", &TdmKanne::GetRRahavooNimi },
    };
    // A code whose name is found goes in through SetReaFieldText, an unknown one through the
    // field's own text handler.
    for (const TextImpCode &code : codes) {
        const QString typed = col(code.column).trimmed();
        if (typed.isEmpty()) continue;
        if (!(k.*code.name)(typed).isEmpty())
            k.SetReaFieldText(QLatin1String(code.field), typed);
        else
            row(code.field)->setText(typed); // the engine's handler resolves it
    }
    if (references) fillReference();
    k.quKandeRead.Post();
}

void TextEntryImporter::cleanUp()
{
    ti.SetIsActive(false);
    // An entry the error broke off is not posted half: it goes as a whole.
    if (entryOpen) {
        entryOpen = false;
        try {
            k.CancelKanne(true);
        } catch (const std::exception &) {
            if (k.trKanne.Active()) k.trKanne.Rollback();
        }
    }
    if (trImport.Active()) trImport.Rollback();
}

void TextEntryImporter::run()
{
    ti.SetFileName(fileName);
    // Entry files are written by hand and by other programs: LF or CR LF,
    // with stray empty lines.
    ti.SetLFO(LineEndN);
    ti.SkipEmptyRows = true;
    ti.OnProgress
        = [this](TEHTextFileImp *, double percent, bool &goOn) { k.tiImporterProgress(percent, goOn); };
    ti.SetIsActive(true);
    ui::CursorGuard wait(Qt::WaitCursor);
    try {
        readColumns();
        checkRows();
    } catch (...) {
        // No session exists yet at this point, so the file is closed and the error passes on
        // without being logged.
        ti.SetIsActive(false);
        throw;
    }

    startSession();
    try {
        std::optional<int> previous;
        for (bool more = ti.FirstRow(); more; more = ti.NextRow()) {
            try {
                const int number = ti.GetColInt(c.kandeNr);
                // The number is compared with the row before only: rows numbered 5, 5, 6, 5 give
                // three entries, not two. The optional marks the first row without reserving a
                // number for it.
                if (!previous || *previous != number) {
                    if (entryOpen) {
                        // Cleared before posting because PostImportedKanne itself cancels or keeps
                        // a refused entry. Left true, cleanUp would cancel an entry the user has
                        // just decided to keep.
                        entryOpen = false;
                        if (!k.PostImportedKanne(true))
                            throw EAppError(_(QStringLiteral("Import katkestatud")));
                    }
                    openEntry();
                    previous = number;
                }
                const double amount = RoundMoney(ti.GetColFloat(c.summa));
                // Tested after rounding, so an amount that rounds to zero gives no row. Its entry
                // has been opened all the same.
                if (amount != 0) addRow(amount);
            } catch (const std::exception &e) {
                throw EAppError(
                    _(QStringLiteral("Rida %1: %2")).arg(ti.LineNumber()).arg(ui::exceptionText(e).text));
            }
        }
        if (entryOpen) {
            entryOpen = false;
            k.PostImportedKanne(false);
        }
        finishSession();
    } catch (const std::exception &e) {
        const QString message = ui::exceptionText(e).text;
        // The half-made entry is cancelled before the error is logged. A failure of the logging is
        // swallowed, so that the user sees the first error and not the second.
        cleanUp();
        // The session keeps what it made and says why it stopped; it is not
        // marked finished.
        try {
            logError(message);
        } catch (const std::exception &) {
        }
        throw EAppError(message);
    }
    cleanUp();
}

} // namespace

void TdmKanneDesktop::ImportTextEntries()
{
    ui::FileRequest request;
    request.caption = _(QStringLiteral("Ava impordifail"));
    request.filter = _(QStringLiteral("Teksti failid (*.txt; *.csv)|*.txt; *.csv|Kõik failid (*.*)|*.*"));
    const ui::FileChoice choice = ui::chooseFile(request);
    if (!choice.accepted || choice.files.isEmpty()) return;
    const int answer = ui::messageBox(ui::mtConfirmation, _(QStringLiteral("Küsimus")),
        _(QStringLiteral("Kas peaksime arvestama viidetega?")), ui::mbYesNoCancel, ui::mbCancel);
    // Yes and No both start the import, with and without references. Any other answer ends it
    // before anything is read.
    if (answer != ui::mrYes && answer != ui::mrNo) return;
    ImportTextEntries(choice.files.first(), answer == ui::mrYes);
}

void TdmKanneDesktop::tiImporterProgress(double percent, bool &goOn)
{
    goOn = true;
    if (OnImportProgress && !kanne::WarehouseProgram()) {
        // 50 becomes 50.00 and is cut to 50, and 12.50 is cut to 12.5. The loop stops once the
        // point is gone, so 100.00 ends as 100 and not as 1.
        QString shown = QString::number(percent, 'f', 2);
        while (shown.contains(QLatin1Char('.'))
            && (shown.endsWith(QLatin1Char('0')) || shown.endsWith(QLatin1Char('.'))))
            shown.chop(1);
        shown.replace(QLatin1Char('.'), rtl::formatSettings().DecimalSeparator);
        OnImportProgress(_(QStringLiteral("Töödeldud %s %")).replace(QStringLiteral("%s"), shown));
    }
    // Runs also when no progress is shown, so the window keeps responding during a long import.
    QApplication::processEvents();
}

void TdmKanneDesktop::ImportTextEntries(const QString &fileName, bool references)
{
    TextEntryImporter(*this, fileName, references).run();
}

bool TdmKanneDesktop::PostImportedKanne(bool more)
{
    // 0 means posted. For any other result the user either cancels the entry or keeps it
    // unfinished.
    const int result = PostKanne(true);
    if (result == 0) return true;
    QString outcome;
    if (ui::messageBox(ui::mtConfirmation, _(QStringLiteral("Kinnita")),
            _(QStringLiteral("Ei saa kannet salvestada:")) + QLatin1Char(' ') + GetCheckText(result)
                + QStringLiteral(" !\r\n\r\n") + _(QStringLiteral("Kas tühistame kande ?")),
            ui::mbYesNo)
        == ui::mrYes) {
        CancelKanne(true);
        outcome = _(QStringLiteral("Kanne tühistati"));
    } else {
        // Left half means kept: what the entry has so far is stored.
        if (trKanne.Active()) trKanne.CommitRetaining();
        outcome = _(QStringLiteral("Kanne jäetud poolikusse seisu"));
    }
    // Between entries the answer decides whether run goes on; false makes it stop with an error.
    // After the last entry there is nothing to go on with, so the outcome is only shown and run
    // ignores the result.
    if (more)
        return ui::messageBox(ui::mtConfirmation, _(QStringLiteral("Kinnita")),
                   outcome + QStringLiteral(".\r\n\r\n") + _(QStringLiteral("Kas jätkame importi ?")),
                   ui::mbYesNo)
            == ui::mrYes;
    ui::messageBox(ui::mtInformation, _(QStringLiteral("Teade")), outcome, ui::mbOK);
    return false;
}
