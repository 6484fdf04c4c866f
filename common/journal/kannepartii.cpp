// Batches of warehouse rows: the batches of an article with stock in a
// warehouse on a day, chosen automatically or in the list a window installs,
// and the data of one batch by its serial number.

#include "common/finders/otsija.h"
#include "common/journal/kanne.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "platform/db/field.h"
#include "platform/ui/uiservice.h"

#include <QDate>

namespace
{

// One chooser serves all TdmKanne objects. It lives in a function-local static, so it exists from
// its first use, whatever the order in which other statics are initialised.
TdmKanne::TPartiiValija &InstalledPartiiValija()
{
    static TdmKanne::TPartiiValija valija;
    return valija;
}

// An id of the current warehouse document or row as the document module
// answers it; -1 (no row has it) where the module has none yet.
qint64 PartiiDocId(TdmKanne &k, const QString &name)
{
    QString text;
    try {
        text
            = k.EvalExpression(QStringLiteral("<#") + name + QStringLiteral("#>"), vtText).AsText().trimmed();
    } catch (const EAppError &) {
        // Only EAppError is taken to mean that there is no id; other exceptions pass through to
        // the caller.
        return -1;
    }
    bool ok = false;
    const qint64 id = text.toLongLong(&ok);
    // Empty or non-numeric text fails the conversion and also ends as -1.
    return ok ? id : -1;
}

rtl::TDateTime PartiiFieldDate(const db::Field *f)
{
    return f && !f->IsNull() ? rtl::toDateTime(f->AsDateTime()) : 0;
}

QString PartiiFieldText(const db::Field *f)
{
    return f ? f->AsString().trimmed() : QString();
}

} // namespace

// Replaces the chooser installed before. Installing an empty function removes it, after which
// HasPartiiValija answers false.
void TdmKanne::InstallPartiiValija(TPartiiValija valija)
{
    InstalledPartiiValija() = std::move(valija);
}

bool TdmKanne::HasPartiiValija()
{
    return bool(InstalledPartiiValija());
}

// Fills PartiiOtsija with the batches and puts PartiiOtsijaRida on the first, or on -1 if there
// are none. A negative minKogus lists batches whatever their balance, 0 asks for a balance above
// zero, and 10 asks for at least 10.
bool TdmKanne::OpenPartiiOtsija(const QString &artId, int laduId, int minKogus, rtl::TDateTime kuup)
{
    // Emptied before any query work, so an exception on the way cannot leave the batches of an
    // earlier article behind.
    PartiiOtsija.clear();
    PartiiOtsijaRida = -1;
    db::Query q(&Main.dbFirma, &trKanne);
    if (!trKanne.InTransaction()) trKanne.StartTransaction();

    // Rows of the current document count whatever their state, while the row being edited is left
    // out so that its own quantity does not alter the balance offered to it. An id of -1 makes
    // both conditions without effect.
    const qint64 headId = PartiiDocId(*this, QStringLiteral("L_DOK_HEAD_ID"));
    const qint64 readId = PartiiDocId(*this, QStringLiteral("L_DOK_READ_ID"));
    // The balance of a batch in the warehouse up to the day: receipts less
    // issues. Every value is a parameter; each use has its own name.
    auto jaak = [](int n) {
        const QString d = QStringLiteral(":D") + QString::number(n);
        const QString w = QStringLiteral(":W") + QString::number(n);
        return QStringLiteral(
            "sum(PER_P_K_SV(SIHT_LADU, LAHTE_LADU, KOGUS, DOK_KUUP, '1.1.1900', %1, 1, 3, %2) "
            "- PER_P_K_SV(SIHT_LADU, LAHTE_LADU, KOGUS, DOK_KUUP, '1.1.1900', %1, 2, 3, %2))")
            .arg(d, w);
    };
    QString sql
        = QStringLiteral("select ART_ID, SN_NUM, KOLBLIK_KUNI, PARTII_TOOTM_AEG, MAX(PARTII_LISAINFO) AS "
                         "PARTII_LISAINFO, MAX(PARTII_EAN) AS PARTII_EAN, MIN(DOK_KUUP) as ESIMENE_OST, ")
        + jaak(1)
        + QStringLiteral(
            " AS JAAK from L_DOK_READ where ART_ID = :ART_ID and (state = 0 or state = 5 or "
            "L_DOK_HEAD_ID = :H1) and (muudab_ladu = 1 OR L_DOK_HEAD_ID = :H2) and (SIHT_LADU = :W3 "
            "OR LAHTE_LADU = :W4 OR L_DOK_HEAD_ID = :H3) and L_DOK_READ_ID <> :R group by 1,2,3,4 ");
    // The balance is written out a second time for the filter, with D2 and W2 as its parameters;
    // these exist only in this case, which is why the binding loop below runs once or twice.
    if (minKogus >= 0)
        sql += QStringLiteral(" having ") + jaak(2)
            + (minKogus == 0 ? QStringLiteral(" > 0") : QStringLiteral(" >= :Q"));
    // Columns 3 and 7 are KOLBLIK_KUNI and ESIMENE_OST. The order matters beyond display, because
    // FindPartii takes the first row when it chooses automatically.
    sql += QStringLiteral(" order by 3, 7 ");
    q.setSQL(sql);
    const QDate day = rtl::toQDate(kuup);
    for (int n = 1; n <= (minKogus >= 0 ? 2 : 1); ++n) {
        q.ParamByName(QStringLiteral("D") + QString::number(n)).setValue(day);
        q.ParamByName(QStringLiteral("W") + QString::number(n)).setValue(laduId);
    }
    q.ParamByName(QStringLiteral("ART_ID")).setValue(artId.trimmed());
    for (const char *h : { "H1", "H2", "H3" })
        q.ParamByName(QLatin1String(h)).setValue(headId);
    q.ParamByName(QStringLiteral("W3")).setValue(laduId);
    q.ParamByName(QStringLiteral("W4")).setValue(laduId);
    q.ParamByName(QStringLiteral("R")).setValue(readId);
    // The parameter Q is part of the text only for a positive minKogus; with 0 the filter compares
    // with a literal.
    if (minKogus > 0) q.ParamByName(QStringLiteral("Q")).setValue(double(minKogus));
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) {
        TPartiiRida r;
        r.ArtId = PartiiFieldText(q.FindField(QStringLiteral("ART_ID")));
        r.SnNum = PartiiFieldText(q.FindField(QStringLiteral("SN_NUM")));
        r.KolblikKuni = PartiiFieldDate(q.FindField(QStringLiteral("KOLBLIK_KUNI")));
        r.PartiiTootmAeg = PartiiFieldDate(q.FindField(QStringLiteral("PARTII_TOOTM_AEG")));
        r.PartiiLisainfo = PartiiFieldText(q.FindField(QStringLiteral("PARTII_LISAINFO")));
        r.PartiiEan = PartiiFieldText(q.FindField(QStringLiteral("PARTII_EAN")));
        r.EsimeneOst = PartiiFieldDate(q.FindField(QStringLiteral("ESIMENE_OST")));
        r.Jaak = q.FieldByName(QStringLiteral("JAAK"))->AsFloat();
        PartiiOtsija.push_back(std::move(r));
    }
    q.Close();
    if (!PartiiOtsija.empty()) PartiiOtsijaRida = 0;
    return !PartiiOtsija.empty();
}

// Returns 1 when a row was chosen, with PartiiOtsijaRida set to it, and 2 when the choice was
// given up. With kinnita the user must confirm giving up, and any answer but yes opens the chooser
// again.
int TdmKanne::ChoosePartii(bool kinnita)
{
    TPartiiValija &valija = InstalledPartiiValija();
    if (!valija) finders::RaiseChooserNotAvailable(QStringLiteral("Partii valik"));
    for (;;) {
        TPartiiValik valik;
        valik.Caption = _(QStringLiteral("Vali partii"));
        valik.SettingsName = QStringLiteral("LDOK_PARTIIVALIK");
        valik.Read = &PartiiOtsija;
        // Valitud works both ways: it carries the preselected row in and the chosen row out.
        valik.Valitud = PartiiOtsijaRida;
        valija(valik);
        // An index outside the list counts as cancelled, so FindPartii can index PartiiOtsija with
        // the stored row after a result of 1.
        if (valik.Valitud >= 0 && valik.Valitud < int(PartiiOtsija.size())) {
            PartiiOtsijaRida = valik.Valitud;
            return 1;
        }
        if (!kinnita) return 2;
        if (ui::messageBox(ui::mtConfirmation, _(QStringLiteral("Kinnita")),
                _(QStringLiteral("Kas soovid loobuda partii valikust")), ui::mbYesNo)
            == ui::mrYes)
            return 2;
    }
}

// The blanks in the result carry meaning. Two blanks say that no batch was assigned: none is
// required, none has stock, or an automatic choice was given up. One blank is a chosen batch that
// has no serial number, and an empty string is a manual choice given up.
QString TdmKanne::FindPartii(const QString &artId, int laduId, const QString &snNum, bool automaatne,
    int minKogus, rtl::TDateTime kuup)
{
    const auto art = GetArtData(artId);
    if (!art) throw EAppError(_(QStringLiteral("Tundmatu artikkel")));
    const QString puudub = QStringLiteral("  ");
    if (automaatne && !art->PartiiKohustuslik) return puudub;

    bool esimeneEbaonnestus = false;
    if (!OpenPartiiOtsija(artId, laduId, minKogus, kuup)) {
        esimeneEbaonnestus = true;
        // The second attempt accepts any positive balance. If 10 are wanted and two batches hold 4
        // and 6, the first query finds nothing and this one lists both; the user then chooses,
        // even in automatic mode.
        if (!OpenPartiiOtsija(artId, laduId, 0, kuup)) {
            ui::messageBox(ui::mtError, _(QStringLiteral("Viga")),
                _(QStringLiteral("Ei suuda leida selles laos ühtegi jäägiga partiid")), ui::mbOK);
            return puudub;
        }
    }
    QString result;
    bool valitud = true;
    if (art->ValiAlatiPartii || esimeneEbaonnestus || !automaatne) {
        // Puts the chooser on the batch the row already has. The loop runs to the end, so if
        // several rows share the serial number the last one is preselected.
        if (!snNum.isEmpty())
            for (size_t i = 0; i < PartiiOtsija.size(); ++i)
                if (PartiiOtsija[i].SnNum == snNum.trimmed()) PartiiOtsijaRida = int(i);
        valitud = ChoosePartii(automaatne) == 1;
        if (!valitud && automaatne) result = puudub;
    } else {
        PartiiOtsijaRida = 0;
    }
    if (valitud) {
        const TPartiiRida &r = PartiiOtsija[size_t(PartiiOtsijaRida)];
        result = r.SnNum.isEmpty() ? QStringLiteral(" ") : r.SnNum;
        if (!result.trimmed().isEmpty()) {
            // An existing record is updated in place, so code already holding its pointer sees the
            // new values too.
            auto &slot = FPartiiCache[art->Code.trimmed()][r.SnNum];
            if (!slot) slot = std::make_shared<ArtPartiiData>();
            slot->SnNum = r.SnNum;
            slot->PartiiLisainfo = r.PartiiLisainfo;
            slot->PartiiEan = r.PartiiEan;
            slot->KolblikKuni = r.KolblikKuni;
            slot->PartiiTootmAeg = r.PartiiTootmAeg;
        }
    }
    // Only done now because r above refers into this list; the result is a copy and outlives it.
    PartiiOtsija.clear();
    PartiiOtsijaRida = -1;
    return result;
}

// Searches the cache only and never the database. The article id is trimmed here but the serial
// number is not, so the caller must pass it trimmed, as GetPartiiData does.
std::shared_ptr<TdmKanne::ArtPartiiData> TdmKanne::FindArtPartiiData(
    const QString &artId, const QString &snNum) const
{
    const auto art = FPartiiCache.find(artId.trimmed());
    if (art == FPartiiCache.end()) return nullptr;
    const auto it = art->second.find(snNum);
    return it == art->second.end() ? nullptr : it->second;
}

// Answers from the cache that FindPartii also fills, else from the first matching warehouse row.
// Null means an empty serial number, an unknown article or no such row.
std::shared_ptr<TdmKanne::ArtPartiiData> TdmKanne::GetPartiiData(const QString &artId, const QString &snNum)
{
    const QString sn = snNum.trimmed();
    if (sn.isEmpty()) return nullptr;
    const auto art = GetArtData(artId);
    if (!art) return nullptr;
    if (auto cached = FindArtPartiiData(artId, sn)) return cached;

    db::Query q(&Main.dbFirma, &trKanne);
    if (!trKanne.InTransaction()) trKanne.StartTransaction();
    q.setSQL(
        QStringLiteral("select KOLBLIK_KUNI, PARTII_TOOTM_AEG, PARTII_LISAINFO, PARTII_EAN from l_dok_read "
                       "where ART_ID = :ART_ID and SN_NUM = :SN_NUM and (state = 0 or state = 5) and "
                       "muudab_ladu = 1"));
    q.ParamByName(QStringLiteral("ART_ID")).setValue(artId.trimmed());
    q.ParamByName(QStringLiteral("SN_NUM")).setValue(sn);
    q.Open();
    std::shared_ptr<ArtPartiiData> record;
    if (!q.IsEmpty()) {
        record = std::make_shared<ArtPartiiData>();
        record->SnNum = sn;
        record->KolblikKuni = PartiiFieldDate(q.FindField(QStringLiteral("KOLBLIK_KUNI")));
        record->PartiiTootmAeg = PartiiFieldDate(q.FindField(QStringLiteral("PARTII_TOOTM_AEG")));
        record->PartiiLisainfo = PartiiFieldText(q.FindField(QStringLiteral("PARTII_LISAINFO")));
        record->PartiiEan = PartiiFieldText(q.FindField(QStringLiteral("PARTII_EAN")));
        // Only a found batch is remembered; a miss is queried again next time, so a batch entered
        // later can still be found.
        FPartiiCache[artId.trimmed()][sn] = record;
    }
    q.Close();
    return record;
}
