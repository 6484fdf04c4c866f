#pragma once

#include "common/dbcore/maindata.h"

// Field text handlers shared by the registers of every module.
// The main data module owns it (dmMainData->FieldHandlers) and keeps it as long
// as it lives.
class TFieldHandlers
{
    TdmMainData *const dm; // the owner

public:
    explicit TFieldHandlers(TdmMainData &owner)
        : dm(&owner)
    {
    }

    // Shared field handlers (fieldhandlers.cpp); other modules bind them to
    // their own fields too. 0/1 fields show the translated "Jah" / "Ei"
    // (null shows nothing; editing shows the number).
    static QString OnBoolJahEiGetText(const db::Field &field, bool display);
    // Upper-cased and trimmed: empty makes the field null; a first character
    // "Y", "T", "J", "1" or "+" stores 1, anything else 0.
    static void MyBoolFieldSetText(db::Field &field, const QString &text);
    // The base date-text expansion: trimmed, ".:/,-" written as the date
    // separator, what a date or date filter may not hold dropped.
    QString ExpandDateTextDefault(const QString &text) const;
    // Stores ExpandDateText (the module's own) of the typed text.
    void OnDateFieldSetText(db::Field &field, const QString &text);
    // "." and "," become the decimal separator ("0" put before a leading
    // one), blanks and thousands separators go.
    static QString NormalizeDecimalText(const QString &text);
    static void OnNumericFieldSetText(db::Field &field, const QString &text);
    // Posts a master that is being inserted or edited before its detail
    // changes.
    static void PostMasterBeforeDetailChange(db::DataSet &dataSet);
    // Writes a stored zero of a decimal field with more than 4 decimals as a
    // plain zero of its scale.
    static void FixFMTBCDBeforePost(db::DataSet &dataSet);
    // Reference-number length: empty is null; 4 to 20 are stored, other
    // numbers shown "Viitenumbri pikkus peab olema 4...20 !" and refused.
    static void OnVIITE_NR_PIKKUSSetText(db::Field &field, const QString &text);
    // AM_ASUT_LIIK: 1 "Äriregister", 2 "Maksuamet", 3 "Haigekassa".
    static QString quYldAmetiAsutusedAM_ASUT_LIIKGetText(const db::Field &field, bool display);
    // Binds OnBoolJahEiGetText and, when settable, MyBoolFieldSetText to a
    // field of an open dataset (a missing field is skipped).
    static void BindJahEiField(db::DataSet &dataSet, const QString &fieldName, bool settable);
    // OnSetText of coded register fields: the typed text, unchanged, to
    // SetInputText.
    void OnSetInputTextCheck(db::Field &field, const QString &text);
};
