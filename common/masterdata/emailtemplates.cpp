/*
 * Sets up two linked datasets, the e-mail templates and the transaction kinds assigned to them,
 * and fills the company and user tags of a template text. Build wires the SQL and handlers; from
 * then on the work happens in dataset events. Posting or deleting a kind reads the templates
 * again, and closing the templates copies the assignments into the document descriptions. The
 * filter of the templates depends on m_mailedKindTemplateId, which the mailing code sets for the
 * time of one message. The tag lists decide which tags are replaced, and GetEmailTagValue supplies
 * the values.
 */
#include "common/masterdata/emailtemplates.h"

#include "common/dbcore/finance.h"
#include "common/masterdata/docdescs.h"
#include "common/masterdata/emailtags.h"
#include "common/shell/language.h"
#include "platform/db/field.h"
#include "platform/db/tablesql.h"

namespace
{

// Each name here and in UserTags needs an entry in GetEmailTagValue: FillEmailTemplate replaces
// every listed tag, so a name without a value would turn its tag into empty text.
const char *const CompanyTags[] = { "FIR_KOGUNIMI", "FIR_AADR", "FIR_POSTAADR", "FIR_KONTORIAADR",
    "FIR_EPOST", "FIR_JUHT_NIMI", "FIR_JUHT_PERE", "FIR_ALLA_NIMI", "FIR_ALLA_PERE", "FIR_RAAMV_NIMI",
    "FIR_RAAMV_PERE", "FIR_TEL", "FIR_FAX", "FIR_WWW_AADR" };
const char *const UserTags[] = { "KAS_NIMI", "KAS_PERE", "KAS_TEL", "KAS_FAX", "KAS_EPOST" };
const char *const TagSeparator = "-";

// Only the grid shows the word; the editor shows the empty text.
QString emptyShownAs(const db::Field &field, bool display, const char *word)
{
    // Text of blanks alone counts as empty for the grid. With display false the stored text is
    // returned unchanged, so the word can't end up in the editor and be saved as data.
    const QString text = field.AsString();
    if (display && text.trimmed().isEmpty()) return _(QString::fromUtf8(word));
    return text;
}

} // namespace

void TEmailTemplatesModule::Build()
{
    TFilterQuery &forms = quEKirjaVormid;
    forms.Name = QStringLiteral("quEKirjaVormid");
    // TEH_LIIGID is computed per template from the kinds that point to it, for example "A; B". The
    // cast turns the list into an ordinary string field of at most 250 characters.
    forms.setSQL(QStringLiteral(
        "select V.E_KIRJA_VORM_ID, V.E_KIRJA_VORM_NIMI, V.SAAJA_E_POST, V.KASUTA_VAIKIMISI,\n"
        "  V.KASUTA_MASS_SAATMISEL, V.E_KIRJA_VORM_AKTIIVNE, V.E_KIRJA_VORM_KASUTAJA, V.KIRJA_PEALKIRI,\n"
        "  V.KIRJA_PEALKIRI_2, V.KIRJA_PEALKIRI_3, V.TEKST_KIRJAL, V.TEKST_KIRJAL_2, V.TEKST_KIRJAL_3,\n"
        "  cast((select list(K.KOOD, '; ') from (select trim(T.TEH_LIIK_KOOD) as KOOD from TEH_LIIK T\n"
        "    where T.E_KIRJA_VORM_ID = V.E_KIRJA_VORM_ID order by T.TEH_LIIK_KOOD) K) as varchar(250))\n"
        "    as TEH_LIIGID,\n"
        "  V.MADE, V.MADE_BY, V.LAST_MOD, V.LAST_MOD_BY\n"
        "from E_KIRJA_VORMID V\n"
        "order by V.E_KIRJA_VORM_NIMI, V.E_KIRJA_VORM_ID"));
    // TEH_LIIGID is no column of E_KIRJA_VORMID, so a generated update must not name it; the four
    // MADE and LAST_MOD columns are left out of the writes as well.
    const QStringList notStored = { QStringLiteral("TEH_LIIGID"), QStringLiteral("MADE"),
        QStringLiteral("MADE_BY"), QStringLiteral("LAST_MOD"), QStringLiteral("LAST_MOD_BY") };
    // The single-row query is made from the main one by matching the "from" line exactly, line
    // break included. If that line changes in the SQL above, the replacement finds nothing and the
    // refresh loses its key condition.
    forms.Update.RefreshSQL = forms.sqlText().replace(QStringLiteral("from E_KIRJA_VORMID V\n"),
        QStringLiteral("from E_KIRJA_VORMID V\nwhere V.E_KIRJA_VORM_ID = :E_KIRJA_VORM_ID\n"));
    // Field settings are applied after each open, when the fields can be found by name. The list
    // is captured by value because the handler outlives Build.
    forms.AfterOpen = [notStored](db::DataSet &ds) {
        db::SetTableUpdateSql(static_cast<db::Query &>(ds), QStringLiteral("E_KIRJA_VORMID"),
            { QStringLiteral("E_KIRJA_VORM_ID") }, notStored);
        const struct {
            const char *name;
            const char *label;
        } labels[] = {
            { "E_KIRJA_VORM_ID", "ID" },
            { "KASUTA_VAIKIMISI", "VaikimisiKäsitsi" },
            { "KASUTA_MASS_SAATMISEL", "VaikimisiMassSaatmisel" },
            { "E_KIRJA_VORM_AKTIIVNE", "OnAktiivne" },
            { "E_KIRJA_VORM_KASUTAJA", "KASUTAJA" },
            { "TEH_LIIGID", "DOK_TEH_LIIGID" },
        };
        for (const auto &l : labels)
            ds.FieldByName(QLatin1String(l.name))->DisplayLabel = QString::fromUtf8(l.label);
        for (const char *name : { "E_KIRJA_VORM_ID", "E_KIRJA_VORM_NIMI" })
            ds.FieldByName(QLatin1String(name))->Required = true;
        ds.FieldByName(QStringLiteral("TEH_LIIGID"))->ReadOnly = true;
        ds.FieldByName(QStringLiteral("E_KIRJA_VORM_KASUTAJA"))->OnGetText
            = &TEmailTemplatesModule::quEKirjaVormidE_KIRJA_VORM_KASUTAJAGetText;
        ds.FieldByName(QStringLiteral("SAAJA_E_POST"))->OnGetText
            = &TEmailTemplatesModule::quEKirjaVormidSAAJA_E_POSTGetText;
        ds.FieldByName(QStringLiteral("TEH_LIIGID"))->OnGetText
            = &TEmailTemplatesModule::quEKirjaVormidTEH_LIIGIDGetText;
    };
    // The handler is in place before filtering is switched on. It reads the module's current state
    // on each call, so a changed template id takes effect when the rows are read again.
    forms.OnFilterRecord = [this](db::DataSet &ds) { return quEKirjaVormidFilterRecord(ds); };
    forms.setFiltered(true);
    forms.OnNewRecord = [this](db::DataSet &ds) { quEKirjaVormidNewRecord(ds); };
    forms.BeforeClose = [this](db::DataSet &ds) { quEKirjaVormidBeforeClose(ds); };
    finance::KeyFromGenerator(
        forms, QStringLiteral("E_KIRJA_VORM_ID"), QStringLiteral("GEN_E_KIRJA_VORMID_ID"));

    db::Query &kinds = quEKirjaVormiTehLiigid;
    kinds.Name = QStringLiteral("quEKirjaVormiTehLiigid");
    kinds.setSQL(QStringLiteral("select E_KIRJA_VORM_ID, TEH_LIIK_KOOD, TEH_LIIK_NIMI from TEH_LIIK\n"
                                "where E_KIRJA_VORM_ID = :E_KIRJA_VORM_ID\n"
                                "order by TEH_LIIK_KOOD"));
    // The rows are the kinds themselves: a row comes and goes by linking the
    // kind to the template or unlinking it.
    kinds.Update.InsertSQL = QStringLiteral(
        "update TEH_LIIK set E_KIRJA_VORM_ID = :E_KIRJA_VORM_ID where TEH_LIIK_KOOD = :TEH_LIIK_KOOD");
    // Changing the kind of a row from A to B touches two rows of TEH_LIIK: B gets the template and
    // A gets null. If the code stays the same, both parameters name one row and it keeps its
    // template.
    kinds.Update.ModifySQL
        = QStringLiteral("update TEH_LIIK set E_KIRJA_VORM_ID = iif(TEH_LIIK_KOOD = :TEH_LIIK_KOOD,\n"
                         "  cast(:E_KIRJA_VORM_ID as integer), null)\n"
                         "where TEH_LIIK_KOOD in (:OLD_TEH_LIIK_KOOD, :TEH_LIIK_KOOD)");
    // Deleting clears only the link, so the kind itself stays in TEH_LIIK.
    kinds.Update.DeleteSQL = QStringLiteral(
        "update TEH_LIIK set E_KIRJA_VORM_ID = null where TEH_LIIK_KOOD = :OLD_TEH_LIIK_KOOD");
    kinds.Update.RefreshSQL = QStringLiteral("select E_KIRJA_VORM_ID, TEH_LIIK_KOOD, TEH_LIIK_NIMI from "
                                             "TEH_LIIK where TEH_LIIK_KOOD = :TEH_LIIK_KOOD");
    kinds.setMaster(&quEKirjaVormid);
    kinds.BeforeOpen = [this](db::DataSet &ds) { quEKirjaVormiTehLiigidBeforeOpen(ds); };
    kinds.AfterOpen = [this](db::DataSet &ds) {
        // The link to the template must be filled for a post, but the user has no need to see it.
        db::Field *form = ds.FieldByName(QStringLiteral("E_KIRJA_VORM_ID"));
        form->Required = true;
        form->Visible = false;
        for (const char *name : { "TEH_LIIK_KOOD", "TEH_LIIK_NIMI" })
            ds.FieldByName(QLatin1String(name))->OnSetText
                = [this](db::Field &f, const QString &text) { dm->OnSetInputTextCheck(f, text); };
    };
    TdmLaduMainData::PostMasterFirst(kinds);
    kinds.AfterPost = [this](db::DataSet &ds) { quEKirjaVormiTehLiigidAfterPost(ds); };
    // Copies the handler as it stands, so this has to follow the AfterPost assignment.
    kinds.AfterDelete = kinds.AfterPost;
}

void TEmailTemplatesModule::SetMailedKindTemplateId(int templateId)
{
    // An unchanged id returns early, which spares the open templates a reopening and keeps their
    // current row.
    if (templateId == m_mailedKindTemplateId) return;
    // Stored before the reopening, because the filter reads this member while the rows are
    // fetched.
    m_mailedKindTemplateId = templateId;
    if (quEKirjaVormid.Active()) dm->ReopenQuery(quEKirjaVormid);
}

bool TEmailTemplatesModule::quEKirjaVormidFilterRecord(db::DataSet &dataSet) const
{
    // Inactive template 7 is shown only while the mailed kind's id is 7. That exception lifts the
    // active check alone: a template of another user stays hidden even then.
    const int id = dataSet.FieldByName(QStringLiteral("E_KIRJA_VORM_ID"))->AsInteger();
    const bool shown = dataSet.FieldByName(QStringLiteral("E_KIRJA_VORM_AKTIIVNE"))->AsInteger() > 0
        || (m_mailedKindTemplateId != 0 && id == m_mailedKindTemplateId);
    if (!shown) return false;
    const QString user = dataSet.FieldByName(QStringLiteral("E_KIRJA_VORM_KASUTAJA"))->AsString();
    // A blank user means the template is for everyone; otherwise the name must match the signed-in
    // one exactly, letter case included.
    return user.trimmed().isEmpty() || user == dm->Main->UserName;
}

void TEmailTemplatesModule::quEKirjaVormidNewRecord(db::DataSet &dataSet)
{
    // A new template starts active, otherwise the filter would hide it.
    dataSet.FieldByName(QStringLiteral("E_KIRJA_VORM_AKTIIVNE"))->setAsInteger(1);
}

void TEmailTemplatesModule::quEKirjaVormidBeforeClose(db::DataSet &dataSet)
{
    db::Query &kinds = quEKirjaVormiTehLiigid;
    // If the kinds were not opened there is nothing to copy, and the descriptions keep the ids
    // they have.
    if (!kinds.Active()) return;
    TStockDocDescSet &descs = dm->DocDescs->StockDocDescs;
    // Cleared first, so that a kind unlinked in the meantime ends at 0 instead of keeping its
    // former template.
    for (int i = 0; i < descs.Count(); ++i)
        descs.ItemAt(i)->E_KIRJA_VORM_ID = 0;
    const db::Field *formId = dataSet.FieldByName(QStringLiteral("E_KIRJA_VORM_ID"));
    // The kinds follow the template as it moves.
    for (dataSet.First(); !dataSet.Eof(); dataSet.Next()) {
        const int id = formId->AsInteger();
        for (kinds.First(); !kinds.Eof(); kinds.Next()) {
            const QString kind = kinds.FieldByName(QStringLiteral("TEH_LIIK_KOOD"))->AsString().trimmed();
            // No break after a match: several document descriptions can share one kind, and each
            // of them gets the id.
            for (int i = 0; i < descs.Count(); ++i)
                if (descs.ItemAt(i)->TEH_LIIK_KOOD == kind) descs.ItemAt(i)->E_KIRJA_VORM_ID = id;
        }
    }
    // Closed only after the loop, which needs the kinds open for every template it passes.
    kinds.Close();
}

QString TEmailTemplatesModule::quEKirjaVormidE_KIRJA_VORM_KASUTAJAGetText(
    const db::Field &field, bool display)
{
    return emptyShownAs(field, display, "(kõik kasutajad)");
}

QString TEmailTemplatesModule::quEKirjaVormidSAAJA_E_POSTGetText(const db::Field &field, bool display)
{
    return emptyShownAs(field, display, "(vaikimisi)");
}

QString TEmailTemplatesModule::quEKirjaVormidTEH_LIIGIDGetText(const db::Field &field, bool display)
{
    return emptyShownAs(field, display, "(kõik)");
}

void TEmailTemplatesModule::quEKirjaVormiTehLiigidBeforeOpen(db::DataSet &dataSet)
{
    // The kinds work in the transaction of the templates, so a link can refer to a template that
    // is posted but not yet committed.
    static_cast<db::Query &>(dataSet).setTransaction(quEKirjaVormid.transaction());
}

void TEmailTemplatesModule::quEKirjaVormiTehLiigidAfterPost(db::DataSet &)
{
    // TEH_LIIGID of the template follows its kinds. Reading again keeps
    // the row number, not the row: a template added at the end moves to its
    // place by name, and the form would go on editing another one.
    const int id = quEKirjaVormid.FieldByName(QStringLiteral("E_KIRJA_VORM_ID"))->AsInteger();
    quEKirjaVormid.Refresh();
    quEKirjaVormid.Locate(QStringLiteral("E_KIRJA_VORM_ID"), id);
}

// --- tags --------------------------------------------------------------------------------

void TEmailTemplatesModule::GetEmailTemplateTags(QStringList &tags) const
{
    if (!tags.isEmpty()) tags << QLatin1String(TagSeparator);
    for (const char *tag : CompanyTags)
        tags << QLatin1String(tag);
}

void TEmailTemplatesModule::GetEmailFormTags(QStringList &tags) const
{
    if (!tags.isEmpty()) tags << QLatin1String(TagSeparator);
    // Added even to an empty list. Starting from an empty list, GetAllEmailTags gives 14 company
    // tags, two separators and 5 user tags, 21 entries in all.
    tags << QLatin1String(TagSeparator);
    for (const char *tag : UserTags)
        tags << QLatin1String(tag);
}

void TEmailTemplatesModule::GetAllEmailTags(QStringList &tags) const
{
    GetEmailTemplateTags(tags);
    GetEmailFormTags(tags);
}

QString TEmailTemplatesModule::GetEmailTagValue(const QString &tag) const
{
    const TdmTolvarMainData &m = *dm->Main;
    const TCompanyRecord &c = m.Company;
    // Built on each call from pointers to the live company and user data, so a value changed since
    // the last message is picked up.
    const std::pair<const char *, const QString *> values[] = {
        { "FIR_KOGUNIMI", &c.FIR_KOGUNIMI },
        { "FIR_AADR", &c.AADR },
        { "FIR_POSTAADR", &c.POSTAADR },
        { "FIR_KONTORIAADR", &c.KONTORIAADR },
        { "FIR_EPOST", &c.EPOST },
        { "FIR_JUHT_NIMI", &c.JUHT_NIMI },
        { "FIR_JUHT_PERE", &c.JUHT_PERE },
        { "FIR_ALLA_NIMI", &c.ALLA_NIMI },
        { "FIR_ALLA_PERE", &c.ALLA_PERE },
        { "FIR_RAAMV_NIMI", &c.RAAMV_NIMI },
        { "FIR_RAAMV_PERE", &c.RAAMV_PERE },
        { "FIR_TEL", &c.TELEFON },
        { "FIR_FAX", &c.FAX },
        { "FIR_WWW_AADR", &c.WWW },
        { "KAS_NIMI", &m.UserFirstName },
        { "KAS_PERE", &m.UserLastName },
        { "KAS_TEL", &m.UserPhone },
        { "KAS_FAX", &m.UserFax },
        { "KAS_EPOST", &m.UserEmail },
    };
    // The comparison is exact. The separator and unknown names fall through to the empty string.
    for (const auto &[name, value] : values)
        if (tag == QLatin1String(name)) return *value;
    return QString();
}

QString TEmailTemplatesModule::FillEmailTemplate(const QString &text, const QString &documentFileName) const
{
    QStringList tags;
    GetAllEmailTags(tags);
    emailtags::TTagValues values;
    for (const QString &entry : tags) {
        // A separator is no tag; passed on, it would make "<#-#>" in a text disappear.
        if (entry == QLatin1String(TagSeparator)) continue;
        // Only the part before a "=" is the tag's name; an entry without one comes back whole.
        const QString tag = entry.section(QLatin1Char('='), 0, 0);
        values.append({ tag, GetEmailTagValue(tag) });
    }
    return emailtags::FillGeneralTags(text, values, documentFileName);
}
