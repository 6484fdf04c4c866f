#pragma once

// The monthly EU sales list ("VD aruanne"): the company's sales of goods,
// triangular transactions and services to buyers in other member states,
// summed per buyer, and the tax board's XML file of it. Which journal rows
// count is data: twelve general parameters per chart of accounts name the
// accounts and the side of the turnover for each of the three columns.
//
// The VD command makes one module after its period dialog, sets Kuu, Aasta
// and EsitusValuuta, calls Calculate, and then either saves at once or, when
// the preview is wanted or HasProblemRows, hands the module to the window.

#include "platform/db/memtable.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ui/uiservice.h"

#include <QDate>
#include <QString>
#include <QStringList>

class TdmTolvarMainData;

namespace db
{
class Field;
}

class TdmVDAru
{
public:
    // Why a row of the list cannot go into the file. A row outside the member
    // states is kept and shown like the others: dropping it without a word
    // hid sales that the user had booked as intra-community ones.
    enum TVeaKood { vkPuudub = 0, vkRiikMaaramata = 1, vkPartnerPuudub = 2, vkRiikEiOleEL = 3 };

    explicit TdmVDAru(TdmTolvarMainData &mainData);
    ~TdmVDAru();
    TdmVDAru(const TdmVDAru &) = delete;
    TdmVDAru &operator=(const TdmVDAru &) = delete;

    // --- parameters, set by the creator --------------------------------------
    int Kuu = 0; // 1 to 12
    int Aasta = 0;
    QString EsitusValuuta; // presentation currency code

    QString ParamPrefix = QStringLiteral("VD_ARU");
    int RoundMode = 1; // 0 cents, 1 whole units, 2 thousands

    // --- results of Calculate ---------------------------------------------------
    QDate PerAlgus, PerLopp;
    // The totals of the rows a file can hold: buyers in a member state,
    // whether or not a problem keeps them out of it for now.
    double KaupKokku = 0, KolmnurktehingKokku = 0, TeenusKokku = 0;
    int ProblemCount = 0; // rows with VEAKOOD > 0
    bool Calculating = false;

    // One row per buyer (RIIGI_KOOD, KMREGNR, PART_NIMI) and problem code.
    db::MemTable tamAruanne;
    db::Transaction trAruanne; // company database, reading
    db::Query quSaldod;
    ui::FileRequest SaveDialog1;

    void Calculate();
    bool HasProblemRows() const { return ProblemCount > 0; }
    // The general parameter VD_ARU_<name> of the company's chart; empty when
    // missing.
    QString GetParam(const QString &name);
    // Adds the sums of the accounts of the filter text, by the kind of
    // amount ("DK", "D", "K", "KD"), to the column ("KAUP",
    // "KOLMNURKTEHING", "TEENUS").
    void CollectSums(const QString &filterText, const QString &kind, const QString &column);
    double RoundSum(double value) const;
    QString GetSumFormat() const;

    // Writes the file; an empty name asks for one in the company's "VD"
    // documents folder. Rows kept out of the file are listed in a warning
    // first, and the user may stop there. True when a file was written.
    bool SaveXml(const QString &fileName);
    void WriteXml(const QString &fileName);
    // "VD-<company>-<year>-<MM>.xml".
    QString ProposedFileName() const;
    static QString StripCountryPrefix(const QString &vatNumber, const QString &country);

    // The problem text shown for a row: built from its code and the entry
    // numbers kept in VEAJUTT.
    QString VeaJuttText(const db::Field &field, bool display) const;
    // One line per row kept out of the file: country, VAT number, name and
    // why.
    QStringList ProblemLines();

    TdmTolvarMainData &dm;
};
