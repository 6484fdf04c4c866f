/*
 * Keeps the print forms of one document class from the common and the company database and prints
 * one of them. OpenData fills both lists, SettleFormChoice fits a remembered choice to them, and
 * PrintChosenForm finds the form again by its id and loads its VORM_SISU into the report dialog.
 * Both need the lists open: with closed lists the choice becomes 0 and printing raises an error.
 */
#include "common/printdata/formlistprinterdata.h"

#include "common/shell/helperfun.h"
#include "common/shell/language.h"

namespace
{

QString flPrintFormsSql()
{
    return QStringLiteral("SELECT DOK_KLASS, VORM_ID, VORM_NIMI, VORM_SISU\n"
                          "FROM TRYKIVORMID\n"
                          "WHERE DOK_KLASS = :DOK_KLASS\n"
                          "ORDER BY VORM_ID");
}

} // namespace

TFormListPrinterData::TFormListPrinterData(int documentClass, QObject *owner)
    : TfmBaasPrinterData(owner)
    , m_documentClass(documentClass)
{
    quTrykiVormKesk = MakeQuery(false, QStringLiteral("quTrykiVormKesk"), flPrintFormsSql());
    quTrykiVormFirma = MakeQuery(true, QStringLiteral("quTrykiVormFirma"), flPrintFormsSql());
}

TFormListPrinterData::~TFormListPrinterData() = default;

bool TFormListPrinterData::OpenData(qint64 documentId)
{
    StartTransactions();
    TfmBaasPrinterData::OpenData(documentId);
    OpenClassData();
    for (db::Query *forms : { quTrykiVormKesk.get(), quTrykiVormFirma.get() }) {
        forms->Close();
        forms->ParamByName(QStringLiteral("DOK_KLASS")).setAsInteger(m_documentClass);
        forms->Open();
        forms->FetchAll();
    }
    return true;
}

void TFormListPrinterData::CloseData()
{
    CloseClassData();
    quTrykiVormKesk->Close();
    quTrykiVormFirma->Close();
    TfmBaasPrinterData::CloseData();
}

int TFormListPrinterData::FormCount() const
{
    int count = 0;
    for (db::Query *forms : { quTrykiVormKesk.get(), quTrykiVormFirma.get() })
        if (forms->Active()) {
            // The list is read to its end first, so that RecordCount covers all of its forms.
            forms->FetchAll();
            count += forms->RecordCount();
        }
    return count;
}

void TFormListPrinterData::SettleFormChoice(int &formId, bool &own, QString &name, TUnsetFormId unset) const
{
    const bool companyHas = quTrykiVormFirma->Active() && !quTrykiVormFirma->IsEmpty();
    // The order of these three checks matters. With id 7 of the company and no company forms, the
    // id becomes 0, and only then does the last check move the choice to the common list.
    if (formId > 0 && own && !companyHas) formId = 0;
    if (unset == TUnsetFormId::NotPositive && formId < 0) formId = 0;
    if (formId == 0) own = companyHas;
    db::Query &list = own ? *quTrykiVormFirma : *quTrykiVormKesk;
    if (!list.Active() || list.IsEmpty()) {
        formId = 0;
        name.clear();
        return;
    }
    // A negative id that was kept and an id no longer in the list both end at the first form: with
    // forms 2 and 5, a remembered 4 becomes 2.
    if (formId <= 0 || !list.Locate(QStringLiteral("VORM_ID"), formId)) list.First();
    formId = list.FieldByName(QStringLiteral("VORM_ID"))->AsInteger();
    name = list.FieldByName(QStringLiteral("VORM_NIMI"))->AsString();
}

bool TFormListPrinterData::PrintChosenForm(int formId, bool own, int printOpt, const QString &fileName)
{
    db::Query &list = own ? *quTrykiVormFirma : *quTrykiVormKesk;
    // All arguments are checked before the form is loaded, so a refused call leaves the report
    // dialog untouched.
    if (!list.Active() || formId <= 0 || !list.Locate(QStringLiteral("VORM_ID"), formId))
        throw EAppError(_("Trükivorm määramata"));
    if (printOpt < 1 || printOpt > 3) throw EAppError(_("Ootamatu iPrintOpt"));
    if (printOpt == 3 && fileName.trimmed().isEmpty()) throw EAppError(_("Failinimi väärtustamata !"));
    ReportPrinterDialog1->LoadFromField(*list.FieldByName(QStringLiteral("VORM_SISU")));
    // The hook runs after loading and before output, so a derived class can still position its
    // datasets.
    BeforeFormPrint();
    switch (printOpt) {
    case 1:
        ReportPrinterDialog1->Print();
        return true;
    case 2:
        ReportPrinterDialog1->Preview();
        return true;
    default:
        // The filter's answer, not the file, tells whether it was written.
        return ReportPrinterDialog1->ExportToPdf(fileName);
    }
}
