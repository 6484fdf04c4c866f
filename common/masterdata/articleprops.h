#pragma once

#include "common/masterdata/ladumaindata.h"

#include <QList>
#include <QString>
#include <functional>

// Extra properties of articles: their types, choice values and where they
// apply. The master data module owns it (dmLaduMainData->ArticleProps).
//
// A property type holds text (0, "Tekst"), a number (1, "Arv"), yes/no (2,
// "JahEi"), a choice from its list (3, "Valik") or long text (4,
// "PikkTekst"). Its choice values and its uses have a scope: general, a
// group, a sub-group or the articles of one base article. The group,
// sub-group and base-article views show the rows that reach them and let
// only the view's own rows be changed; an article's values include those of
// its base article, which it cannot change.
class TArticlePropsModule
{
    TdmLaduMainData *const dm; // the owner

public:
    explicit TArticlePropsModule(TdmLaduMainData &owner)
        : dm(&owner)
    {
    }
    // Closes the sets while all of them still exist: their close rules
    // reach each other.
    ~TArticlePropsModule();
    // Sets the SQL, keys and handlers of the datasets below; the owner calls
    // it once, when all its areas exist.
    void Build();

    // The text of a value type; the number for an unknown type.
    static QString ArtVarTypeText(int type);
    // The value field of the article value set for a type: ART_VAR_VALUE_0,
    // _1, _2, _4, and for a choice ART_VAR_VAR_ID (choiceId) or its text
    // ART_VAR_VAR_VALUE_0; empty for an unknown type.
    static QString ArtVarValueFieldName(int type, bool choiceId);
    // That field of quArtVarValues (open); none for an unknown type.
    db::Field *ArtVarValueField(int type, bool choiceId);
    // A number value rounded to the type's decimals, half away from zero.
    static double RoundArtVarNumber(double value, int decimals);

    // --- describing a type and replacing its choice values --------------------------
    // One entry of a type's value list: the text shown and the value stored.
    struct TArtVarChoice {
        QString text;
        int value = 0;
    };
    // Describes the property type: false when there is none of that id
    // (nothing is then given). isChoice is set for yes/no and choice types;
    // type is its kind and valueField the name of the value field it uses
    // (empty when none). The list, when given, gets the translated "Jah" (1)
    // and "Ei" (0) for yes/no, and every value of a choice type with its
    // ART_VAR_VAR_ID.
    bool LoadArtVarValues(
        int typeId, bool &isChoice, int &type, QString &valueField, QList<TArtVarChoice> *values = nullptr);
    // Moves every use of the choice value oldId to newId and removes oldId
    // (ASENDA_ART_VAR_VAR). True at once when oldId is 0 or equals newId.
    // Joins the transaction when it is running, else starts and ends it
    // itself (committed, or rolled back on an error). An error is shown in
    // the "Teade" box and the result is false.
    bool ReplaceArtVarValue(int oldId, int newId, db::Transaction &transaction);
    // Deleting a saved choice value of quArtVarVar asks first and offers to
    // replace it everywhere; only a plain delete goes on, everything else
    // ends silently (db::Abort).
    void quArtVarVarBeforeDelete(db::DataSet &dataSet);
    // The replacing value is chosen in the warehouse finder, which lives
    // above this module: the window library installs the choice of a value
    // of the type (the chosen ART_VAR_VAR_ID, 0 when none, and its text).
    using TValueChooser = std::function<int(int typeId, db::Transaction &transaction, QString &text)>;
    static void SetReplacingValueChooser(TValueChooser chooser);

    // Raised after an article value was saved while the company's web shop is
    // not in use; the article list reads and resets it.
    bool ArtVarValuesChanged = false;

    // --- datasets ---------------------------------------------------------------------
    // All property types; key from GEN_ART_VAR_TYYBID_ID.
    db::Query quArtVarTyybid { &dm->Main->dbFirma, &dm->Main->trBaasAndmed };
    // The current type's choice values and uses of every scope (master
    // quArtVarTyybid).
    db::Query quArtVarVar { &dm->Main->dbFirma, &dm->Main->trBaasAndmed };
    db::Query quArtVarUse { &dm->Main->dbFirma, &dm->Main->trBaasAndmed };
    // Lookups: types by name; one type's values (:ART_VAR_TYYP_ID).
    db::Query quluArtVarTyybid { &dm->Main->dbFirma, &dm->Main->trBaasAndmed };
    db::Query quluArtVarVar { &dm->Main->dbFirma, &dm->Main->trBaasAndmed };
    // The values of a type (:ART_VAR_TYYP_ID) one article (:ART_ID) may
    // choose.
    db::Query quValiArtVarVar { &dm->Main->dbFirma, &dm->Main->trBaasAndmed };
    // The values of the current article and of its base article (master
    // quArtiklid); key from GEN_ART_VAR_VALUES_ID.
    db::Query quArtVarValues { &dm->Main->dbFirma, &dm->Main->trBaasAndmed };
    // Group view (master the article groups' quArtGrupp; :ART_G_ID).
    db::Query quArtGVarUse { &dm->Main->dbFirma, &dm->Main->trBaasAndmed };
    db::Query quArtGVarVar { &dm->Main->dbFirma, &dm->Main->trBaasAndmed };
    // Sub-group view (master quArtAllGrupp; :ART_G_ID, :ART_SUB_ID).
    db::Query quArtAllGVarUse { &dm->Main->dbFirma, &dm->Main->trBaasAndmed };
    db::Query quArtAllGVarVar { &dm->Main->dbFirma, &dm->Main->trBaasAndmed };
    // Base-article view (master quArtiklid; :ART_G_ID, :ART_SUB_ID, :ART_ID).
    db::Query quBaasArtVarUse { &dm->Main->dbFirma, &dm->Main->trBaasAndmed };
    db::Query quBaasArtVarVar { &dm->Main->dbFirma, &dm->Main->trBaasAndmed };

    // The narrower views and what they may change.
    enum class TPropView { Group, SubGroup, BaseArticle };
    // "Päritolu" of a row in the view: where it comes from, empty for the
    // view's own rows.
    static QString OriginText(TPropView view, const db::DataSet &row);
    // Raises "Üldine omadus, ei saa siin muuta!" or "Artikligrupi omadus, ei
    // saa siin muuta!" for a row the view inherits.
    static void CheckInheritedRow(TPropView view, const db::DataSet &row);

    // --- rules ------------------------------------------------------------------------
    static QString ART_VAR_TYPEGetText(const db::Field &field, bool display);
    void quArtVarTyybidNewRecord(db::DataSet &dataSet);
    // Only text and choice types allow several values; long text is neither
    // searchable nor highlighted.
    static void ApplyTypeRules(db::DataSet &dataSet);
    void quArtVarTyybidAfterOpen(db::DataSet &dataSet);

    void quArtVarValuesAfterOpen(db::DataSet &dataSet);
    // A row of the base article cannot be changed from a derived article.
    void CheckBaseArticleValue(const db::DataSet &dataSet);
    void quArtVarValuesBeforePost(db::DataSet &dataSet);
    static void quArtVarValuesART_VAR_TYPEChange(db::Field &field);
    QString quArtVarValuesART_VAR_VALUE_IOGetText(const db::Field &field, bool display);
    void quArtVarValuesART_VAR_VALUE_IOSetText(db::Field &field, const QString &text);
    static void quArtVarValuesART_VAR_VALUE_1SetText(db::Field &field, const QString &text);
    static QString quArtVarValuesART_VAR_VALUE_1GetText(const db::Field &field, bool display);

private:
    void buildTypes();
    void buildValues();
    void buildViews();
    // A scoped set's fields: finder checks on scope and type, the group
    // change clearing the sub-group, flags.
    void bindScopeFields(db::DataSet &dataSet);
};
