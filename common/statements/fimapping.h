#pragma once

// The rows of the statements a leasing or credit institution reports to the
// financial supervisor ("FI") and the open company's mapping of each row to a
// sum of a designed statement.

#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QObject>
#include <array>

namespace db
{
class Field;
} // namespace db

// The report types, their rows and the open company's formulas. All of it
// runs on a transaction of the module's own on the common database, so that
// saving the mappings commits nothing else and a failed save can roll back
// exactly the mappings.
class TdmFI_Aru_Yld : public QObject
{
    Q_OBJECT
public:
    explicit TdmFI_Aru_Yld(QObject *owner = nullptr);
    ~TdmFI_Aru_Yld() override;

    db::Transaction trFI_Aru;
    db::Query quFI_AruTyyp;
    db::Query quFI_AruMain; // rows of the current type
    db::Query quFI_AruMain_Fir; // the open company's record of the current row
    db::Query quFI_AruMainFirMuut; // the mapping view of the current type

    // Set by a post or delete in the mapping view; cleared by save and discard.
    bool Modified = false;

    // The open company's code, trimmed, as the mapping view and the company
    // record read it.
    QString FirKood() const;

    // Opens the types and the mapping view for the open company.
    void OpenTypes();
    // Closing the types closes the rows and the mapping view first.
    void CloseTypes();

    // Writes the value link of a dropped statement-sum link into one of the
    // three formula fields; every refusal is shown as an error and answers
    // false with nothing written.
    bool HandleDropTxtLink(QObject *sender, db::Field *field, const QString &text);
    // The company formula of the mapping view while the view has records.
    bool IsMappingDropField(const db::Field *field) const;

    // Removes the company record of the current mapping row and shows the
    // row again with its general formula.
    void DeleteMapping();

    // Posts a pending edit and commits. A failure rolls everything back,
    // reopens the view as the database holds it and raises an Estonian error.
    void Save();
    // Cancels a pending edit and rolls back.
    void Discard();

    // The formula of a row for a company: its own, trimmed, unless empty;
    // else the general formula.
    static QString RowFormula(const QString &companyFormula, const QString &generalFormula);

private:
    void reopenMapping(int mainId);
    int GenId(const QString &generator);
    // Details first, so that a pending edit posts before its master moves.
    std::array<db::DataSet *, 4> sets();
};

// The one instance while it lives; TdmFI_Aru_Yld clears it when destroyed.
extern TdmFI_Aru_Yld *dmFI_Aru_Yld;
// The instance, made on first use and owned by the main data module, whose
// common database it works on.
TdmFI_Aru_Yld &FI_Aru_Yld();
