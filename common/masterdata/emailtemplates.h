#pragma once

#include "common/dbcore/filterquery.h"
#include "common/masterdata/ladumaindata.h"

#include <QStringList>

// E-mail forms, the transaction kinds that use them and their tags. The master
// data module owns it (dmLaduMainData->EmailTemplates).
//
// Template texts hold tags between "<#" and "#>": values of the open company
// and the signed-in user, and the name of the attached document file.
class TEmailTemplatesModule
{
    TdmLaduMainData *const dm; // the owner

public:
    explicit TEmailTemplatesModule(TdmLaduMainData &owner)
        : dm(&owner)
    {
    }
    // The templates close as the module goes, after their kinds: nothing is
    // handed to the descriptions then.
    ~TEmailTemplatesModule() { quEKirjaVormid.BeforeClose = nullptr; }
    // Sets the SQL, keys and handlers of the datasets below; the owner calls
    // it once, when all its areas exist.
    void Build();

    // The templates the user may choose: active ones, or the one assigned to
    // the kind of the document being mailed, of every user or of the
    // signed-in one. TEH_LIIGID lists the codes of the kinds that use a
    // template; key from GEN_E_KIRJA_VORMID_ID.
    TFilterQuery quEKirjaVormid { &dm->Main->dbFirma, &dm->Main->trBaasAndmed };
    // The transaction kinds of the current template: adding a row gives the
    // kind the template, deleting one takes it away; no kind is made or
    // removed.
    db::Query quEKirjaVormiTehLiigid { &dm->Main->dbFirma, &dm->Main->trBaasAndmed };

    // The template assigned to the kind of the document being mailed (0
    // none), which stays visible even when it is not active; a changed id
    // filters the open templates again.
    int MailedKindTemplateId() const { return m_mailedKindTemplateId; }
    void SetMailedKindTemplateId(int templateId);

    // Handlers of the datasets.
    bool quEKirjaVormidFilterRecord(db::DataSet &dataSet) const;
    void quEKirjaVormidNewRecord(db::DataSet &dataSet);
    // The kinds' descriptions (the warehouse set) learn which template each
    // kind uses from the kinds of every template; then the kinds close.
    void quEKirjaVormidBeforeClose(db::DataSet &dataSet);
    static QString quEKirjaVormidE_KIRJA_VORM_KASUTAJAGetText(const db::Field &field, bool display);
    static QString quEKirjaVormidSAAJA_E_POSTGetText(const db::Field &field, bool display);
    static QString quEKirjaVormidTEH_LIIGIDGetText(const db::Field &field, bool display);
    void quEKirjaVormiTehLiigidBeforeOpen(db::DataSet &dataSet);
    void quEKirjaVormiTehLiigidAfterPost(db::DataSet &dataSet);

    // Tag lists for the template editor. A list that is not empty gets a
    // "-" first; the user tags come after one more "-".
    void GetEmailTemplateTags(QStringList &tags) const; // the company's
    void GetEmailFormTags(QStringList &tags) const; // the user's
    void GetAllEmailTags(QStringList &tags) const;
    // The value of a company or user tag; empty for any other text.
    QString GetEmailTagValue(const QString &tag) const;
    // Every "<#TAG#>" of the tag lists (letter case as listed) becomes the
    // tag's value trimmed, tag by tag in the order of the lists; then every
    // "<#DOK_FAILI_NIMI#>" becomes the document file's name.
    QString FillEmailTemplate(const QString &text, const QString &documentFileName) const;

private:
    int m_mailedKindTemplateId = 0;
};
