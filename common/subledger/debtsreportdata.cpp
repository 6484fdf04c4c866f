#include "common/subledger/debtsreportdata.h"
#include "common/subledger/debtsreportdrag.h"

#include "common/shell/conversions.h"
#include "common/shell/language.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>
#include <QRegularExpression>
#include <algorithm>
#include <set>

namespace subledger
{

QString BuildDebKredVolgSql(const TDebKredVolgParams &p, int accountListNumber)
{
    const bool payables = p.FVolaPool != 1;
    QString referenceNumber = payables ? QStringLiteral("COALESCE(ARVE.OSTU_VIIDE, ")
            + (p.FSeoLepingId ? QStringLiteral("LEPING.OSTU_VIIDE, ") : QString())
            + QStringLiteral("PARTNER.OSTU_VIIDE)")
                                       : QStringLiteral("ARVE.KLIENDI_VIIDE");
    QString sql = QStringLiteral(
        "select D.ALLKONTO_NR, D.PART_ID, PARTNER.FULL_NAME AS PART_NIMI, KANDE_HEAD.DOK_TYYP, D.DOK_TEG_NR, "
        "D.DOK_KUUP, D.RES_KUUP, D.DOK_SUMMA, D.DOK_VOLG, D.VAL_KOOD, D.SELGITUS, D.KONTO_NR, D.ARVE_ID, "
        "ARVE.NIMI AS ARVE_NIMI, D.LEPING_ID, D.HEAD_ID AS KANDE_HEAD_ID, KANDE_HEAD.KANDE_NR, "
        "D.REA_ID AS KANDE_REA_ID");
    sql += QStringLiteral(", ") + referenceNumber + QStringLiteral(" AS VIITENUMBER");
    // The partner's active bank account, the main one first.
    if (payables)
        sql += QStringLiteral(
            ", (SELECT FIRST 1 PANGA_NIMI || ', ' || PK_LIIK_KOOD || ' ' || PKONTO_NR FROM PART_PANGAKONTOD "
            "WHERE PART_PANGAKONTOD.PART_ID = D.PART_ID and PART_PANGAKONTOD.PKONTO_AKTIIVNE = 1 "
            "ORDER BY PART_PANGAKONTOD.POHIKONTO DESC) AS PART_PANGAKONTO");
    sql += QStringLiteral("\nfrom ")
        + (accountListNumber > 0 ? QStringLiteral("D_K_VOLG_REF_ARU_3")
                                 : QStringLiteral("D_K_VOLG_REF_ARU_4"))
        + QStringLiteral("(:ALLKONTO_NR, :VAL_KOOD, :VOLAPOOL, :P_SEO_ARVE_ID, :P_SEO_LEPING_ID, "
                         ":P_KANDEREAD_ERALDI, 0, :P_LEPINGU_FILTER, :P_LEPING_ID");
    if (accountListNumber > 0) sql += QStringLiteral(", :P_SID");
    if (p.FLopuKuup.isValid()) sql += QStringLiteral(", :P_KUUP");
    sql += QStringLiteral(") D left join PARTNER ON PARTNER.PART_ID = D.PART_ID left join KANDE_HEAD on "
                          "KANDE_HEAD.HEAD_ID = D.HEAD_ID left join ARVE on ARVE.ARVE_ID = D.ARVE_ID");
    if (payables && p.FSeoLepingId)
        sql += QStringLiteral("\nleft join LEPING on LEPING.LEPING_ID = D.LEPING_ID");
    return sql;
}

QStringList DebKredVolgParamLines(const TDebKredVolgParams &p)
{
    QStringList lines;
    if (p.FLopuKuup.isValid())
        lines << _(QStringLiteral("Kuupäev: ")) + p.FLopuKuup.toString(QStringLiteral("dd.MM.yyyy"));
    if (!p.FKontod.isEmpty()) lines << _(QStringLiteral("Kontod: ")) + p.FKontod;
    if (p.FAllkontoNr > 0) lines << _(QStringLiteral("Allkonto: ")) + QString::number(p.FAllkontoNr);
    if (p.FLepingId > 0) lines << _(QStringLiteral("Leping: ")) + QString::number(p.FLepingId);
    if (p.FSeoArveId) lines << _(QStringLiteral("Arveviited eraldi"));
    if (p.FSeoLepingId) lines << _(QStringLiteral("Lepingud eraldi"));
    if (p.FKandereadEraldi) lines << _(QStringLiteral("Kanderead eraldi"));
    switch (p.FNaitaSaldod) {
    case 1:
        lines << _(QStringLiteral("Positiivse saldoga"));
        break;
    case 2:
        lines << _(QStringLiteral("Mittenullise saldoga"));
        break;
    case 3:
        lines << _(QStringLiteral("Negatiivse saldoga"));
        break;
    default:
        break;
    }
    return lines;
}

bool DaysToDueDate(
    double openAmount, const QDate &dueDate, const QDate &docDate, const QDate &reportDate, int &days)
{
    const QDate due = dueDate.isValid() ? dueDate : docDate;
    if (!(openAmount > 0) || !due.isValid() || !reportDate.isValid()) return false;
    days = int(reportDate.daysTo(due));
    return true;
}

bool CountsOverdue(bool hasDays, int days, bool hasDueDate)
{
    if (!hasDays) return true;
    return hasDueDate ? days <= 0 : days < 0;
}

namespace
{

QString ageLabel(int lower, const QString &upper)
{
    return QStringLiteral("Võlg_") + QString::number(lower) + QLatin1Char('_') + upper;
}

QString ageLabel(int lower, int upper)
{
    return ageLabel(lower, QString::number(upper));
}

} // namespace

TAgeingLayout BuildAgeingLayout(const QString &breakDays)
{
    TAgeingLayout layout;
    layout.future.label = QStringLiteral("Võlg_tulevik");
    std::set<int> unique;
    for (const QString &piece :
        breakDays.split(QRegularExpression(QStringLiteral("[,;]")), Qt::SkipEmptyParts))
        unique.insert(StrToIntChecked(piece.trimmed()));
    const std::vector<int> values(unique.begin(), unique.end());

    int lower = 0;
    int n = 0; // columns taken
    // The next interval column, or none when all seven are taken.
    const auto take = [&]() -> TAgeingColumn * {
        if (n >= TAgeingLayout::IntervalCount) return nullptr;
        TAgeingColumn *column = &layout.intervals[size_t(n++)];
        column->visible = true;
        return column;
    };
    for (size_t j = 0; j < values.size(); ++j) {
        const int b = values[j];
        const bool last = j + 1 == values.size();
        int upper;
        if (j == 0 && b < 0) {
            // What is due later than the first negative break is the future.
            layout.future.visible = true;
            layout.future.label = ageLabel(b - 1, QStringLiteral("tulevik"));
            lower = b;
            if (!last) continue;
            upper = -1;
        } else {
            upper = lower < 0 && b < 0 ? b - 1 : b;
        }
        TAgeingColumn *column = take();
        if (!column) break;
        if (lower < 0 && upper >= 0) {
            // Not yet due and overdue never share a column.
            column->tag = lower;
            column->label = ageLabel(lower, -1);
            column = take();
            if (!column) break;
            lower = 0;
            upper = b;
        }
        column->tag = lower;
        column->label = ageLabel(lower, upper);
        lower = upper + 1;
        if (lower < 0 && last) {
            column = take();
            if (!column) break;
            column->tag = lower;
            column->label = ageLabel(lower, -1);
        }
    }
    if (n > 0) {
        if (lower > 0) {
            layout.older.visible = true;
            layout.older.tag = lower;
            layout.older.label = ageLabel(lower, QStringLiteral("vanem"));
        }
        layout.future.visible = true;
    }
    return layout;
}

int AgeingSlot(const TAgeingLayout &layout, int daysToDue)
{
    const int overdue = -daysToDue;
    // From the oldest column down: the first whose interval starts at or
    // before the days overdue, on the same side of the due date.
    if (layout.older.visible && layout.older.tag <= overdue && (layout.older.tag >= 0) == (overdue >= 0))
        return TAgeingLayout::IntervalCount;
    for (int i = TAgeingLayout::IntervalCount - 1; i >= 0; --i) {
        const TAgeingColumn &c = layout.intervals[size_t(i)];
        if (c.visible && c.tag <= overdue && (c.tag >= 0) == (overdue >= 0)) return i;
    }
    if (overdue < 0 && layout.future.visible) return -1;
    return -2;
}

QStringList AmountColumnNames()
{
    QStringList names { QStringLiteral("SALDO"), QStringLiteral("ETTEMAKS"), QStringLiteral("VOLG"),
        QStringLiteral("VOLG_YLE_AJA"), QStringLiteral("VOLG_TULEVIK") };
    for (int i = 1; i <= TAgeingLayout::IntervalCount; ++i)
        names << QStringLiteral("VOLG_VANUS_") + QString::number(i);
    names << QStringLiteral("VOLG_VANUS_VANEM");
    return names;
}

// --- the drag of supplier debts ---------------------------------------------------------

namespace
{

const QString dateFormat = QStringLiteral("yyyy-MM-dd");

QJsonObject debtToJson(const TDraggedDebt &d)
{
    QJsonObject o;
    o.insert(QStringLiteral("PART_NIMI"), d.PartNimi);
    o.insert(QStringLiteral("DOK_VOLG"), d.DokVolg);
    o.insert(QStringLiteral("SELGITUS"), d.Selgitus);
    o.insert(QStringLiteral("PART_ID"), d.PartId);
    o.insert(QStringLiteral("VAL_KOOD"), d.ValKood);
    o.insert(QStringLiteral("LEPING_ID"), d.LepingId);
    o.insert(QStringLiteral("VIITENUMBER"), d.ViiteNumber);
    o.insert(QStringLiteral("DOK_TEG_NR"), d.DokTegNr);
    o.insert(QStringLiteral("RES_KUUP"), d.ResKuup.isValid() ? d.ResKuup.toString(dateFormat) : QString());
    o.insert(QStringLiteral("KANDE_HEAD_ID"), d.KandeHeadId);
    o.insert(QStringLiteral("KANDE_REA_ID"), d.KandeReaId);
    o.insert(QStringLiteral("ARVE_ID"), d.ArveId);
    o.insert(QStringLiteral("KONTO_NR"), d.KontoNr);
    o.insert(QStringLiteral("DOK_TYYP"), d.DokTyyp);
    o.insert(QStringLiteral("DOK_KUUP"), d.DokKuup.isValid() ? d.DokKuup.toString(dateFormat) : QString());
    o.insert(QStringLiteral("DOK_SUMMA"), d.DokSumma);
    return o;
}

TDraggedDebt debtFromJson(const QJsonObject &o)
{
    TDraggedDebt d;
    d.PartNimi = o.value(QStringLiteral("PART_NIMI")).toString();
    d.DokVolg = o.value(QStringLiteral("DOK_VOLG")).toDouble();
    d.Selgitus = o.value(QStringLiteral("SELGITUS")).toString();
    d.PartId = o.value(QStringLiteral("PART_ID")).toInt();
    d.ValKood = o.value(QStringLiteral("VAL_KOOD")).toString();
    d.LepingId = o.value(QStringLiteral("LEPING_ID")).toInt();
    d.ViiteNumber = o.value(QStringLiteral("VIITENUMBER")).toString();
    d.DokTegNr = o.value(QStringLiteral("DOK_TEG_NR")).toString();
    d.ResKuup = QDate::fromString(o.value(QStringLiteral("RES_KUUP")).toString(), dateFormat);
    d.KandeHeadId = o.value(QStringLiteral("KANDE_HEAD_ID")).toInt();
    d.KandeReaId = o.value(QStringLiteral("KANDE_REA_ID")).toInt();
    d.ArveId = o.value(QStringLiteral("ARVE_ID")).toInt();
    d.KontoNr = o.value(QStringLiteral("KONTO_NR")).toString();
    d.DokTyyp = o.value(QStringLiteral("DOK_TYYP")).toString();
    d.DokKuup = QDate::fromString(o.value(QStringLiteral("DOK_KUUP")).toString(), dateFormat);
    d.DokSumma = o.value(QStringLiteral("DOK_SUMMA")).toDouble();
    return d;
}

} // namespace

QByteArray EncodeDraggedDebts(const TDraggedDebts &debts)
{
    QJsonArray rows;
    for (const TDraggedDebt &d : debts.Rows)
        rows.append(debtToJson(d));
    QJsonObject root;
    root.insert(QStringLiteral("rows"), rows);
    if (debts.Header) {
        QJsonObject header;
        header.insert(QStringLiteral("ETTEMAKS"), debts.Header->Ettemaks);
        header.insert(QStringLiteral("PART_PANGAKONTO"), debts.Header->PartPangakonto);
        root.insert(QStringLiteral("header"), header);
    }
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

std::optional<TDraggedDebts> DecodeDraggedDebts(const QByteArray &bytes)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) return std::nullopt;
    const QJsonObject root = doc.object();
    if (!root.value(QStringLiteral("rows")).isArray()) return std::nullopt;
    TDraggedDebts debts;
    for (const QJsonValue &row : root.value(QStringLiteral("rows")).toArray()) {
        if (!row.isObject()) return std::nullopt;
        debts.Rows.push_back(debtFromJson(row.toObject()));
    }
    if (root.value(QStringLiteral("header")).isObject()) {
        const QJsonObject h = root.value(QStringLiteral("header")).toObject();
        debts.Header = TDraggedDebtHeader { h.value(QStringLiteral("ETTEMAKS")).toDouble(),
            h.value(QStringLiteral("PART_PANGAKONTO")).toString() };
    }
    return debts;
}

std::unique_ptr<QMimeData> DraggedDebtsMimeData(const TDraggedDebts &debts)
{
    auto mime = std::make_unique<QMimeData>();
    mime->setData(QString::fromLatin1(DebtsMimeType), EncodeDraggedDebts(debts));
    return mime;
}

bool HasDraggedDebts(const QMimeData *mime)
{
    return mime && mime->hasFormat(QString::fromLatin1(DebtsMimeType));
}

std::optional<TDraggedDebts> DraggedDebtsFromMime(const QMimeData *mime)
{
    if (!HasDraggedDebts(mime)) return std::nullopt;
    return DecodeDraggedDebts(mime->data(QString::fromLatin1(DebtsMimeType)));
}

} // namespace subledger
