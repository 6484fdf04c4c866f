// The asset acts from Amblet's "Põhivarad": an acquisition of two
// components entered, saved and posted; the act found in the act list,
// changed, a change cancelled, deleted and restored; a copy of it saved as
// a new asset; the acts found by day, asset and kind and posted all at once.

#include "common/shell/mdibaas.h"
#include "programs/amblet/mainwin/fmainpv.h"
#include "tests/support/road/road.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <gtest/gtest.h>

namespace ambletroad
{

namespace
{

QWidget *front(road::Amblet &amblet)
{
    QMdiSubWindow *sub = amblet.main().MdiArea->activeSubWindow();
    return sub ? sub->widget() : nullptr;
}

// The field a label names, typed into as the user does: a click, the old
// text selected away, the new text, and the field left with Tab.
void fill(QWidget &window, const QString &label, const QString &text)
{
    road::clickInto(window, label);
    if (auto *edit = qobject_cast<QLineEdit *>(road::focused())) edit->selectAll();
    road::type(text);
    road::press(Qt::Key_Tab);
}

// What the act's rows stored: component name and cost.
QList<QVariantList> rowsOf(road::Amblet &amblet, int aktiId)
{
    return amblet.companyRows(
        QStringLiteral("SELECT K.PVK_NIMI, R.SOETUSMAKSUMUS FROM PV_AKT_READ R JOIN POHIVARA_KOMPONENT K ON "
                       "K.PV_KOMP_ID = R.PV_KOMP_ID WHERE R.PV_AKT_HEAD_ID = %1 ORDER BY R.PV_AKT_READ_ID")
            .arg(aktiId));
}

// The list's conditions as a user clears them: they stay with the list's
// dataset for the whole run, whoever left them.
void clearFilter(QWidget &list)
{
    for (const char *edit : { "edDOK_KUUP", "edID", "edPV_ID" })
        list.findChild<QLineEdit *>(QLatin1String(edit))->clear();
    list.findChild<QComboBox *>(QStringLiteral("dblPV_AKTI_LIIK"))->setCurrentIndex(0);
    auto *valid = list.findChild<QCheckBox *>(QStringLiteral("cbAinultKehtivad"));
    if (!valid->isChecked()) valid->click();
    auto *unposted = list.findChild<QCheckBox *>(QStringLiteral("cbVajaKonteerida"));
    if (unposted->isChecked()) unposted->click();
}

// Rows as "a b c" lines, amounts with two decimals.
QStringList lines(const QList<QVariantList> &rows)
{
    QStringList out;
    for (const QVariantList &row : rows) {
        QStringList cells;
        for (const QVariant &v : row)
            cells << (v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'f', 2) : v.toString());
        out << cells.join(QLatin1Char(' '));
    }
    return out;
}

} // namespace

TEST(AmbletRoad, AnAcquisitionOfTwoComponentsIsPostedChangedDeletedRestoredCopiedAndPostedFromTheList)
{
    road::Amblet amblet;
    amblet.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    // The components named here have no sub-account of their own: the
    // bookkeeper leaves them so when asked.
    amblet.boxes().whenever(QStringLiteral("Hoiatus"), QStringLiteral("Jah"));

    // Bought on the seller's purchase contract, which names its invoice,
    // as another user entered it.
    road::companySql(QStringLiteral(
        "INSERT INTO LEPING (LEPING_ID, NIMI, PART_ID, OSTU_VIIDE) SELECT NEXT VALUE FOR LEPING_ID_GEN, "
        "'Kohvimasina ost', PART_ID, 'KT-26-0777' FROM PARTNER WHERE NIMI = 'Kontoritarbed'"));
    const QList<QVariantList> seller = amblet.companyRows(QStringLiteral(
        "SELECT L.LEPING_ID, V.ALLKONTO_NR FROM LEPING L JOIN PART_AK_VAST V ON V.PART_ID = L.PART_ID JOIN "
        "KONTOPLAAN K ON K.AKG_ID = V.AKG_ID AND K.KONTO_NR = '2010' WHERE L.NIMI = 'Kohvimasina ost'"));
    ASSERT_EQ(seller.size(), 1);
    const QString payable = QStringLiteral("2010/") + seller[0][1].toString();

    // The acquisition's transaction kind is chosen from the kinds of
    // acquisitions.
    amblet.boxes().answer(QStringLiteral("OK"));
    amblet.menu({ QString::fromUtf8("Põhivarad"), QString::fromUtf8("Uue põhivara arvelevõtt") });
    QWidget *act = front(amblet);
    ASSERT_TRUE(act) << amblet.boxes().seenTexts().join('\n').toStdString();
    EXPECT_TRUE(act->windowTitle().startsWith(QString::fromUtf8("Põhivara arvelevõtu akt")))
        << act->windowTitle().toStdString();
    EXPECT_TRUE(act->windowTitle().endsWith(QStringLiteral(" - UUS"))) << act->windowTitle().toStdString();

    fill(*act, QString::fromUtf8("Põhivara nimi"), QStringLiteral("Kohvimasin"));
    // A typed group is shown chosen in the group list.
    amblet.boxes().answer(QStringLiteral("OK"));
    fill(*act, QString::fromUtf8("Põhivara grupp"), QStringLiteral("MASINAD"));
    fill(*act, QStringLiteral("Akti selgitus"), QStringLiteral("Kohvimasin soetus"));
    // A typed contract is shown chosen in the contract list.
    amblet.boxes().answer(QStringLiteral("OK"));
    fill(*act, QStringLiteral("Leping"), seller[0][0].toString());
    road::click(*act, QStringLiteral("Lisa rida"));
    fill(*act, QStringLiteral("Soetusmaksumus"), QStringLiteral("1200"));
    road::click(*act, QStringLiteral("Lisa rida"));
    fill(*act, QString::fromUtf8("Põhivarakomponendi nimi"), QStringLiteral("Veefilter"));
    fill(*act, QStringLiteral("Soetusmaksumus"), QStringLiteral("300,50"));
    road::click(*act, QStringLiteral("Salvesta"));
    road::settle(100);

    const QList<QVariantList> made = amblet.companyRows(QStringLiteral(
        "SELECT H.PV_AKT_HEAD_ID, H.PV_ID, H.KANDE_HEAD_ID, H.SELGITUS FROM PV_AKT_HEAD H JOIN POHIVARA P ON "
        "P.PV_ID = H.PV_ID WHERE P.PV_NIMI = 'Kohvimasin'"));
    ASSERT_EQ(made.size(), 1) << amblet.boxes().seenTexts().join('\n').toStdString();
    const int aktiId = made[0][0].toInt();
    ASSERT_GT(made[0][2].toInt(), 0) << amblet.boxes().seenTexts().join('\n').toStdString();
    const int pvId = made[0][1].toInt();
    EXPECT_EQ(rowsOf(amblet, aktiId),
        (QList<QVariantList> {
            { QStringLiteral("Kohvimasin"), 1200.0 }, { QStringLiteral("Veefilter"), 300.5 } }));
    // The asset's values are what the act made them.
    EXPECT_EQ(amblet.companyRows(QStringLiteral(
                  "SELECT SOETUSMAKSUMUS_K, JAAKVAARTUS_K FROM PV_SUMMAD(%1, NULL, NULL, 1, 'EUR')")
                                     .arg(pvId)),
        (QList<QVariantList> { { 1500.5, 1500.5 } }));
    // Posted at once: each component's cost on the machines' account, owed
    // to the seller on its sub-account.
    EXPECT_EQ(lines(amblet.companyRows(QStringLiteral(
                  "SELECT TRIM(KONTO_NR) || COALESCE('/' || ALLKONTO_NR, ''), COALESCE(D_SUM, 0), "
                  "COALESCE(K_SUM, 0) FROM KANDE_READ WHERE HEAD_ID = %1 ORDER BY REA_ID")
                                           .arg(made[0][2].toInt()))),
        (QStringList { QStringLiteral("1920 1200.00 0.00"), payable + QStringLiteral(" 0.00 1200.00"),
            QStringLiteral("1920 300.50 0.00"), payable + QStringLiteral(" 0.00 300.50") }));
    // The saved acquisition hands over to the asset: its window is gone.
    road::settle(50);
    EXPECT_EQ(amblet.main().LeiaPvAkt(aktiId), nullptr);
    const QString aktiIdText = QString::number(aktiId);
    const auto selgitus = [&] {
        return amblet
            .companyRows(QStringLiteral("SELECT SELGITUS, KANDE_HEAD_ID, DELETED FROM PV_AKT_HEAD WHERE "
                                        "PV_AKT_HEAD_ID = %1")
                             .arg(aktiId))
            .value(0);
    };

    // The act list finds it by a part of its asset's name.
    amblet.menu({ QString::fromUtf8("Põhivarad"), QStringLiteral("Otsi / ava akt") });
    QWidget *list = front(amblet);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->windowTitle(), QString::fromUtf8("Põhivara aktid"));
    clearFilter(*list);
    QAbstractItemView *grid = road::firstView(*list);
    ASSERT_TRUE(grid);
    EXPECT_EQ(road::headers(*grid).mid(0, 5),
        (QStringList { QStringLiteral("AktID"), QString::fromUtf8("Kuupäev"), QStringLiteral("AktiLiik"),
            QStringLiteral("PvID"), QString::fromUtf8("PõhivaraNimi") }));
    fill(*list, QString::fromUtf8("Põhivara"), QStringLiteral("ohvimasi"));
    road::clickInto(*list, QString::fromUtf8("Põhivara"));
    road::press(Qt::Key_Return);
    EXPECT_EQ(road::column(*grid, QStringLiteral("AktID")), QStringList { aktiIdText });
    EXPECT_EQ(road::column(*grid, QStringLiteral("AktiLiik")), QStringList { QStringLiteral("Arvele") });

    // Opened from the list, changed and saved: the act is posted again.
    road::click(*list, QStringLiteral("Ava"));
    act = front(amblet);
    ASSERT_TRUE(act && act != list);
    EXPECT_EQ(amblet.main().LeiaPvAkt(aktiId), act);
    road::click(*act, QStringLiteral("Muuda"));
    fill(*act, QStringLiteral("Akti selgitus"), QStringLiteral("Kohvimasin ja filter"));
    road::click(*act, QStringLiteral("Salvesta"));
    QVariantList saved = selgitus();
    EXPECT_EQ(saved.value(0).toString(), QStringLiteral("Kohvimasin ja filter"));
    EXPECT_GT(saved.value(1).toInt(), made[0][2].toInt());

    // A change cancelled leaves the act as it was.
    road::click(*act, QStringLiteral("Muuda"));
    fill(*act, QStringLiteral("Akti selgitus"), QStringLiteral("Ei jää"));
    road::click(*act, QString::fromUtf8("Jäta"));
    EXPECT_EQ(selgitus().value(0).toString(), QStringLiteral("Kohvimasin ja filter"));
    EXPECT_EQ(qobject_cast<QLineEdit *>(road::field(*act, QStringLiteral("Akti selgitus")))->text(),
        QStringLiteral("Kohvimasin ja filter"));

    // Deleted, the act and its entry are gone and its window closes.
    amblet.boxes().answer(QStringLiteral("Jah"));
    road::click(*act, QStringLiteral("Kustuta"));
    road::settle(100);
    EXPECT_FALSE(selgitus().value(2).isNull());
    EXPECT_EQ(amblet.main().LeiaPvAkt(aktiId), nullptr);
    EXPECT_TRUE(
        amblet
            .companyRows(QStringLiteral("SELECT HEAD_ID FROM KANDE_HEAD WHERE HEAD_ID = %1 AND STATE = 0")
                             .arg(saved.value(1).toInt()))
            .isEmpty());

    // Only the valid acts are listed until asked for all; restored, the act
    // is valid again and waits to be posted.
    EXPECT_TRUE(road::column(*grid, QStringLiteral("AktID")).isEmpty());
    list->findChild<QCheckBox *>(QStringLiteral("cbAinultKehtivad"))->click();
    EXPECT_FALSE(list->findChild<QCheckBox *>(QStringLiteral("cbVajaKonteerida"))->isEnabled());
    road::click(*list, QStringLiteral("Otsi"));
    ASSERT_EQ(road::column(*grid, QStringLiteral("AktID")), QStringList { aktiIdText });
    EXPECT_FALSE(list->findChild<QPushButton *>(QStringLiteral("btKonteeriKoik"))->isEnabled());
    road::click(*list, QStringLiteral("Ava"));
    act = front(amblet);
    ASSERT_TRUE(act && act != list);
    amblet.boxes().answer(QStringLiteral("Jah"));
    road::click(*act, QStringLiteral("Taasta"));
    EXPECT_TRUE(selgitus().value(2).isNull());
    EXPECT_EQ(act->findChild<QPushButton *>(QStringLiteral("btKustuta"))->text(), QStringLiteral("&Kustuta"));

    // A copy of the acquisition is a new asset with the same components.
    road::windowMenu(*act, { QStringLiteral("Dokument"), QStringLiteral("Uus koopia") });
    QWidget *copy = front(amblet);
    ASSERT_TRUE(copy && copy != act);
    EXPECT_TRUE(copy->windowTitle().endsWith(QStringLiteral(" - UUS"))) << copy->windowTitle().toStdString();
    road::click(*copy, QStringLiteral("Salvesta"));
    road::settle(100);
    const QList<QVariantList> copies = amblet.companyRows(QStringLiteral(
        "SELECT H.PV_AKT_HEAD_ID FROM PV_AKT_HEAD H JOIN POHIVARA P ON P.PV_ID = H.PV_ID WHERE "
        "P.PV_NIMI = 'Kohvimasin' AND H.PV_ID <> %1")
                                                              .arg(pvId));
    ASSERT_EQ(copies.size(), 1) << amblet.boxes().seenTexts().join('\n').toStdString();
    EXPECT_EQ(rowsOf(amblet, copies[0][0].toInt()), rowsOf(amblet, aktiId));

    // By day, asset and kind, the acts that need posting: the restored one,
    // whose entry went with its deletion. Posting all leaves none.
    list->findChild<QCheckBox *>(QStringLiteral("cbAinultKehtivad"))->click();
    list->findChild<QCheckBox *>(QStringLiteral("cbVajaKonteerida"))->click();
    fill(*list, QString::fromUtf8("Kuupäev"), QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    auto *kind = qobject_cast<QComboBox *>(road::field(*list, QStringLiteral("Liik")));
    ASSERT_TRUE(kind);
    kind->setCurrentIndex(kind->findText(QStringLiteral("Arvele")));
    road::click(*list, QStringLiteral("Otsi"));
    EXPECT_EQ(road::column(*grid, QStringLiteral("AktID")), QStringList { aktiIdText });
    road::click(*list, QString::fromUtf8("Konteeri kõik"));
    EXPECT_TRUE(road::column(*grid, QStringLiteral("AktID")).isEmpty());
    const int kanne = selgitus().value(1).toInt();
    EXPECT_EQ(amblet.companyRows(QStringLiteral(
                  "SELECT COUNT(*) FROM KANDE_READ R JOIN KANDE_HEAD H ON H.HEAD_ID = R.HEAD_ID "
                  "WHERE H.HEAD_ID = %1 AND H.STATE = 0")
                                     .arg(kanne)),
        (QList<QVariantList> { { 4 } }));
    EXPECT_EQ(amblet.boxes().pending(), 0) << amblet.boxes().seenTexts().join('\n').toStdString();
}

// Acts another bookkeeper entered on the laptops: a revaluation of the
// first laptop's market value and a write-off. The list finds them by the
// asset's id and by kind; the revaluation shows what it changes and takes
// no component twice; posted from the list, it posts through its own module,
// and a write-off deleted since the list ran is refused.
TEST(AmbletRoad, ActsOfOtherKindsAreFoundByAssetAndKindAndPostedOneAtATime)
{
    road::Amblet amblet;
    amblet.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    const QList<QVariantList> laptop = amblet.companyRows(QStringLiteral(
        "SELECT P.PV_ID, K.PV_KOMP_ID FROM POHIVARA P JOIN POHIVARA_KOMPONENT K ON K.PV_ID = P.PV_ID WHERE "
        "P.PV_NIMI = 'Sülearvutid' AND K.PVK_NIMI = 'Sülearvuti 1'"));
    ASSERT_EQ(laptop.size(), 1);
    const QString pvId = laptop[0][0].toString();
    road::companySql(QStringLiteral(
        "INSERT INTO PV_AKT_HEAD (PV_AKT_HEAD_ID, DOK_KUUP, PV_AKTI_LIIK, PV_ID, TEH_LIIK_KOOD, SELGITUS, "
        "PVAL_KOOD) VALUES (NEXT VALUE FOR GEN_PV_AKT_HEAD_ID, '2026-06-30', 2, %1, 'PVYH', 'Turuhind', "
        "'EUR')")
                         .arg(pvId));
    road::companySql(QStringLiteral("INSERT INTO PV_AKT_READ (PV_AKT_READ_ID, PV_AKT_HEAD_ID, PV_KOMP_ID, "
                                    "TURUVAARTUS, JAAKVAARTUS) SELECT NEXT VALUE FOR "
                                    "GEN_PV_AKT_READ_ID, MAX(PV_AKT_HEAD_ID), %1, 900, 900 FROM PV_AKT_HEAD")
                         .arg(laptop[0][1].toString()));
    road::companySql(QStringLiteral(
        "INSERT INTO PV_AKT_HEAD (PV_AKT_HEAD_ID, DOK_KUUP, PV_AKTI_LIIK, PV_ID, TEH_LIIK_KOOD, SELGITUS, "
        "PVAL_KOOD) VALUES (NEXT VALUE FOR GEN_PV_AKT_HEAD_ID, '2026-07-31', 3, %1, 'PVMAHA', 'Katki', "
        "'EUR')")
                         .arg(pvId));
    road::companySql(QStringLiteral(
        "INSERT INTO PV_AKT_HEAD (PV_AKT_HEAD_ID, DOK_KUUP, PV_AKTI_LIIK, PV_ID, TEH_LIIK_KOOD, SELGITUS, "
        "PVAL_KOOD) VALUES (NEXT VALUE FOR GEN_PV_AKT_HEAD_ID, '2026-05-31', 4, %1, 'PVAMORT', 'Kulum', "
        "'EUR')")
                         .arg(pvId));
    road::companySql(
        QStringLiteral("INSERT INTO PV_AKT_READ (PV_AKT_READ_ID, PV_AKT_HEAD_ID, PV_KOMP_ID, AMORT) "
                       "SELECT NEXT VALUE FOR GEN_PV_AKT_READ_ID, MAX(PV_AKT_HEAD_ID), %1, 40 FROM "
                       "PV_AKT_HEAD")
            .arg(laptop[0][1].toString()));
    const QList<QVariantList> acts
        = amblet.companyRows(QStringLiteral("SELECT PV_AKT_HEAD_ID FROM PV_AKT_HEAD WHERE PV_ID = %1 AND "
                                            "PV_AKTI_LIIK IN (2, 3) ORDER BY PV_AKT_HEAD_ID")
                                 .arg(pvId));
    ASSERT_EQ(acts.size(), 2);
    const QString revaluation = acts[0][0].toString();
    const QString writeOff = acts[1][0].toString();

    amblet.menu({ QString::fromUtf8("Põhivarad"), QStringLiteral("Otsi / ava akt") });
    QWidget *list = front(amblet);
    ASSERT_TRUE(list);
    clearFilter(*list);
    QAbstractItemView *grid = road::firstView(*list);
    ASSERT_TRUE(grid);
    fill(*list, QString::fromUtf8("Põhivara"), pvId);
    road::click(*list, QStringLiteral("Otsi"));
    EXPECT_EQ(road::column(*grid, QStringLiteral("AktiLiik")),
        (QStringList { QStringLiteral("Arvele"), QStringLiteral("Amort"), QString::fromUtf8("Ümberhindlus"),
            QStringLiteral("Arvelt maha") }));
    auto *kind = qobject_cast<QComboBox *>(road::field(*list, QStringLiteral("Liik")));
    ASSERT_TRUE(kind);
    kind->setCurrentIndex(kind->findText(QString::fromUtf8("Ümberhindlus")));
    road::click(*list, QStringLiteral("Otsi"));
    ASSERT_EQ(road::column(*grid, QStringLiteral("AktID")), QStringList { revaluation });

    // The revaluation shows its new market value marked, and refuses the
    // component it has already.
    road::click(*list, QStringLiteral("Ava"));
    QWidget *act = front(amblet);
    ASSERT_TRUE(act && act != list);
    EXPECT_TRUE(act->windowTitle().startsWith(QString::fromUtf8("Põhivara ümberhindamise akt 30.06.2026")))
        << act->windowTitle().toStdString();
    road::showTab(*act, QStringLiteral("Komponendi andmed"));
    EXPECT_EQ(road::shownAmount(
                  qobject_cast<QLineEdit *>(road::field(*act, QString::fromUtf8("Turuväärtus")))->text()),
        900.0);
    auto *marker = act->findChild<QLabel *>(QStringLiteral("dbtTURUVAARTUS_M"));
    ASSERT_TRUE(marker);
    EXPECT_EQ(marker->text(), QStringLiteral("!"));
    road::click(*act, QStringLiteral("Muuda"));
    amblet.boxes().answer(QStringLiteral("OK"), [](QWidget &choice) {
        if (QAbstractItemView *view = road::firstView(choice))
            road::standOn(
                *view, QString::fromUtf8("Põhivarakomponendi nimi"), QString::fromUtf8("Sülearvuti 1"));
    });
    amblet.boxes().answer(QStringLiteral("OK"));
    road::click(*act, QStringLiteral("Lisa rida"));
    EXPECT_TRUE(amblet.boxes().seenTexts().join('\n').contains(QStringLiteral("Komponent on juba aktil!")))
        << amblet.boxes().seenTexts().join('\n').toStdString();
    road::click(*act, QString::fromUtf8("Jäta"));
    amblet.main().MdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(list->parentWidget()));

    // Posted from the list through the revaluation's module: the residual,
    // 1,450.00 less May's 40.00, written down to 900.00, its difference
    // impairing the laptop through its accumulated depreciation.
    road::click(*list, QStringLiteral("Konteeri"));
    EXPECT_EQ(
        lines(amblet.companyRows(QStringLiteral(
            "SELECT TRIM(R.KONTO_NR), COALESCE(R.D_SUM, 0), COALESCE(R.K_SUM, 0) FROM KANDE_READ R JOIN "
            "PV_AKT_HEAD A ON A.KANDE_HEAD_ID = R.HEAD_ID WHERE A.PV_AKT_HEAD_ID = %1 ORDER BY R.REA_ID")
                                     .arg(revaluation))),
        (QStringList { QStringLiteral("6850 510.00 0.00"), QStringLiteral("1931 0.00 510.00") }));

    // The depreciation and the write-off open in their kinds' windows.
    const std::pair<const char *, const char *> windows[] = { { "Amort", "Põhivara amortisatsiooni akt" },
        { "Arvelt maha", "Põhivara arvelt mahavõtmise akt" } };
    for (const auto &[kindName, caption] : windows) {
        kind->setCurrentIndex(kind->findText(QString::fromUtf8(kindName)));
        road::click(*list, QStringLiteral("Otsi"));
        road::click(*list, QStringLiteral("Ava"));
        act = front(amblet);
        ASSERT_TRUE(act && act != list);
        EXPECT_TRUE(act->windowTitle().startsWith(QString::fromUtf8(caption)))
            << act->windowTitle().toStdString();
        act->parentWidget()->close();
        road::settle(50);
        amblet.main().MdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(list->parentWidget()));
    }

    // Deleted by someone else since the list ran: refused, nothing posted.
    ASSERT_EQ(road::column(*grid, QStringLiteral("AktID")), QStringList { writeOff });
    road::companySql(
        QStringLiteral("UPDATE PV_AKT_HEAD SET DELETED = CURRENT_TIMESTAMP WHERE PV_AKT_HEAD_ID = %1")
            .arg(writeOff));
    amblet.boxes().clearSeen();
    amblet.boxes().answer(QStringLiteral("OK"));
    road::click(*list, QStringLiteral("Konteeri"));
    EXPECT_EQ(amblet.boxes().seenTexts(),
        QStringList { QStringLiteral("Põhivara aktid: Tekkis viga: Sobimatu akti seisund!") });
    EXPECT_EQ(
        amblet.companyRows(
            QStringLiteral("SELECT KANDE_HEAD_ID FROM PV_AKT_HEAD WHERE PV_AKT_HEAD_ID = %1").arg(writeOff)),
        (QList<QVariantList> { { QVariant() } }));

    // The list opened again shows the conditions it was left with.
    list->parentWidget()->close();
    road::settle(50);
    amblet.menu({ QString::fromUtf8("Põhivarad"), QStringLiteral("Otsi / ava akt") });
    list = front(amblet);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->findChild<QLineEdit *>(QStringLiteral("edPV_ID"))->text(), pvId);
    EXPECT_EQ(list->findChild<QComboBox *>(QStringLiteral("dblPV_AKTI_LIIK"))->currentText(),
        QStringLiteral("Arvelt maha"));
    EXPECT_TRUE(list->findChild<QCheckBox *>(QStringLiteral("cbAinultKehtivad"))->isChecked());
    EXPECT_EQ(amblet.boxes().pending(), 0) << amblet.boxes().seenTexts().join('\n').toStdString();

    // The other bookkeeper's acts go again with the revaluation's entry:
    // the later roads find the laptops as the demo has them.
    list->parentWidget()->close();
    road::settle(50);
    const QString entry = amblet
                              .companyRows(QStringLiteral("SELECT KANDE_HEAD_ID FROM PV_AKT_HEAD WHERE "
                                                          "PV_AKT_HEAD_ID = %1")
                                               .arg(revaluation))
                              .value(0)
                              .value(0)
                              .toString();
    road::companySql(
        QStringLiteral("DELETE FROM PV_AKT_HEAD WHERE PV_ID = %1 AND PV_AKTI_LIIK IN (2, 3, 4)").arg(pvId));
    if (!entry.isEmpty()) {
        road::companySql(QStringLiteral("DELETE FROM KANDE_READ WHERE HEAD_ID = %1").arg(entry));
        road::companySql(QStringLiteral("DELETE FROM KANDE_HEAD WHERE HEAD_ID = %1").arg(entry));
    }
}

} // namespace ambletroad
