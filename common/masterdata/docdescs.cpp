#include "common/masterdata/docdescs.h"

#include "platform/db/columns.h"
#include "platform/db/field.h"

#include <QIODevice>

namespace
{

const char *const PrintFormIdColumns[3] = { "TRYKIVORM_ID", "TRYKIVORM_ID_2", "TRYKIVORM_ID_3" };
const char *const PrintFormSourceColumns[3] = { "TRYKIVORM_OMA", "TRYKIVORM_OMA_2", "TRYKIVORM_OMA_3" };

void rewind(QIODevice &stream)
{
    if (!stream.isSequential()) stream.seek(0);
}

// A loaded print-form entry of another description that links the same
// stored item and holds its content.
const TTrykiVormData *loadedPrintForm(TDocDesc &other, const TKujundVormID &link)
{
    for (const auto &entry : other.PrintForms)
        if (entry->Link == link && entry->Loaded && entry->Content) return entry.get();
    const TTrykiVormData *extra = other.ExtraPrintForms.FindObject(link);
    if (extra && extra->Loaded && extra->Content) return extra;
    return nullptr;
}

} // namespace

// --- a description ---------------------------------------------------------------------------

TDocDesc::TDocDesc(TDocDescSetBase &owner)
    : DocClass(owner.DocClass)
    , Owner(&owner)
{
    for (auto &entry : PrintForms)
        entry = std::make_unique<TTrykiVormData>();
}

TDocDesc::~TDocDesc() = default;

void TDocDesc::Load(db::Query &row, TDocStreamProvider provider, bool refresh)
{
    Provider = std::move(provider);
    Stale = false;

    DOK_TYYP_KOOD = db::col::trimmed(row, "DOK_TYYP_KOOD");
    TEH_LIIK_KOOD = db::col::trimmed(row, "TEH_LIIK_KOOD");
    TEH_LIIK_NIMI = db::col::trimmed(row, "TEH_LIIK_NIMI");
    KOONDAB_TEH_LIIK = db::col::trimmed(row, "KOONDAB_TEH_LIIK");
    ISTAT_TEH_LIIK_KOOD = db::col::trimmed(row, "ISTAT_TEH_LIIK_KOOD");
    DOK_MENYYGRUPP_TIITEL = db::col::trimmed(row, "DOK_MENYYGRUPP_TIITEL");
    Active = db::col::integer(row, "TEH_LIIK_AKTIIVNE") != 0;
    PostAtOnce = db::col::integer(row, "KONTEERI_KOHE") != 0;
    TELL_OPT = db::col::integer(row, "TELL_OPT");
    Intrastat = db::col::integer(row, "ON_INTRASTAT_TEHING") > 0;
    INV_MAHA = db::col::integer(row, "INV_MAHA") == 1;
    INV_PEALE = db::col::integer(row, "INV_PEALE") == 1;
    KASITSI_KOOSTATAV = db::col::integer(row, "KASITSI_KOOSTATAV") == 1;
    KASITSI_MUUDETAV = db::col::integer(row, "KASITSI_MUUDETAV") == 1;
    KASITSI_TULETATAV = db::col::integer(row, "KASITSI_TULETATAV") == 1;
    AUT_YLEARV_KEELATUD = db::col::integer(row, "AUT_YLEARV_KEELATUD") == 1;
    E_KIRJA_VORM_ID = db::col::integer(row, "E_KIRJA_VORM_ID");
    LAST_MOD = row.FieldByName(QStringLiteral("LAST_MOD"))->AsDateTime();

    // A changed link counts as a change only for a refresh: a first load
    // reads nothing anyway.
    const TKujundVormID screenLink { db::col::integer(row, "EKR_VORMI_ID"),
        db::col::integer(row, "EKR_OMA") };
    bool screenChanged = false;
    if (screenLink != ScreenFormLink) {
        ScreenFormLink = screenLink;
        screenChanged = refresh;
    }
    const TKujundVormID postingLink { db::col::integer(row, "KONT_ID"), db::col::integer(row, "KONT_OMA") };
    bool postingChanged = false;
    if (postingLink != PostingLink) {
        PostingLink = postingLink;
        postingChanged = refresh;
    }
    for (int i = 0; i < 3; ++i) {
        TTrykiVormData &entry = *PrintForms[size_t(i)];
        const TKujundVormID link { db::col::integer(row, PrintFormIdColumns[i]),
            db::col::integer(row, PrintFormSourceColumns[i]) };
        if (link == entry.Link) continue;
        entry.Link = link;
        if (refresh) entry.Loaded = false;
    }
    readExtraPrintForms(row, refresh);
    if (!refresh) return;

    for (int i = ExtraPrintForms.Count() - 1; i >= 0; --i) {
        TTrykiVormData *entry = ExtraPrintForms[i];
        if (!entry->Marked) continue;
        ExtraPrintForms.Remove(i);
        delete entry;
    }
    if (PostingLoaded) LoadPart(ddpPosting, !postingChanged);
    if (ScreenFormLoaded) LoadPart(ddpScreenForm, !screenChanged);
    for (auto &entry : PrintForms)
        if (entry->Loaded) LoadPrintForm(*entry, true);
    for (TTrykiVormData *entry : ExtraPrintForms)
        if (entry->Loaded) LoadPrintForm(*entry, true);
}

void TDocDesc::readExtraPrintForms(db::Query &row, bool refresh)
{
    for (TTrykiVormData *entry : ExtraPrintForms)
        entry->Marked = true;
    if (db::col::integer(row, "LISATRYKIVORMID_ARV") <= 0) return;

    db::SqlStatement forms(row.transaction());
    forms.setSQL(
        QStringLiteral("select TRYKIVORM_ID, TRYKIVORM_OMA, TEH_LIIK_TRYKIVORM_ID, TEH_LIIK_TRYKIVORM_NIMI\n"
                       "from TEH_LIIK_TRYKIVORMID\n"
                       "where TEH_LIIK_KOOD = :TEH_LIIK_KOOD\n"
                       "order by TEH_LIIK_TRYKIVORM_ID"));
    forms.ParamByName(QStringLiteral("TEH_LIIK_KOOD"))
        .setValue(row.FieldByName(QStringLiteral("TEH_LIIK_KOOD"))->Value());
    for (forms.ExecQuery(); !forms.Eof(); forms.Next()) {
        const TKujundVormID link { forms.AsInteger(0), forms.AsInteger(1) };
        const int linkRowId = forms.AsInteger(2);
        const QString name = forms.AsString(3);
        TTrykiVormData *entry = refresh ? FindPrintForm(linkRowId) : nullptr;
        if (entry) {
            entry->Marked = false;
            if (entry->Link != link) {
                entry->Link = link;
                entry->Loaded = false;
            }
            entry->TEH_LIIK_TRYKIVORM_NIMI = name;
            continue;
        }
        auto added = std::make_unique<TTrykiVormData>();
        added->Link = link;
        added->TEH_LIIK_TRYKIVORM_ID = linkRowId;
        added->TEH_LIIK_TRYKIVORM_NIMI = name;
        ExtraPrintForms.Insert(added.get(), -1);
        added.release();
    }
}

TTrykiVormData *TDocDesc::FindPrintForm(int linkRowId)
{
    if (linkRowId <= 0) return nullptr;
    for (TTrykiVormData *entry : ExtraPrintForms)
        if (entry->TEH_LIIK_TRYKIVORM_ID == linkRowId) return entry;
    return nullptr;
}

const TKujundVormID &TDocDesc::linkOf(int part) const
{
    return part == ddpPosting ? PostingLink : ScreenFormLink;
}

bool &TDocDesc::loadedOf(int part)
{
    return part == ddpPosting ? PostingLoaded : ScreenFormLoaded;
}

rtl::TDateTime &TDocDesc::stampOf(int part)
{
    return part == ddpPosting ? PostingStamp : ScreenFormStamp;
}

QString &TDocDesc::errorOf(int part)
{
    return part == ddpPosting ? PostingError : ScreenFormError;
}

// The stored item of the part: written out by another description of the
// set that has it loaded, else read by the provider. Nothing when the part
// links no stored item.
std::unique_ptr<QIODevice> TDocDesc::partStream(int part, bool keep, rtl::TDateTime &stamp)
{
    const TKujundVormID &link = linkOf(part);
    if (!link.IsStored()) return nullptr;
    for (int i = 0; i < Owner->Count(); ++i) {
        TDocDesc *other = Owner->ItemAt(i);
        // One whose item could not be read holds the built-in form, not the item.
        if (other == this || other->Stale || other->linkOf(part) != link || !other->loadedOf(part)
            || !other->partExists(part) || !other->errorOf(part).isEmpty())
            continue;
        auto copy = std::make_unique<QBuffer>();
        copy->open(QIODevice::ReadWrite);
        other->writePart(part, *copy);
        stamp = other->stampOf(part);
        rewind(*copy);
        return copy;
    }
    std::unique_ptr<QIODevice> stream
        = Provider ? Provider(part, link.Id, keep, stamp, link.Source) : nullptr;
    if (stream) rewind(*stream);
    return stream;
}

void TDocDesc::LoadPart(int part, bool keep)
{
    rtl::TDateTime stamp = stampOf(part);
    std::unique_ptr<QIODevice> stream = partStream(part, keep, stamp);
    // A kind always has a screen form: a new one is the class's built-in form.
    if (part == ddpScreenForm) ensurePart(part);
    if (stream) {
        ensurePart(part);
        try {
            readPart(part, *stream);
            errorOf(part).clear();
        } catch (const EAppError &e) {
            // What was read before the fault stays in the object; none of it is kept.
            resetPart(part);
            errorOf(part) = e.message();
            if (part == ddpScreenForm) ScreenFormErrorShown = false;
        }
        stampOf(part) = stamp;
    } else if (!keep) {
        resetPart(part);
        stampOf(part) = 0;
        errorOf(part).clear();
    }
    loadedOf(part) = true;
}

void TDocDesc::LoadPrintForm(TTrykiVormData &entry, bool keep)
{
    QByteArray content;
    bool found = false;
    rtl::TDateTime stamp = entry.Stamp;
    if (entry.Link.IsStored()) {
        for (int i = 0; i < Owner->Count() && !found; ++i) {
            TDocDesc *other = Owner->ItemAt(i);
            if (other == this || other->Stale) continue;
            if (const TTrykiVormData *shared = loadedPrintForm(*other, entry.Link)) {
                content = shared->Content->data();
                stamp = shared->Stamp;
                found = true;
            }
        }
        if (!found && Provider) {
            if (std::unique_ptr<QIODevice> stream
                = Provider(ddpPrintForm, entry.Link.Id, keep, stamp, entry.Link.Source)) {
                rewind(*stream);
                content = stream->readAll();
                found = true;
            }
        }
    }
    if (found) {
        if (!entry.Content) entry.Content = std::make_unique<QBuffer>();
        entry.Content->close();
        entry.Content->setData(content);
        entry.Stamp = stamp;
    } else if (!keep) {
        if (entry.Content) {
            entry.Content->close();
            entry.Content->setData(QByteArray());
        }
        entry.Stamp = 0;
    }
    entry.Loaded = true;
}

QIODevice *TDocDesc::PrintFormStream(int language, int alternativeId)
{
    auto usable = [this](TTrykiVormData *entry) -> QBuffer * {
        if (!entry) return nullptr;
        if (!entry->Loaded) LoadPrintForm(*entry, false);
        return entry->Content && !entry->Content->data().isEmpty() ? entry->Content.get() : nullptr;
    };
    if (alternativeId > 0) return usable(FindPrintForm(alternativeId));
    if (language == 2)
        if (QBuffer *third = usable(PrintForms[2].get())) return third;
    if (language == 1 || language == 2)
        if (QBuffer *second = usable(PrintForms[1].get())) return second;
    return usable(PrintForms[0].get());
}

QString AltPrintFormName(TDocDesc &desc, int alternativeId)
{
    const TTrykiVormData *entry = desc.FindPrintForm(alternativeId);
    return entry ? entry->TEH_LIIK_TRYKIVORM_NIMI : QString();
}

// --- a set -------------------------------------------------------------------------------------

TDocDescSetBase::TDocDescSetBase(int docClass)
    : DocClass(docClass)
    , m_items(std::make_unique<TIdDyn_mas<TDocDesc, strDokID>>(true))
{
}

TDocDescSetBase::~TDocDescSetBase()
{
    Clear();
}

void TDocDescSetBase::Clear()
{
    m_items->Clear();
    clearFlags();
}

void TDocDescSetBase::clearFlags()
{
    HasConsolidatingKind = false;
    HasOrderKind = false;
    HasSalesOrderKind = false;
    HasPurchaseOrderKind = false;
    Switch1 = false;
    Switch2 = false;
    HasIntrastatKind = false;
}

void TDocDescSetBase::Delete(int index)
{
    TDocDesc *desc = ItemAt(index);
    m_items->Remove(index);
    delete desc;
}

void TDocDescSetBase::NoteKindFlags(const TDocDesc &desc)
{
    if (!desc.KOONDAB_TEH_LIIK.isEmpty()) HasConsolidatingKind = true;
    if (desc.TELL_OPT >= 1 && desc.TELL_OPT <= 4) HasOrderKind = true;
    if (desc.TELL_OPT == 1 || desc.TELL_OPT == 2) HasSalesOrderKind = true;
    if (desc.TELL_OPT == 3 || desc.TELL_OPT == 4) HasPurchaseOrderKind = true;
    if (desc.Intrastat) HasIntrastatKind = true;
}

TDocDesc *TDocDescSetBase::append(std::unique_ptr<TDocDesc> desc)
{
    m_items->Insert(desc.get(), -1);
    return desc.release();
}

// --- the module ------------------------------------------------------------------------------

void TDocDescsModule::Build()
{
    quTehingudList.Name = QStringLiteral("quTehingudList");
    quTehingudList.setSQL(QStringLiteral(
        "select T.DOK_TYYP_KOOD, T.TEH_LIIK_KOOD, T.TEH_LIIK_NIMI, T.KONT_ID, T.KONT_OMA, T.EKR_VORMI_ID,\n"
        "  T.EKR_OMA, T.TRYKIVORM_ID, T.TRYKIVORM_OMA, T.TRYKIVORM_ID_2, T.TRYKIVORM_OMA_2,\n"
        "  T.TRYKIVORM_ID_3, T.TRYKIVORM_OMA_3, T.AKTIIVNE as TEH_LIIK_AKTIIVNE, T.KONTEERI_KOHE,\n"
        "  T.KOONDAB_TEH_LIIK, T.TELL_OPT, T.ON_INTRASTAT_TEHING, T.ISTAT_TEH_LIIK_KOOD, T.LAST_MOD,\n"
        "  T.INV_MAHA, T.INV_PEALE, T.KASITSI_KOOSTATAV, T.KASITSI_MUUDETAV, T.KASITSI_TULETATAV,\n"
        "  T.AUT_YLEARV_KEELATUD, T.E_KIRJA_VORM_ID, T.DOK_MENYYGRUPP_ID, M.DOK_MENYYGRUPP_TIITEL,\n"
        "  (select count(*) from TEH_LIIK_TRYKIVORMID P where P.TEH_LIIK_KOOD = T.TEH_LIIK_KOOD)\n"
        "    as LISATRYKIVORMID_ARV\n"
        "from TEH_LIIK T\n"
        "join DOK_TYYP D on D.DOK_TYYP_KOOD = T.DOK_TYYP_KOOD\n"
        "left join DOK_MENYYGRUPP M on M.DOK_MENYYGRUPP_ID = T.DOK_MENYYGRUPP_ID\n"
        "where D.DOK_KLASS = :DOK_KLASS\n"
        "order by T.DOK_MENYYGRUPP_ID, T.TEH_LIIK_KOOD"));
    quTehingudList.ReadOnly = true;

    quOmaTehingud.Name = QStringLiteral("quOmaTehingud");
    quYldTehingud.Name = QStringLiteral("quYldTehingud");

    quVerSQL.Name = QStringLiteral("quVerSQL");
    quVerSQL.setSQL(QStringLiteral("select VAL, SETUP_PARAMS_VAL from MUUTUSTE_LOENDURID"));
    quVerSQL.ReadOnly = true;
}
