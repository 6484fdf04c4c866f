#include "fixedassets/documents/pvkonteering.h"

#include "common/docdesc/descbuilders.h"
#include "common/docdesc/vardata.h"

QByteArray PvAktiKonteering(TPvKonteeringuLiik liik, const QString &nimi, const QString &tehLiik,
    const QString &dokTyyp, const TPvKonteeringuKontod &kontod)
{
    using L = TPvKonteeringuLiik;
    ContDesc desc;
    desc.Name = nimi;
    desc.DokTyypKood = dokTyyp;
    desc.TehLiikKood = tehLiik;
    desc.Header.KandeKuupVar = QStringLiteral("DOK_KUUP");
    desc.Header.DokKuupVar = QStringLiteral("DOK_KUUP");
    desc.Header.DefVal = QStringLiteral("EUR");
    desc.Header.KandeSelgitus = nimi + QStringLiteral(": <#PV_NIMI#>");
    ContVarGroup *head = AddGroup(desc, HeaderGroupName);
    AddVar(*head, QStringLiteral("DOK_KUUP"), vtDate);
    AddVar(*head, QStringLiteral("PV_NIMI"), vtText);
    for (const char *account :
        { "PV_AKTIVAKONTO", "PV_KONTRAAKTIVAKONTO", "AMORDI_KULUKONTO", "YH_KULUKONTO", "YH_TULUKONTO" })
        AddVar(*head, QLatin1String(account), vtText);
    AddVar(*head, QStringLiteral("ALLKONTO_NUMBER"), vtInt);
    if (liik == L::Soetus) {
        // The invoice the asset's contract names gives the entry its
        // document number.
        AddVar(*head, QStringLiteral("OSTU_VIIDE"), vtText);
        desc.Header.DokTegNrVar = QStringLiteral("OSTU_VIIDE");
    }

    ContVarGroup *rows = AddGroup(desc, QStringLiteral("AKTI_READ"));
    for (const char *name :
        { "AKTI_READ_SOETUSMAKSUMUS", "AKTI_READ_AMORT", "AKTI_READ_JAAKVAARTUS", "AKTI_READ_JAAKVAARTUS_A" })
        AddVar(*rows, QLatin1String(name), vtFloat);
    AddVar(*rows, QStringLiteral("AKTI_READ_ALLKONTO_NUMBER"), vtInt);
    if (liik == L::Soetus) {
        // Each component's seller and invoice, by its contract or the
        // asset's. A payable that names no seller is no open item of
        // anyone's: the act is not posted without one.
        ContVariableDesc *seller = AddVar(*rows, QStringLiteral("AKTI_READ_PART_ID"), vtInt);
        seller->VarLabel = QStringLiteral("Hankija (komponendi või põhivara leping)");
        seller->Required = true;
        AddVar(*rows, QStringLiteral("AKTI_READ_OSTU_VIIDE"), vtText);
        AddVar(*rows, QStringLiteral("AKTI_READ_SOETUSE_LEPING_ID"), vtInt);
    }
    const QString asset = QStringLiteral("<#PV_AKTIVAKONTO#>");
    const QString contra = QStringLiteral("<#PV_KONTRAAKTIVAKONTO#>");
    const QString cost = QStringLiteral("AKTI_READ_SOETUSMAKSUMUS");
    const QString depreciated = QStringLiteral("AKTI_READ_AMORT");
    const QString residual = QStringLiteral("AKTI_READ_JAAKVAARTUS");
    // A revaluation row left as it was reads the residual before the act
    // (the "_A" value), so its difference is 0 and it posts nothing.
    const QString gain = QStringLiteral("MAX(AKTI_READ_JAAKVAARTUS-AKTI_READ_JAAKVAARTUS_A;0)");
    const QString loss = QStringLiteral("MAX(AKTI_READ_JAAKVAARTUS_A-AKTI_READ_JAAKVAARTUS;0)");
    const auto row = [&](const QString &name, const QString &account, const QString &amount, bool debit,
                         const QString &text) {
        TRowDesc *r = AddRow(*rows, name, account);
        (debit ? r->Dsumma : r->Ksumma) = amount;
        r->UseCond = amount;
        r->ReaString = text;
        return r;
    };
    switch (liik) {
    case L::Soetus: {
        const QString text = QStringLiteral("Põhivara soetus");
        row(QStringLiteral("Soetus"), asset, cost, true, text);
        // On the seller's sub-account and its invoice's reference the
        // subledger holds the payable as an open item.
        TRowDesc *seller = row(QStringLiteral("Hankija"), kontod.Volad, cost, false, text);
        seller->Allkonto = QStringLiteral("<#AKTI_READ_PART_ID.PART_AK#>");
        // The reference carries the seller's invoice number, by which its
        // payment finds it.
        seller->ViideVar
            = QStringLiteral("$LEIA_LISA_OSTU_VIITE_ARVE(AKTI_READ_OSTU_VIIDE;AKTI_READ_PART_ID)");
        seller->LepingVar = QStringLiteral("<#AKTI_READ_SOETUSE_LEPING_ID#>");
        break;
    }
    case L::Uleminek: {
        // The books held the asset already: its cost and the depreciation
        // so far become the asset accounts' opening, once, against the
        // account of the opening balances.
        const QString text = QStringLiteral("Põhivara üleminek");
        row(QStringLiteral("Soetusmaksumus"), asset, cost, true, text);
        row(QStringLiteral("Soetusmaksumuse algsaldo"), kontod.Algsaldo, cost, false, text);
        row(QStringLiteral("Kulumi algsaldo"), kontod.Algsaldo, depreciated, true, text);
        row(QStringLiteral("Kulum"), contra, depreciated, false, text);
        break;
    }
    case L::Ymberhindlus: {
        // The cost stays; the residual's difference goes through the
        // accumulated depreciation, as a reversal or an impairment.
        const QString text = QStringLiteral("Põhivara ümberhindlus");
        row(QStringLiteral("Kulumi vähenemine"), contra, gain, true, text);
        row(QStringLiteral("Ümberhindluse tulu"), QStringLiteral("<#YH_TULUKONTO#>"), gain, false, text);
        row(QStringLiteral("Ümberhindluse kulu"), QStringLiteral("<#YH_KULUKONTO#>"), loss, true, text);
        row(QStringLiteral("Allahindlus"), contra, loss, false, text);
        break;
    }
    case L::Mahakandmine: {
        // The rows read the component as it stood before the act.
        const QString text = QStringLiteral("Põhivara mahakandmine");
        row(QStringLiteral("Kulum"), contra, QStringLiteral("%1-%2").arg(cost, residual), true, text);
        row(QStringLiteral("Jääkväärtus"), kontod.MahakandmiseKulu, residual, true, text);
        row(QStringLiteral("Soetusmaksumus"), asset, cost, false, text);
        break;
    }
    case L::Amortisatsioon: {
        const QString text = QStringLiteral("Põhivara kulum");
        row(QStringLiteral("Kulu"), QStringLiteral("<#AMORDI_KULUKONTO#>"), depreciated, true, text);
        row(QStringLiteral("Kulum"), contra, depreciated, false, text);
        break;
    }
    }
    // The component's own sub-account on the asset account, else the
    // asset's.
    for (TRowDesc *r : rows->Rows)
        if (r->Konto == asset)
            r->Allkonto = QStringLiteral("$IF(AKTI_READ_ALLKONTO_NUMBER;AKTI_READ_ALLKONTO_NUMBER;$IF("
                                         "ALLKONTO_NUMBER;ALLKONTO_NUMBER;''))");
    return desc.SaveToBytes();
}
