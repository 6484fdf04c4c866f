/*
 * Lets the user pick one version from the history of a pay card or a pay order and returns its
 * head id, or 0 when none was picked. Both public functions pass their own query, number parameter
 * and key to chooseVersion, which opens the query, titles its columns and shows the list. The
 * queries belong to the shared dmTooPalkFirma, so they are closed again after use and the module
 * must exist before a call.
 */
#include "payroll/paycardwin/kaardiajalugu.h"

#include "common/registers/selectionlists.h"
#include "common/shell/language.h"
#include "payroll/paydata/toopalkfirma.h"
#include "platform/db/field.h"
#include "platform/db/params.h"
#include "platform/db/query.h"
#include "platform/rtl/scopeguard.h"
#include "platform/ui/uiservice.h"

namespace paycardwin
{

namespace
{

// The captions of the history's columns, and the keys it hides.
void titleColumns(db::DataSet &history)
{
    // One table serves both histories; a name that a query lacks is simply not met. A column added
    // to either query stays hidden until it gets a caption here.
    static const std::pair<const char *, const char *> captions[] = { { "PALGA_AK_NR", "Kaardi nr" },
        { "PALGAORDERI_NR", "Orderi nr" }, { "ISIK_KOGUNIMI", "Isik" }, { "P_PER_ALGUS", "Perioodi algus" },
        { "P_PER_LOPP", "Perioodi lõpp" }, { "STATE", "Seisund" }, { "VERSIOON", "Versioon" },
        { "ARVESTATUD_VAL", "Arvestatud" }, { "VAL_KOOD_MAX", "Valuuta" }, { "VAL_KOOD", "Valuuta" },
        { "MAKSTA_KUUP", "Eeldatav maksekp." }, { "MAKSE_KUUP", "Makstud" },
        { "MAKSE_SEISUND", "Makse seisund" }, { "DOK_KUUP", "Kuupäev" }, { "TASUD_KOKKU", "Tasud kokku" },
        { "KINNIPEETUD_MAKSUD", "Kinnipeetud maksud" }, { "KINNIPIDAMISED_KOKKU", "Kinnipidamised" },
        { "VALJA_MAKSTA", "Välja maksta" }, { "TOOPAEVI_PERIOODIS", "Tööpäevi perioodis" },
        { "TOOPAEVI_ARVESTATUD", "Tööpäevi arvestatud" }, { "POHITASU_MAAR", "Põhitasu määr" },
        { "MAKSE_YLEK_SULAS", "Makseviis" }, { "VM_DOK_NIMI", "Maksedokument" },
        { "VM_DOK_NR", "Maksedok. nr" }, { "VM_DOK_KUUP", "Maksedok. kuupäev" }, { "LISAKAART", "Lisakaart" },
        { "KORDUB_PERIOODIS", "Kordub" }, { "P_PER_ALGUS_ERI", "Oma algus" },
        { "P_PER_LOPP_ERI", "Oma lõpp" }, { "MADE", "Koostatud" }, { "MADE_BY", "Koostaja" },
        { "KINNITATUD", "Kinnitatud" }, { "KINNITAJA", "Kinnitaja" }, { "DELETED", "Kustutatud" },
        { "DELETED_BY", "Kustutaja" } };
    for (int i = 0; i < history.FieldCount(); ++i) {
        db::Field *field = history.Fields(i);
        const QString name = field->FieldName();
        bool titled = false;
        for (const auto &[key, caption] : captions)
            if (name == QLatin1String(key)) {
                field->DisplayLabel = _(QString::fromUtf8(caption));
                titled = true;
            }
        if (!titled) field->Visible = false;
    }
}

int chooseVersion(db::Query &history, const char *param, int number, const QString &caption, const char *key,
    const char *settings)
{
    // The query is shared and may still be open for another number, so it is closed before the
    // parameter changes.
    history.Close();
    history.ParamByName(QLatin1String(param)).setAsInteger(number);
    history.Open();
    // Hides the head id as well, since it has no caption; the list still returns it as its key.
    titleColumns(history);
    // Declared before the list, so the list is destroyed first and the data set it shows is closed
    // after it, on every way out.
    const auto closer = rtl::onScopeExit([&history] { history.Close(); });
    TfmLihtValikuList list(nullptr, &history, caption, QLatin1String(key), QLatin1String(key), QString(),
        false, QLatin1String(settings));
    if (ui::execModal(&list) != QDialog::Accepted) return 0;
    // An empty or non-numeric code gives 0, the same as a cancelled list.
    return list.ResultCode.trimmed().toInt();
}

} // namespace

int ShowPalgaAkAjalugu(int palgaAkNr)
{
    // The card's caption is the same in every language.
    return chooseVersion(dmTooPalkFirma->quPalgaAkAjalugu, "PALGA_AK_NR", palgaAkNr,
        QStringLiteral("Palgaarvestuskaardi nr.%1 ajalugu").arg(palgaAkNr), "PALGA_AK_HEAD_ID",
        "PALGA_AK_AJALUGU");
}

int ShowPalgaOrderAjalugu(int palgaOrderNr)
{
    return chooseVersion(dmTooPalkFirma->quPalgaOrderiAjalugu, "PALGAORDERI_NR", palgaOrderNr,
        _(QStringLiteral("Palgaorderi nr.%d ajalugu"))
            .replace(QLatin1String("%d"), QString::number(palgaOrderNr)),
        "PALGAORDERI_HEAD_ID", "PALGAORDERI_AJALUGU");
}

} // namespace paycardwin
