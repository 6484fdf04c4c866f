// The fee invoice of a reminder letter, made and confirmed through the
// warehouse document module as any generated document is, and cancelled
// through it when its letter could not be made.

#include "common/dbcore/maindata.h"
#include "common/masterdata/ladumaindata.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "warehouse/documents/ldokdesktop.h"

#include <memory>

namespace warehouse
{

namespace
{

int makeFeeInvoice(const QString &tehLiik, int partId, const QString &invoiceText, const QString &artId,
    const QString &valKood)
{
    if (!dmTolvarMainData || !dmLaduMainData) throw EAppError(QStringLiteral("Andmemoodul puudub"));
    auto module = std::make_unique<TdmLDokDesktop>(*dmTolvarMainData, *dmLaduMainData);
    try {
        module->CreateLDok(tehLiik.trimmed());
        db::DataSet &head = module->quLDokHead;
        if (!head.Editing()) head.Edit();
        head.FieldByName(QStringLiteral("DOK_KUUP"))->setAsDate(QDate::currentDate());
        head.FieldByName(QStringLiteral("PART_ID"))->setAsInteger(partId);
        if (!head.Editing()) head.Edit();
        if (head.FieldByName(QStringLiteral("VAL_KOOD"))->AsString().trimmed() != valKood)
            head.FieldByName(QStringLiteral("VAL_KOOD"))->setAsString(valKood);
        if (!invoiceText.trimmed().isEmpty()) {
            if (!head.Editing()) head.Edit();
            head.FieldByName(QStringLiteral("SELGITUS"))->setAsString(invoiceText);
        }
        if (head.Editing()) head.Post();
        db::DataSet &rows = module->quLDokRead;
        {
            TProgramFill fill(*module);
            rows.Append();
            rows.FieldByName(QStringLiteral("ART_ID"))->setAsString(artId);
            if (!rows.Editing()) rows.Edit();
            rows.FieldByName(QStringLiteral("KOGUS"))->setAsFloat(1);
            if (rows.Editing()) rows.Post();
        }
        if (head.Editing()) head.Post();
        const int result = module->PostLDok();
        if (result != 0) throw EAppError(module->GetResultText(result));
        const int headId = module->GetHeadId();
        module->CloseLDok();
        return headId;
    } catch (...) {
        try {
            if (module->quLDokHead.Active() && module->GetHeadId() > 0) module->CancelLDok();
        } catch (...) {
        }
        throw;
    }
}

// The confirmed invoice is deleted as the document window deletes one, so
// that its entry and subledger debt go with it.
void cancelFeeInvoice(int headId)
{
    if (!dmTolvarMainData || !dmLaduMainData) throw EAppError(QStringLiteral("Andmemoodul puudub"));
    auto module = std::make_unique<TdmLDokDesktop>(*dmTolvarMainData, *dmLaduMainData);
    // The module deletes a document as its kind says (entry, subledger):
    // it is bound to the kind before the document opens.
    {
        db::Query kind(&dmTolvarMainData->dbFirma, &dmLaduMainData->trLResMk);
        kind.setSQL(QStringLiteral("select TEH_LIIK_KOOD from L_DOK_HEAD where L_DOK_HEAD_ID = :ID"));
        kind.ParamByName(QStringLiteral("ID")).setAsInteger(headId);
        kind.Open();
        if (kind.IsEmpty())
            throw EAppError(_("Kuluarvet ei õnnestunud tühistada: ") + QString::number(headId));
        module->SetTehLiik(kind.FieldByName(QStringLiteral("TEH_LIIK_KOOD"))->AsString().trimmed());
    }
    const int opened = module->OpenLDok(headId);
    if (opened != 0) throw EAppError(_("Kuluarvet ei õnnestunud tühistada: ") + module->LastError);
    const int deleted = module->DeleteLDok();
    if (deleted != 0) {
        const QString reason = module->GetResultText(deleted);
        module->CloseLDok();
        throw EAppError(_("Kuluarvet ei õnnestunud tühistada: ") + reason);
    }
}

} // namespace

void InstallReminderDocuments()
{
    TdmLaduMainData::ReminderDocumentMaker = &makeFeeInvoice;
    TdmLaduMainData::ReminderDocumentCanceller = &cancelFeeInvoice;
}

} // namespace warehouse
