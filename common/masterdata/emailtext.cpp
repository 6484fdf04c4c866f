/*
 * Chooses the template for a document about to be mailed and makes the subject, address and body
 * from it. MakeEMailText finds the template assigned to the document's kind, lets a chooser or the
 * default marks decide, and picks the texts by the language from UsesOtherLanguage. Its results
 * still hold their tags; FillTemplateTags is the separate step that replaces them from the
 * document's fields and then from the company's and user's values.
 */
#include "common/masterdata/docdescs.h"
#include "common/masterdata/emailtags.h"
#include "common/masterdata/emailtemplates.h"
#include "common/masterdata/ladumaindata.h"
#include "platform/db/columns.h"
#include "platform/db/field.h"
#include "platform/rtl/scopeguard.h"

namespace
{

} // namespace

int TdmLaduMainData::UsesOtherLanguage(db::DataSet &document)
{
    // The document's own setting wins, even when it is 0; the partner is asked only if the
    // document has no such field.
    if (const db::Field *language = document.FindField(QStringLiteral("KASUTA_TEIST_KEELT")))
        return language->AsInteger();
    const db::Field *partner = document.FindField(QStringLiteral("PART_ID"));
    if (!partner || partner->AsInteger() <= 0) return 0;
    db::Query q { &Main->dbFirma, &Main->trBaasAndmed };
    q.setSQL(QStringLiteral("select KASUTA_TEIST_KEELT from PARTNER where PART_ID = :PART_ID"));
    q.ParamByName(QStringLiteral("PART_ID")).setAsInteger(partner->AsInteger());
    q.Open();
    const int language = q.Eof() ? 0 : q.FieldByName(QStringLiteral("KASUTA_TEIST_KEELT"))->AsInteger();
    q.Close();
    return language;
}

QString TdmLaduMainData::FillTemplateTags(const QString &text, db::DataSet &document,
    const QString &alternativeFormName, const QString &documentFileName)
{
    emailtags::TTagValues fields;
    for (int i = 0; i < document.FieldCount(); ++i) {
        const db::Field *f = document.Fields(i);
        // Hidden fields supply no value, neither for their own tag nor for the fallbacks in
        // FillDocumentTags. The display text is used, so the message shows a value as the grid
        // does.
        if (f->Visible) fields.append({ f->FieldName(), f->Text(true) });
    }
    const QString filled = emailtags::FillDocumentTags(text, fields, alternativeFormName);
    if (!filled.contains(QLatin1String("<#"))) return filled;
    return EmailTemplates->FillEmailTemplate(filled, documentFileName);
}

bool TdmLaduMainData::MakeEMailText(
    db::DataSet &document, bool unattended, QString &subject, QString &address, QString &body)
{
    subject.clear();
    address.clear();
    body.clear();
    const strDokID key { db::col::trimmed(document, "DOK_TYYP_KOOD"),
        db::col::trimmed(document, "TEH_LIIK_KOOD"), 2 };
    const TDocDesc *desc = DocDescs->StockDocDescs.FindDesc(key);
    const int kindTemplate = desc ? desc->E_KIRJA_VORM_ID : 0;

    TEmailTemplatesModule &templates = *EmailTemplates;
    TFilterQuery &forms = templates.quEKirjaVormid;
    // Set before the templates are opened or read, so that the filter lets the assigned template
    // through even when it is inactive.
    templates.SetMailedKindTemplateId(kindTemplate);
    // Runs on every return. If an id was set, open templates are then filtered again, so their
    // texts have to be read before leaving.
    const auto clearKind = rtl::onScopeExit([&templates] { templates.SetMailedKindTemplateId(0); });
    if (!forms.Active()) forms.Open();
    forms.First();
    // Counting stops at 2, since only none, one or several matters here.
    int count = 0;
    for (; !forms.Eof() && count < 2; forms.Next())
        ++count;
    forms.First();

    if (count > 0) {
        // A single template is taken without asking, but only when a user is present; unattended
        // sending still needs an assigned or marked one.
        bool chosen = count == 1 && !unattended;
        if (!chosen) {
            // Fails when the filter hides the assigned template, for example as another user's;
            // the marked default is then searched for.
            bool positioned
                = kindTemplate != 0 && forms.Locate(QStringLiteral("E_KIRJA_VORM_ID"), kindTemplate);
            const char *mark = unattended ? "KASUTA_MASS_SAATMISEL" : "KASUTA_VAIKIMISI";
            if (!positioned)
                for (forms.First(); !forms.Eof(); forms.Next())
                    if ((positioned = forms.FieldByName(QLatin1String(mark))->AsInteger() == 1)) break;
            if (!positioned) forms.First();
            // Without an assigned or marked template nothing is sent unattended: the result is
            // false and the three texts stay empty.
            if (unattended)
                chosen = positioned;
            else
                chosen = EmailTemplateChooser ? EmailTemplateChooser(forms) : true;
        }
        if (!chosen) return false;
        const int language = UsesOtherLanguage(document);
        body = emailtags::LanguageText(language, db::col::text(forms, "TEKST_KIRJAL"),
            db::col::text(forms, "TEKST_KIRJAL_2"), db::col::text(forms, "TEKST_KIRJAL_3"));
        // The subject falls back on its own, so a body in the second language can go with a
        // subject in the main one.
        subject = emailtags::LanguageText(language, db::col::text(forms, "KIRJA_PEALKIRI"),
            db::col::text(forms, "KIRJA_PEALKIRI_2"), db::col::text(forms, "KIRJA_PEALKIRI_3"));
        address = db::col::text(forms, "SAAJA_E_POST").trimmed();
    }

    const TCompanyRecord &company = Main->Company;
    if (subject.trimmed().isEmpty()) {
        // Also reached when there is no template at all. The tags are left for FillTemplateTags.
        subject = company.FIR_KOGUNIMI.trimmed() + QStringLiteral(" <#DOK_ALT_NIMI#> nr <#DOK_TEG_NR#>");
        if (!unattended) {
            const db::Field *partner = document.FindField(QStringLiteral("PART_ID"));
            if (partner && partner->AsInteger() > 0) subject += QStringLiteral(" - <#PART_NIMI#>");
            subject += QStringLiteral(" - <#DOK_KUUP#>");
        }
    }
    // With a user present an empty body stays empty; only unattended mail gets this standard text.
    if (unattended && body.trimmed().isEmpty()) {
        const QString crlf = QStringLiteral("\r\n");
        body = QStringLiteral("Tere!") + crlf + crlf + QStringLiteral("Saadame arve / dokumendi.") + crlf
            + emailtags::TagText(QStringLiteral("DOK_FAILI_NIMI")) + crlf + crlf
            + QStringLiteral("Tervitades,") + crlf + company.FIR_KOGUNIMI.trimmed() + crlf
            + company.AADR.trimmed() + crlf + QStringLiteral("Tel: ") + company.TELEFON.trimmed();
        if (!company.FAX.trimmed().isEmpty()) body += crlf + QStringLiteral("Faks: ") + company.FAX.trimmed();
    }
    return true;
}
