#pragma once

// Supplier debts dragged out of the payables report ("Hankijatele võlad ja
// ettemaksud") onto a window that makes payments of them. The drag carries
// its rows in a MIME format of its own, so a drop target needs nothing of
// the report window: it checks the format and decodes the rows.
//
// The format DebtsMimeType holds UTF-8 JSON:
//   { "rows": [ { "PART_NIMI": text, "DOK_VOLG": number, "SELGITUS": text,
//                 "PART_ID": int, "VAL_KOOD": text, "LEPING_ID": int,
//                 "VIITENUMBER": text, "DOK_TEG_NR": text,
//                 "RES_KUUP": "yyyy-MM-dd" or "", "KANDE_HEAD_ID": int,
//                 "KANDE_REA_ID": int, "ARVE_ID": int, "KONTO_NR": text,
//                 "DOK_TYYP": text, "DOK_KUUP": "yyyy-MM-dd" or "",
//                 "DOK_SUMMA": number },
//               ... ],
//     "header": { "ETTEMAKS": number, "PART_PANGAKONTO": text } }
// An absent value is 0 or empty. "header" is there only when a partner's
// header row was dragged: the rows are then all open items under it.

#include <QByteArray>
#include <QDate>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

class QMimeData;

namespace subledger
{

inline constexpr char DebtsMimeType[] = "application/x-tolvar-supplier-debts";

// One open item of a supplier.
struct TDraggedDebt {
    QString PartNimi;
    double DokVolg = 0; // open amount; negative for a prepayment
    QString Selgitus;
    int PartId = 0;
    QString ValKood;
    int LepingId = 0;
    QString ViiteNumber; // the payment reference number
    QString DokTegNr;
    QDate ResKuup; // due date
    int KandeHeadId = 0;
    int KandeReaId = 0;
    int ArveId = 0;
    QString KontoNr;
    QString DokTyyp; // document type of the entry
    QDate DokKuup; // document date
    double DokSumma = 0; // the document's whole amount
};

// The partner's header row of a grouped report.
struct TDraggedDebtHeader {
    double Ettemaks = 0; // the partner's prepayments, negative
    QString PartPangakonto; // "bank, kind number" of the main active account
};

struct TDraggedDebts {
    std::vector<TDraggedDebt> Rows;
    std::optional<TDraggedDebtHeader> Header;
};

QByteArray EncodeDraggedDebts(const TDraggedDebts &debts);
// Nothing for bytes that are no such JSON.
std::optional<TDraggedDebts> DecodeDraggedDebts(const QByteArray &bytes);

std::unique_ptr<QMimeData> DraggedDebtsMimeData(const TDraggedDebts &debts);
bool HasDraggedDebts(const QMimeData *mime);
std::optional<TDraggedDebts> DraggedDebtsFromMime(const QMimeData *mime);

} // namespace subledger
