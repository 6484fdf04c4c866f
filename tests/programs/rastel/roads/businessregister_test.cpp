// The road of a bookkeeper who adds a company as a partner by typing part of
// its name: the business register's name completion offers the companies,
// the chosen one's registry code asks the register for its VAT number and
// address, and the card is saved with them. The administrator first gives
// the company its register account in the settings, where the password is
// never shown again. The register is the stand-in on 127.0.0.1, where the
// demo's tolvarini.ini points it.

#include "tests/support/businessregister/registerstandin.h"
#include "tests/support/road/road.h"

#include <QAbstractItemView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace businessregisterroadtest
{
namespace
{

// The register of the demo's installation at the stand-in while the road
// runs, and unset again after it.
class Register
{
public:
    Register() { registerstandin::WriteRegisterSettings(road::Demo::get().binDir(), standIn.url()); }
    ~Register() { registerstandin::WriteRegisterSettings(road::Demo::get().binDir(), QString()); }
    registerstandin::RegisterStandIn standIn;
};

// Blanks between the tokens, as the register writes them; the second
// company's code is a number.
const QByteArray kCompletion = R"([ {"nimi": "Metsatööd OÜ", "reg_code": "12877301"},
  {"nimi": "Metsatööde Keskus AS", "reg_code": 10455218} ])";

QString settingShown(QWidget &settings, const QString &name)
{
    QAbstractItemView &grid = *road::views(settings).first();
    const QStringList names = road::column(grid, QStringLiteral("Nimi"));
    const int row = int(names.indexOf(name));
    return row < 0 ? QStringLiteral("<none>") : road::column(grid, QStringLiteral("String")).value(row);
}

} // namespace

TEST(RastelRoad, ATypedCompanyNameIsCompletedFromTheBusinessRegister)
{
    const QString password = QStringLiteral("Reg-Salasona-7");
    Register reg;
    registerstandin::RegisterStandIn &standIn = reg.standIn;
    standIn.setAnswer(registerstandin::kCompletionPath, registerstandin::Json(kCompletion));
    registerstandin::Company company;
    company.name = "Metsatööde Keskus AS";
    company.code = "10455218";
    company.vat = "EE100455218";
    company.status = "R";
    company.statusText = "Registrisse kantud";
    company.street = "Riia tn 181a";
    company.place = "Tartu linn, Tartu linn, Tartu maakond";
    company.postal = "51014";
    standIn.setAnswer(
        registerstandin::kSoapPath, registerstandin::Soap(registerstandin::SoapAnswer({ company })));

    road::Rastel rastel;
    rastel.start(QStringLiteral("ADMIN"), QStringLiteral("DEMO1"));
    road::Boxes &boxes = rastel.boxes();

    // The company's register account, in its settings.
    boxes.handle([&](QWidget &settings) {
        QTimer::singleShot(0, &settings, [&] {
            road::typeSetting(settings, QStringLiteral("ARIREG_KASUTAJA"), QStringLiteral("demofirma"));
            road::typeSetting(settings, QStringLiteral("ARIREG_PAROOL"), password);
            road::click(settings, QStringLiteral("OK"));
        });
    });
    rastel.menu({ QStringLiteral("Süsteem"), QStringLiteral("Seaded") });
    ASSERT_EQ(boxes.pending(), 0) << boxes.seenTexts().join(QLatin1Char('\n')).toStdString();
    // Opened again, the settings show the user name but not the password.
    QString shownUser, shownPassword;
    boxes.handle([&](QWidget &settings) {
        QTimer::singleShot(0, &settings, [&] {
            shownUser = settingShown(settings, QStringLiteral("ARIREG_KASUTAJA"));
            shownPassword = settingShown(settings, QStringLiteral("ARIREG_PAROOL"));
            road::click(settings, QStringLiteral("Loobu"));
        });
    });
    rastel.menu({ QStringLiteral("Süsteem"), QStringLiteral("Seaded") });
    ASSERT_EQ(boxes.pending(), 0) << boxes.seenTexts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(shownUser.trimmed(), QStringLiteral("demofirma"));
    EXPECT_FALSE(shownPassword.contains(password)) << shownPassword.toStdString();
    EXPECT_NE(shownPassword, QStringLiteral("<none>"));

    // A new partner: part of the name typed, the second company chosen.
    QString choiceTitle;
    QStringList offered;
    boxes.handle([](QWidget &list) {
        road::click(list, QStringLiteral("Lisa"));
        list.close();
    });
    boxes.handle([&](QWidget &card) {
        road::clickInto(card, QStringLiteral("Nimi"));
        road::type(QStringLiteral("Metsatööd"));
        road::press(Qt::Key_Tab);
        road::click(card, QStringLiteral("Salvesta"));
    });
    boxes.handle([&](QWidget &choice) {
        choiceTitle = choice.windowTitle();
        QAbstractItemView &rows = *road::views(choice).first();
        offered = road::column(rows, QStringLiteral("Nimi"));
        const QModelIndex second = rows.model()->index(1, 0);
        QTest::mouseClick(rows.viewport(), Qt::LeftButton, Qt::NoModifier, rows.visualRect(second).center());
        road::click(choice, QStringLiteral("OK"));
    });
    rastel.menu({ QStringLiteral("Baasandmed"), QStringLiteral("Partnerid") });
    EXPECT_EQ(boxes.pending(), 0) << boxes.seenTexts().join(QLatin1Char('\n')).toStdString();

    EXPECT_EQ(choiceTitle, QStringLiteral("Äriregistri otsing: 'Metsatööd'"));
    EXPECT_EQ(
        offered, (QStringList { QStringLiteral("Metsatööd OÜ"), QStringLiteral("Metsatööde Keskus AS") }));
    // The typed text is one value of the completion's query; the register
    // is asked by the chosen code with the company's account.
    ASSERT_EQ(standIn.requests(registerstandin::kCompletionPath).size(), 1);
    EXPECT_EQ(standIn.requests(registerstandin::kCompletionPath)[0].value(QStringLiteral("nimi")),
        QStringLiteral("Metsatööd"));
    const auto soap = standIn.requests(registerstandin::kSoapPath);
    ASSERT_EQ(soap.size(), 1);
    EXPECT_TRUE(soap[0].body.contains("<ariregistri_kood>10455218</ariregistri_kood>"))
        << soap[0].body.constData();
    EXPECT_TRUE(soap[0].body.contains("<ariregister_kasutajanimi>demofirma</ariregister_kasutajanimi>"));
    EXPECT_TRUE(soap[0].body.contains("<ariregister_parool>" + password.toUtf8() + "</ariregister_parool>"));

    const auto rows = rastel.companyRows(
        QStringLiteral("SELECT REGNR, KMREGNR, AADR, AADR_1, AADR_POSTALCODE, AADR_PARSED_OK FROM PARTNER "
                       "WHERE REGNR = '10455218'"));
    ASSERT_EQ(rows.size(), 1) << boxes.seenTexts().join(QLatin1Char('\n')).toStdString();
    QStringList values;
    for (const QVariant &v : rows[0])
        values << v.toString().trimmed();
    EXPECT_EQ(values,
        (QStringList { "10455218", "EE100455218",
            "Riia tn 181a, Tartu linn, Tartu linn, Tartu maakond, 51014", "Riia tn 181a", "51014", "1" }));
}

} // namespace businessregisterroadtest
