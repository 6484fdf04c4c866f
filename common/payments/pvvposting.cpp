#include "common/payments/pvvposting.h"

#include "common/docdesc/inputvars.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ui/uiservice.h"

namespace
{

const QString PvvLineKey = QStringLiteral("PVV_REA_ID");

} // namespace

TdmKannePvvKont::TdmKannePvvKont(TdmTolvarMainData &mainData, QObject *owner)
    : TdmKanneDesktop(mainData, nullptr, owner)
{
    setObjectName(QStringLiteral("dmKannePvvKont"));
}

TdmKannePvvKont::~TdmKannePvvKont() = default;

bool TdmKannePvvKont::FirstInGroup(TContVarGroup *)
{
    return true;
}

bool TdmKannePvvKont::NextInGroup(TContVarGroup *)
{
    return false;
}

void TdmKannePvvKont::GetContVar(TContInpVar *var)
{
    if (!var) return;
    const db::Field *column
        = SourceDataSet && SourceDataSet->Active() ? SourceDataSet->FindField(var->GetName()) : nullptr;
    // Without a value of its own the variable takes its default, as the
    // input dialog would show it: nobody is asked here. An empty column is
    // an empty text, and to a number or a date no value rather than a
    // failed conversion. The variable is cleared first: what an earlier
    // line or step left in it is no value of this line, and an empty
    // default means no value.
    const bool typed = var->Value->Type() != vtText && var->Value->Type() != vtUndefined;
    if (!column || (column->IsNull() && typed)) {
        var->Clear();
        if (!var->GetDefVal().isEmpty()) var->SetText(var->GetDefVal());
        return;
    }
    if (column->IsNull()) {
        var->SetText(QString());
        return;
    }
    var->SetText(column->AsString());
}

void TdmKannePvvKont::LinkEntry(int, int kandeNr)
{
    if (!SourceDataSet || !SourceDataSet->Active()) return;
    SourceDataSet->Edit();
    SourceDataSet->FieldByName(QStringLiteral("KANDE_NR"))->setAsInteger(kandeNr);
    SourceDataSet->FieldByName(QStringLiteral("KONTEERITUD"))->setAsInteger(1);
    SourceDataSet->Post();
    FPostedEntries.append(kandeNr);
    if (auto *query = dynamic_cast<db::Query *>(SourceDataSet))
        if (db::Transaction *tr = query->transaction(); tr && tr->InTransaction()) tr->CommitRetaining();
}

void TdmKannePvvKont::FreeModule()
{
    // What the run made, once it is over; entries the user saved one by one
    // in the entry window count too.
    QStringList numbers;
    for (const int nr : std::as_const(FPostedEntries))
        numbers << QString::number(nr);
    QString text;
    if (numbers.isEmpty())
        text = _(QStringLiteral("Ühtegi rida ei konteeritud."));
    else if (numbers.size() == 1)
        text = FillPlaces(_(QStringLiteral("Konteeritud 1 rida, kanne nr %s.")), { numbers.front() });
    else
        text = FillPlaces(_(QStringLiteral("Konteeritud %s rida, kanded nr %s.")),
            { QString::number(numbers.size()), numbers.join(QStringLiteral(", ")) });
    FPostedEntries.clear();
    ui::messageBox(ui::mtInformation, _(QStringLiteral("Pvv konteerimine")), text);
    TdmKanneDesktop::FreeModule();
}

bool TdmKannePvvKont::FirstSourceRow()
{
    FLines.clear();
    FLinePos = -1;
    if (!SourceDataSet || !SourceDataSet->Active()) return false;
    const db::Field *key = SourceDataSet->FindField(PvvLineKey);
    if (!key) return TdmKanneDesktop::FirstSourceRow();
    for (SourceDataSet->First(); !SourceDataSet->Eof(); SourceDataSet->Next())
        FLines.append(key->AsInteger());
    return NextSourceRow();
}

bool TdmKannePvvKont::NextSourceRow()
{
    if (!SourceDataSet || !SourceDataSet->Active()) return false;
    if (!SourceDataSet->FindField(PvvLineKey)) return TdmKanneDesktop::NextSourceRow();
    while (++FLinePos < FLines.size()) {
        SourceDataSet->Refresh();
        // A line that has gone from the list since is passed over.
        if (SourceDataSet->Locate(PvvLineKey, FLines[FLinePos])) return PrepareSourceRow();
    }
    return false;
}
