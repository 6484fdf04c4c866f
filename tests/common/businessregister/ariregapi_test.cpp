#include "common/businessregister/ariregapi.h"

#include "common/dbcore/inifiles.h"
#include "common/shell/conversions.h"
#include "tests/common/businessregister/registersite.h"

#include <pugixml.hpp>

#include <cstring>

namespace
{

using registersite::text;
using namespace registerstandin;

// What a request envelope holds: the operation's namespace, the elements of
// its keha as (name, text) in order, and whether any element is typed.
struct SentRequest {
    QString operation;
    QString operationNamespace;
    QList<std::pair<QString, QString>> keha;
    bool typed = false;
};

SentRequest sentRequest(const QByteArray &body)
{
    SentRequest sent;
    pugi::xml_document document;
    if (!document.load_buffer(body.constData(), size_t(body.size()))) {
        ADD_FAILURE() << "request is no XML: " << body.constData();
        return sent;
    }
    const pugi::xml_node operation
        = document.document_element().first_element_by_path("SOAP-ENV:Body").first_child();
    const QString name = QString::fromUtf8(operation.name());
    sent.operation = name.mid(name.indexOf(':') + 1);
    const QString prefix = name.left(name.indexOf(':'));
    sent.operationNamespace
        = QString::fromUtf8(operation.attribute(("xmlns:" + prefix).toUtf8().constData()).value());
    for (pugi::xml_node element : operation.child("keha").children())
        sent.keha.append({ QString::fromUtf8(element.name()), QString::fromUtf8(element.child_value()) });
    sent.typed = body.contains("xsi:type");
    return sent;
}

const Company kTorn { "Torn & Pojad OÜ", "10000356", "EE100000356", "R", "Registrisse kantud", true,
    "Pikk tn 5", "Tallinn, Harju maakond", "10133", "0784", "2183475",
    "Harju maakond, Tallinn, Kesklinna linnaosa, Pikk tn 5" };
const Company kNoAddress { "Aadressita MTÜ", "80012345", nullptr, "L", "Likvideerimisel", false };

class AriregAPI : public registersite::RegisterSuite
{
protected:
    void answer(const QByteArray &envelope, int status = 200)
    {
        standIn.setAnswer(kSoapPath, Soap(envelope, status));
    }
    int sent() const { return int(standIn.requests(kSoapPath).size()); }
};

TEST_F(AriregAPI, TheRequestHoldsOnlyTheSetElementsInTheirOrder)
{
    answer(SoapAnswer({}));
    struct Case {
        const char *what;
        QString text;
        bool byCode;
        int limit;
        bool formerNames;
        bool account;
        QList<std::pair<QString, QString>> keha;
    };
    const Case cases[] = {
        { "by code, the default limit", " 10000356", true, 0, true, true,
            { { "ariregister_kasutajanimi", "kasutaja" }, { "ariregister_parool", "sa<la>&s\"õna" },
                { "ariregistri_kood", "10000356" }, { "ettevotjate_arv_valjundis", "30" },
                { "otsida_kehtetud_nimed", "true" } } },
        { "by name, no account", "Õun & <Pirn>", false, 5, false, false,
            { { "nimi", "Õun & <Pirn>" }, { "ettevotjate_arv_valjundis", "5" },
                { "otsida_kehtetud_nimed", "false" } } },
    };
    for (const Case &c : cases) {
        SetAriregAccountSource(c.account ? TAriregAccountSource([] {
            return TAriregAccount { "kasutaja", "sa<la>&s\"õna" };
        })
                                         : nullptr);
        standIn.clearRequests();
        TdmAriregAPI module;
        module.Query(c.text, c.byCode, c.limit, c.formerNames);
        const QList<Request> requests = standIn.requests(kSoapPath);
        ASSERT_EQ(requests.size(), 1) << c.what;
        const Request &request = requests.first();
        EXPECT_EQ(request.method, "POST") << c.what;
        EXPECT_TRUE(request.headers.contains("Content-Type: text/xml; charset=utf-8\r\n")) << c.what;
        EXPECT_TRUE(request.headers.contains("SOAPAction: \"\"\r\n")) << c.what;
        const SentRequest got = sentRequest(request.body);
        EXPECT_EQ(got.operation, "ettevotja_rekvisiidid") << c.what;
        EXPECT_EQ(got.operationNamespace, kProducerNamespace) << c.what;
        EXPECT_EQ(got.keha, c.keha) << c.what << "\n" << request.body.constData();
        EXPECT_FALSE(got.typed) << c.what;
    }
}

TEST_F(AriregAPI, TheAnswerBecomesRowsInTheOrderReceived)
{
    for (const Style style : { Style::Plain, Style::Prefixed, Style::Bare }) {
        answer(SoapAnswer({ kTorn, kNoAddress }, 2, style));
        TdmAriregAPI module;
        db::MemTable *rows = module.Query("Torn", false);
        ASSERT_EQ(rows, &module.cdsEttevotjaRekvisiidid);
        ASSERT_EQ(rows->RecordCount(), 2) << int(style);
        EXPECT_EQ(rows->RecNo(), 0);
        const QStringList first = { "Torn & Pojad OÜ", "10000356", "EE100000356", "R", "Registrisse kantud",
            "Pikk tn 5", "Tallinn, Harju maakond", "10133", "0784", "", "2183475",
            "Harju maakond, Tallinn, Kesklinna linnaosa, Pikk tn 5" };
        for (int i = 0; i < rows->FieldCount(); ++i)
            EXPECT_EQ(text(*rows, rows->Fields(i)->FieldName().toUtf8().constData()), first[i])
                << int(style) << " " << qPrintable(rows->Fields(i)->FieldName());
        rows->Next();
        EXPECT_EQ(text(*rows, "nimi"), "Aadressita MTÜ");
        EXPECT_EQ(text(*rows, "kmkr_nr"), "");
        EXPECT_EQ(text(*rows, "ettevotja_staatus_tekstina"), "Likvideerimisel");
        for (const char *field :
            { "asukoht_ettevotja_aadressis", "asukoha_ehak_tekstina", "indeks_ettevotja_aadressis",
                "asukoha_ehak_kood", "ads_adr_id", "ads_normaliseeritud_taisaadress" })
            EXPECT_EQ(text(*rows, field), "") << field;
    }
}

TEST_F(AriregAPI, ARepeatedQueryIsAnsweredFromTheRowsHeld)
{
    answer(SoapAnswer({ kTorn, kNoAddress }));
    TdmAriregAPI module;
    module.Query("10000356", true, 0, true);
    module.cdsEttevotjaRekvisiidid.Next();
    // The default limit asked for by its number is the same query.
    EXPECT_EQ(module.Query("10000356", true, 30, true), &module.cdsEttevotjaRekvisiidid);
    EXPECT_EQ(sent(), 1);
    EXPECT_EQ(module.cdsEttevotjaRekvisiidid.RecNo(), 1);

    struct Case {
        const char *what;
        QString text;
        bool byCode;
        int limit;
        bool formerNames;
    };
    const Case others[] = {
        { "another limit", "10000356", true, 10, true },
        { "without former names", "10000356", true, 10, false },
        { "by name", "10000356", false, 10, false },
        { "another text", "10000357", true, 10, false },
    };
    int expected = 1;
    for (const Case &c : others) {
        module.Query(c.text, c.byCode, c.limit, c.formerNames);
        EXPECT_EQ(sent(), ++expected) << c.what;
        EXPECT_EQ(module.cdsEttevotjaRekvisiidid.RecNo(), 0) << c.what;
    }
}

TEST_F(AriregAPI, NoneFoundIsAnAnswerToo)
{
    // The count decides: the item that came with 0 found is not read.
    answer(SoapAnswer({ kTorn }, 0));
    TdmAriregAPI module;
    db::MemTable *rows = module.Query("Torn", false);
    EXPECT_TRUE(rows->Active());
    EXPECT_TRUE(rows->IsEmpty());
    module.Query("Torn", false);
    EXPECT_EQ(sent(), 1);
}

TEST_F(AriregAPI, AFailedQueryLeavesNoRowsAndIsAskedAgain)
{
    const QString password = QStringLiteral("Salajane-7");
    SetAriregAccountSource([password] { return TAriregAccount { "kasutaja", password }; });
    struct Case {
        const char *what;
        Answer answer;
        const char *inMessage;
    };
    Answer stalled;
    stalled.stall = true;
    const Case cases[] = {
        { "fault with 500", Soap(SoapFault("Vale parool: Salajane-7"), 500), "Vale parool: ***" },
        { "fault with 200", Soap(SoapFault("Teenus on suletud")), "Teenus on suletud" },
        { "HTTP error", Soap("<html>ei leitud</html>", 404), "(kood 22)" },
        { "no answer", stalled, "(kood 28)" },
        { "not XML", Soap("<keha"), "Äriregistri vastust ei saa lugeda" },
        { "empty", Soap(""), "Äriregistri vastust ei saa lugeda" },
        { "no envelope", Soap("<vastus/>"), "SOAP" },
        { "no keha",
            Soap("<e:Envelope xmlns:e=\"http://schemas.xmlsoap.org/soap/envelope/\"><e:Body><r><paring/></r>"
                 "</e:Body></e:Envelope>"),
            "keha" },
        { "count no number",
            Soap(SoapAnswer({ kTorn }).replace("<leitud_ettevotjate_arv>1", "<leitud_ettevotjate_arv>üks")),
            "üks" },
    };
    TdmAriregAPI module;
    for (const Case &c : cases) {
        answer(SoapAnswer({ kTorn }));
        module.Query("Torn", false);
        ASSERT_EQ(module.cdsEttevotjaRekvisiidid.RecordCount(), 1) << c.what;

        standIn.setAnswer(kSoapPath, c.answer);
        standIn.clearRequests();
        try {
            module.Query("Pojad", false);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const EAppError &e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.inMessage)))
                << c.what << ": " << qPrintable(e.message());
            EXPECT_FALSE(e.message().contains(password)) << c.what;
        }
        EXPECT_TRUE(module.cdsEttevotjaRekvisiidid.Active()) << c.what;
        EXPECT_TRUE(module.cdsEttevotjaRekvisiidid.IsEmpty()) << c.what;

        // Nothing was remembered: the same query goes out again.
        answer(SoapAnswer({ kTorn, kNoAddress }));
        module.Query("Pojad", false);
        EXPECT_EQ(module.cdsEttevotjaRekvisiidid.RecordCount(), 2) << c.what;
        EXPECT_EQ(sent(), 2) << c.what;
    }

    answer(SoapFault("Päringute limiit"), 500);
    try {
        module.Query("Limiit", false);
        ADD_FAILURE() << "no error";
    } catch (const EAriregError &e) {
        EXPECT_EQ(e.kind(), EAriregError::Fault);
        EXPECT_EQ(e.faultString(), "Päringute limiit");
    }
}

TEST_F(AriregAPI, ACodeThatIsNoWholeNumberRaisesBeforeAsking)
{
    answer(SoapAnswer({ kTorn }));
    TdmAriregAPI module;
    module.Query("Torn", false);
    for (const char *code : { "1000035x", "", "10 000 356", "1.5", "99999999999999999999" }) {
        EXPECT_THROW(module.Query(QString::fromUtf8(code), true), EConvertError) << code;
        EXPECT_TRUE(module.cdsEttevotjaRekvisiidid.IsEmpty()) << code;
    }
    EXPECT_EQ(sent(), 1);
}

TEST_F(AriregAPI, AnUnsetSettingIsNamedAndNothingIsAsked)
{
    answer(SoapAnswer({ kTorn }));
    for (const QString &key : { IniKeyAriregisterURL, IniKeyAriregisterNimeruum }) {
        WriteRegisterSettings(dir.path(), standIn.url());
        TIniFile(dir.filePath(IniFileName)).WriteString(IniSectionMain, key, QString());
        TdmAriregAPI module;
        try {
            module.Query("10000356", true);
            ADD_FAILURE() << "no error";
        } catch (const EAppError &e) {
            EXPECT_TRUE(e.message().contains(key)) << qPrintable(e.message());
        }
    }
    EXPECT_EQ(sent(), 0);
}

TEST_F(AriregAPI, TheProgramsModuleIsMadeOnceAndForgottenWhenFreed)
{
    ASSERT_EQ(dmAriregAPI, nullptr);
    TdmAriregAPI &module = ::AriregAPI();
    EXPECT_EQ(&module, dmAriregAPI);
    EXPECT_EQ(&::AriregAPI(), &module);
    EXPECT_EQ(module.KoodFieldName(), "ariregistri_kood");
    EXPECT_EQ(module.NimiFieldName(), "nimi");
    delete dmAriregAPI;
    EXPECT_EQ(dmAriregAPI, nullptr);
}

TEST(AriregAfterExecute, TheAnswersKehaIsReadAsKeha1)
{
    struct Case {
        const char *method;
        QByteArray in;
        QByteArray out;
    };
    const Case cases[] = {
        { "ettevotja_rekvisiidid", "<r><paring/><keha a=\"1\"><x>keha</x></keha></r>",
            "<r><paring/><keha1 a=\"1\"><x>keha</x></keha1></r>" },
        { "ettevotja_rekvisiidid_fail", "<keha><kehad/></keha>", "<keha1><kehad/></keha1>" },
        // Case and prefixes are kept; other methods are not touched.
        { "ettevotja_rekvisiidid", "<KEHA x=\"1\"></KEHA><ns:keha y=\"õ\"></ns:keha>",
            "<KEHA x=\"1\"></KEHA><ns:keha y=\"õ\"></ns:keha>" },
        { "Ettevotja_rekvisiidid", "<keha a=\"1\"></keha>", "<keha a=\"1\"></keha>" },
    };
    for (const Case &c : cases) {
        QByteArray response = c.in;
        AriregAfterExecute(QString::fromLatin1(c.method), response);
        EXPECT_EQ(response, c.out) << c.method << " " << c.in.constData();
    }
}

} // namespace
