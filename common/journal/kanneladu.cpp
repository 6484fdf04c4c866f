// The entry module as the warehouse program runs it: the document's rows in
// the warehouse subledger, the contact-person cache, currency names, the
// partner's person type and the small dataset routines of the document
// modules and their windows.

#include "common/dbcore/maindata.h"
#include "common/dbcore/referencecaches.h"
#include "common/finders/otsija.h"
#include "common/journal/kanne.h"
#include "common/journal/kanneprogram.h"
#include "common/journal/reskontrakanne.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "platform/db/dataset.h"
#include "platform/db/transaction.h"
#include "platform/rtl/scopeguard.h"

#include <QCoreApplication>

// --- the program

namespace kanne
{

namespace
{
// A static inside a function is set up on first use, so the kind can be read or set during program
// start without depending on the order in which files initialise. Until SetProgramKind is called
// the answer is Finance.
TProgramKind &programKind()
{
    static TProgramKind kind = TProgramKind::Finance;
    return kind;
}
} // namespace

void SetProgramKind(TProgramKind kind)
{
    programKind() = kind;
}

TProgramKind ProgramKind()
{
    return programKind();
}

} // namespace kanne

// --- the subledger module

TReskontraKanneModule::TReskontraKanneModule(QObject *owner)
    : QObject(owner)
{
}

TReskontraKanneModule::~TReskontraKanneModule() = default;

// GetResModule takes one reference for the entry module that keeps the pointer, and
// ReleaseResModule gives it back.
int TReskontraKanneModule::AddRef()
{
    return ++FRefCount;
}

// The module deletes itself when the count reaches 0. The count is copied first because members
// may not be read after the delete, and a caller that gets 0 must drop its pointer.
int TReskontraKanneModule::Release()
{
    const int left = --FRefCount;
    if (left <= 0) delete this;
    return left;
}

namespace
{
// The maker starts empty. HasResModuleMaker then answers false and GetResModule throws.
TdmKanne::TResModuleMaker &resModuleMaker()
{
    static TdmKanne::TResModuleMaker maker;
    return maker;
}
} // namespace

// Affects modules made from now on. An entry module that already holds a subledger module keeps it
// until ReleaseResModule.
void TdmKanne::InstallResModuleMaker(TResModuleMaker maker)
{
    resModuleMaker() = std::move(maker);
}

bool TdmKanne::HasResModuleMaker()
{
    return bool(resModuleMaker());
}

// Looks without creating, so it can give null where GetResModule would make the module or throw.
TReskontraKanneModule *TdmKanne::ResModule() const
{
    return static_cast<TReskontraKanneModule *>(FResModule.data());
}

TReskontraKanneModule *TdmKanne::GetResModule()
{
    if (FResModule) return ResModule();
    if (!resModuleMaker()) throw EAppError(_(QStringLiteral("Laoreskontra ei ole saadaval")));
    // The application object becomes the owner. If the maker returns null, nothing is stored, so
    // the next call tries again.
    TReskontraKanneModule *made = resModuleMaker()(QCoreApplication::instance());
    if (!made) throw EAppError(_(QStringLiteral("Laoreskontra ei ole saadaval")));
    made->AddRef();
    FResModule = made;
    return made;
}

void TdmKanne::ReleaseResModule()
{
    // While the application ends it frees the module itself, as its owner.
    if (!FResModule || QCoreApplication::closingDown()) return;
    TReskontraKanneModule *module = ResModule();
    // The member is cleared before Release because Release may delete the module, and no stale
    // pointer should be reachable while that happens.
    FResModule = nullptr;
    module->Release();
}

// PostReskontra and CancelReskontra both ask this first, so a program that writes no subledger
// rows does not try to delete them either.
bool TdmKanne::KeepsSubledgerRows()
{
    return kanne::WarehouseProgram() && Main.UsesSubledger && GetResOpt(1) != 0;
}

void TdmKanne::PostReskontra(bool flag)
{
    if (!KeepsSubledgerRows()) return;
    LoadAlusDokAndmed();
    TReskontraKanneModule *module = GetResModule();
    // The rows go into the posting's own transaction: a posting that fails
    // afterwards takes them back with the document.
    if (!trKanne.Active()) trKanne.StartTransaction();
    module->LendTransaction(&trKanne);
    // The module only borrows the transaction. The guard takes it back on the error path too, so
    // the module does not keep a pointer to a transaction that belongs to this object.
    rtl::ScopeGuard giveBack([module] { module->LendTransaction(nullptr); });
    module->MakeRowsFromEntry(AlusDok, flag, flag);
    SetDokResIDs(AlusDok.ResVID, AlusDok.ResLaekID);
}

void TdmKanne::CancelReskontra()
{
    if (!KeepsSubledgerRows()) return;
    TReskontraKanneModule *module = GetResModule();
    // A transaction started here is not committed here. The deletion becomes final with the
    // caller's commit and disappears with its rollback.
    if (!trKanne.Active()) trKanne.StartTransaction();
    module->LendTransaction(&trKanne);
    rtl::ScopeGuard giveBack([module] { module->LendTransaction(nullptr); });
    module->DeleteForDocument(GetResOpt(1), GetDokKlass(), 0, GetDokID());
}

// --- contact persons, currencies, partners

std::shared_ptr<KontaktIsikData> TdmKanne::GetKontaktIsikData(int isikId)
{
    // Only found persons are cached. A failed lookup gives null and is repeated on the next call,
    // so a person added later is found.
    if (isikId <= 0) return nullptr;
    if (!KontaktIsikCache)
        KontaktIsikCache = std::make_unique<TSharedCache<KontaktIsikData>>(KontaktIsikCacheLimit);
    if (auto cached = KontaktIsikCache->Find(isikId)) return cached;
    if (!dmOtsija) return nullptr;
    QString fullName;
    if (!dmOtsija->IsikKoguNimi(isikId, trKanne, fullName)) return nullptr;
    auto record = std::make_shared<KontaktIsikData>();
    record->Id = isikId;
    record->Name = fullName;
    KontaktIsikCache->Add(record);
    return record;
}

QString TdmKanne::GetValNimi(const QString &valKood)
{
    // The code is trimmed before the lookup, so "EUR " finds the same name as "EUR". A blank code
    // or missing caches gives an empty text.
    const QString kood = valKood.trimmed();
    if (kood.isEmpty() || !Main.Caches) return QString();
    return Main.Caches->GetCurrencyName(kood);
}

int TdmKanne::GetPartnerIsikuTyyp(int partId)
{
    const auto partner = GetPartnerData(partId);
    // A partner that cannot be loaded answers -2, which stays apart from the person types 0, 1 and
    // 2 used by the sales-tax rule.
    return partner ? partner->Values.personType : -2;
}

// --- dataset routines

void TdmKanne::PostPendingEdits(db::DataSet &dataSet)
{
    // A closed or merely browsed dataset is left alone, so callers need not check its state first.
    if (dataSet.Active() && dataSet.Editing()) dataSet.Post();
}

void TdmKanne::CancelPendingEdits(db::DataSet &dataSet)
{
    if (dataSet.Active() && dataSet.Editing()) dataSet.Cancel();
}

void TdmKanne::CloseDataSetSaving(db::DataSet &dataSet)
{
    if (!dataSet.Active()) return;
    // Pending edits are posted before the close so that they are not lost. If the post throws, the
    // dataset stays open with the edit still in it.
    PostPendingEdits(dataSet);
    dataSet.Close();
}
