/*
 * Ties the register windows to modules they do not hold themselves: function slots in Links(),
 * TfmEelistused and MDIBaasEnvironment() are filled with lambdas that look the needed module up
 * when they run. TProgramModules builds the modules in its initialiser list and fills the slots
 * from its constructor body. The slots stay filled after the modules are gone, so a lambda must
 * cope with an absent module, either by raising an error or by answering with an empty result.
 */
#include "common/registers/programmodules.h"

#include "common/dbcore/eelistused.h"
#include "common/dbcore/maindata.h"
#include "common/exchange/exportmodules.h"
#include "common/finders/otsija.h"
#include "common/infolinks/tsdata.h"
#include "common/masterdata/emailtemplates.h"
#include "common/masterdata/ladumaindata.h"
#include "common/registers/businessregisterlinks.h"
#include "common/registers/choosers.h"
#include "common/registers/classifiers.h"
#include "common/registers/contractwarehouse.h"
#include "common/registers/countries.h"
#include "common/registers/partneredit.h"
#include "common/registers/personcardwindows.h"
#include "common/registers/registerlinks.h"
#include "common/registers/selectionlists.h"
#include "common/registers/servicejobs.h"
#include "common/registers/subaccountdelete.h"
#include "common/registers/subaccountmove.h"
#include "common/shell/mdibaas.h"
#include "platform/db/field.h"
#include "platform/db/query.h"

namespace registers
{

namespace
{

// Reads dmOtsija anew on each call rather than letting the lambdas keep a reference; without a
// finder the caller gets the error "Otsija ei ole saadaval".
TdmOtsija &finder()
{
    if (!dmOtsija) RaiseNotAvailable("Otsija");
    return *dmOtsija;
}

} // namespace

void InstallFinderLinks()
{
    TRegisterLinks &links = Links();
    links.LookupField = [](db::Field &field, const QString &text, db::Transaction *transaction, bool choose) {
        // The link takes transaction before choose and the finder takes them the other way round,
        // so the swap here is intended.
        finder().LookupField(field, text, choose, transaction);
    };
    links.FindPartnerAllkonto = [](const QString &text, db::Transaction *transaction, QString &name,
                                    int &number, const QString &account) {
        TdmOtsija &otsija = finder();
        // A null transaction means the caller has none of its own, and the search runs in the main
        // module's trBaasAndmed.
        db::Transaction &t = transaction ? *transaction : otsija.Main->trBaasAndmed;
        // The name doubles as the success flag below, so text left in it by the caller must not
        // pass for a match.
        name.clear();
        otsija.FindPartnerAllkonto(text, t, name, &number, account);
        return !name.isEmpty();
    };
    links.GetPartnerName = [](int partnerId, db::Transaction *transaction) {
        TdmOtsija &otsija = finder();
        TdmOtsija::TPartnerData data;
        db::Transaction &t = transaction ? *transaction : otsija.Main->trBaasAndmed;
        return otsija.GetPartnerData(partnerId, t, data) ? data.fullName : QString();
    };
    // The preferences' finder buttons (default warehouse, cash desk).
    TfmEelistused::FindByKind = [](int kind, const QString &text, QString &code, QString &name) {
        TdmOtsija &otsija = finder();
        int intKey = 0;
        QString extra1, extra2, extra3;
        // This slot carries no transaction, hence trBaasAndmed. Success is judged by the code
        // alone; intKey and the three extras are dropped.
        code = otsija.FindByKind(kind, text, &otsija.Main->trBaasAndmed, intKey, name, true, false, extra1,
            extra2, extra3, nullptr, QString());
        return !code.isEmpty();
    };
}

void InstallRegisterWindows()
{
    InstallFinderLinks();
    InstallChoosers();
    InstallSelectionLists();
    InstallPersonCardWindows();
    InstallPartnerWindows();
    InstallClassifierWindows();
    InstallCountryWindows();
    InstallContractWindows();
    InstallSubAccountOperations();
    InstallSubAccountDeletion();
    InstallBusinessRegister();
    // The mail of every window fills the company's and the user's tags.
    MDIBaasEnvironment().EmailTemplateTag = [](const QString &tag, bool &found) {
        found = false;
        if (!dmLaduMainData) return QString();
        QStringList tags;
        dmLaduMainData->EmailTemplates->GetAllEmailTags(tags);
        // The tag "-" counts as not found even when the list contains it.
        found = tags.contains(tag) && tag != QLatin1String("-");
        return found ? dmLaduMainData->EmailTemplates->GetEmailTagValue(tag) : QString();
    };
    MDIBaasEnvironment().RegisterService = [](const TServiceRegistration &service) {
        TRegTeenusData job;
        job.ArticleCode = service.Code;
        job.ArticleName = service.Name;
        job.Date = service.Date;
        job.Quantity = service.Quantity;
        job.OwnText = service.Description;
        TdmFirTeenuseReg *registration = GetFirTeenuseReg();
        // A missing registration module and a refused job both come back as 0.
        return registration && registration->CanRegister(job) ? 1 : 0;
    };
}

TProgramModules::TProgramModules(TdmTolvarMainData &mainData)
    : m_finder(std::make_unique<TdmOtsija>(mainData))
    , m_masterData(std::make_unique<TdmLaduMainData>(mainData))
    , m_infoLinks(std::make_unique<TdmTsData>(mainData))
{
    InstallRegisterWindows();
    InstallTxtExportModules();
}

TProgramModules::~TProgramModules()
{
    // Spelled out so that the order does not hang on how the members are declared.
    m_infoLinks.reset();
    m_masterData.reset();
    m_finder.reset();
}

} // namespace registers
