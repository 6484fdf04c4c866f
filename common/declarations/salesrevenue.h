#pragma once

// The annual report's note on sales revenue ("Müügitulu"): the credit less
// debit of the sales accounts of the report and the comparison period, by
// country inside the European Union, by country outside it, by the company's
// activity and by EMTAK code. Which accounts count is data: three general
// parameters of the company's chart name them. Each breakdown keeps its
// largest rows and folds the others into one, so that the note stays short
// whatever the number of markets.
//
// The module sits in the statement cache under its type, so designed
// statements read its totals by links like XBRL_LISA_32:Myyk_Takl_AP_Kokku.

#include "common/declarations/notesbase.h"
#include "platform/db/memtable.h"
#include "platform/db/query.h"

#include <QString>

class TdmTolvarMainData;

class TdmMyygiTuluAru : public TdmXbrlLisaBaas
{
public:
    explicit TdmMyygiTuluAru(TdmTolvarMainData &mainData);
    ~TdmMyygiTuluAru() override;

    static const QString Tyyp; // "XBRL_LISA_32"

    // 2: each journal row converts at its own entry date; 1 would take the
    // period end.
    const int KursiKuupaev = 2;

    // --- results of the computation, the sums of the rows after folding -------------
    double ElSiseAP = 0, ElSiseVP = 0;
    double ElValjaAP = 0, ElValjaVP = 0;
    double TaklAP = 0, TaklVP = 0;
    double EmtakAP = 0, EmtakVP = 0;

    db::Query quArvutaja;
    // Each sorted by AP_TULUD, largest first.
    db::MemTable Myyk_EL_Sise; // RIIGI_KOOD, RIIGI_NIMI, AP_TULUD, VP_TULUD
    db::MemTable Myyk_EL_Valja; // the same
    db::MemTable Myyk_Takl; // TEGEVUSALA_KOOD, TEGEVUSALA_NIMI, AP_TULUD, VP_TULUD
    db::MemTable Myyk_EMTAK; // EMTAK_KOOD, EMTAK_NIMI, AP_TULUD, VP_TULUD

    // Keeps the ten largest rows (with the threshold, only those of at least
    // a tenth of the largest) and folds the rest into one row without a code.
    static void FoldSmallRows(db::MemTable &table, const QString &codeField, bool threshold);

    // The six totals that links may name; the EMTAK totals are the
    // window's only.
    double GetValue(const QString &reference, bool &found) override;

protected:
    // On failure the note's reading is rolled back before the error goes on.
    void CalculateNote() override;

private:
    void computeSums();
};
