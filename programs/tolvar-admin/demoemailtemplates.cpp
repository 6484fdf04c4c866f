/*
 * Stores an e-mail template under a fixed id, passes that id to the table's sequence and links the
 * transaction kind MYALADU to the template.
 */
#include "programs/tolvar-admin/demoemailtemplates.h"

#include "programs/tolvar-admin/demorows.h"

#include <QString>
#include <QVariant>

namespace admin
{

void fillDemoEmailTemplates(db::Transaction &t)
{
    const int id = 1;
    execDemo(t,
        QStringLiteral("INSERT INTO E_KIRJA_VORMID (E_KIRJA_VORM_ID, E_KIRJA_VORM_NIMI, KASUTA_VAIKIMISI, "
                       "E_KIRJA_VORM_AKTIIVNE, KIRJA_PEALKIRI, KIRJA_PEALKIRI_2, TEKST_KIRJAL) "
                       "VALUES (:P0, :P1, 0, 1, :P2, :P3, :P4)"),
        { id, QString::fromUtf8("Müügiarve kiri"), QStringLiteral("<#FIR_KOGUNIMI#> arve nr <#DOK_TEG_NR#>"),
            QStringLiteral("<#FIR_KOGUNIMI#> invoice no <#DOK_TEG_NR#>"),
            QString::fromUtf8("Tere!\r\n\r\nSaadame arve <#DOK_TEG_NR#> (<#DOK_KUUP#>), manuses "
                              "<#DOK_FAILI_NIMI#>.\r\n\r\nTervitades,\r\n<#KAS_NIMI#> <#KAS_PERE#>\r\n"
                              "<#FIR_KOGUNIMI#>, tel <#FIR_TEL#>") });
    passDemoSequence(t, "GEN_E_KIRJA_VORMID_ID", id);
    // An UPDATE that matches no row succeeds silently, so the kind has to exist by now or it is
    // left without a template. The template row goes in first because this refers to it.
    execDemo(t, QStringLiteral("UPDATE TEH_LIIK SET E_KIRJA_VORM_ID = :P0 WHERE TEH_LIIK_KOOD = 'MYALADU'"),
        { id });
}

} // namespace admin
