#pragma once

#include "common/masterdata/ladumaindata.h"
#include "common/shell/dynmas.h"
#include "common/shell/helperfun.h"
#include "platform/rtl/datetime.h"

#include <QBuffer>
#include <QDateTime>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <type_traits>

class QIODevice;

// The key of a document kind: document type, transaction kind and document
// class (1 cash documents, 2 warehouse documents). Two keys are equal when
// both codes are equal exactly, letter case and blanks included, and the
// classes are equal.
struct strDokID {
    QString DOK_TYYP_KOOD;
    QString TEH_LIIK_KOOD;
    int DOK_KLASS = 0;

    bool operator==(const strDokID &other) const
    {
        return DOK_KLASS == other.DOK_KLASS && DOK_TYYP_KOOD == other.DOK_TYYP_KOOD
            && TEH_LIIK_KOOD == other.TEH_LIIK_KOOD;
    }
    bool operator!=(const strDokID &other) const { return !(*this == other); }
};

// The link to one stored item (screen form, posting description, print
// form): its id and where it is stored, 1 the common database, 2 the
// company's.
struct TKujundVormID {
    int Id = 0;
    int Source = 0;

    // Any other source, or an id of 0 or less, links to nothing.
    bool IsStored() const { return Id > 0 && (Source == 1 || Source == 2); }
    bool operator==(const TKujundVormID &other) const { return Id == other.Id && Source == other.Source; }
    bool operator!=(const TKujundVormID &other) const { return !(*this == other); }
};

// The parts of a description, as the stream provider is asked for them.
enum TDocDescPart : int {
    ddpPosting = 1,
    ddpPrintForm = 2,
    ddpScreenForm = 3,
};

// Reads one stored item for a description set: the part, the item's id,
// keep, the stamp and the source (1 common, 2 company database). With keep
// it gives nothing when the item's LAST_MOD is not later than the stamp;
// otherwise it writes that LAST_MOD into the stamp and gives the content as
// a readable device. Nothing when there is no such item.
using TDocStreamProvider = std::function<std::unique_ptr<QIODevice>(
    int part, int id, bool keep, rtl::TDateTime &stamp, int source)>;

// The stored-item part of a print-form entry.
template <class TStream> struct TKujundVormData {
    TKujundVormID Link;
    std::unique_ptr<TStream> Content; // none until loaded
    bool Loaded = false;
    rtl::TDateTime Stamp = 0; // LAST_MOD of what was loaded; 0 when nothing was
    bool Marked = false; // while the extra print forms are refreshed
};

// One print form of a description; an extra print form also has the id and
// name of its TEH_LIIK_TRYKIVORMID row.
struct TTrykiVormData : TKujundVormData<QBuffer> {
    int TEH_LIIK_TRYKIVORM_ID = 0;
    QString TEH_LIIK_TRYKIVORM_NIMI;

    const TKujundVormID &GetKey() const { return Link; }
};

// What a description set needs of the objects it reads stored items into:
// the posting description and the screen form of a kind. The document
// description classes derive from these, and the program that fills a set
// gives the set the makers of its own classes.
class TDocPostingDesc
{
public:
    virtual ~TDocPostingDesc() = default;
    virtual void ReadFrom(QIODevice &stream) = 0;
    virtual void WriteTo(QIODevice &stream) const = 0;
    // The kind the description belongs to.
    virtual void SetKindCodes(const QString &docType, const QString &kind) = 0;
    virtual void Clear() = 0;
};

class TDocScreenForm
{
public:
    virtual ~TDocScreenForm() = default;
    virtual void ReadFrom(QIODevice &stream) = 0;
    virtual void WriteTo(QIODevice &stream) const = 0;
    // Back to the class's built-in form (what a new object holds).
    virtual void ResetToDefault() = 0;
};

class TDocDescSetBase;

// The full description of one transaction kind: its settings from the kind's
// row, and its posting description, screen form and print forms, read from
// the database only when needed and shared with the kinds of the same set
// that use the same stored item. FullDocDesc adds the typed objects.
class TDocDesc
{
public:
    explicit TDocDesc(TDocDescSetBase &owner);
    virtual ~TDocDesc();
    TDocDesc(const TDocDesc &) = delete;
    TDocDesc &operator=(const TDocDesc &) = delete;

    // Takes the kind from the current row of the set's source (the kind's
    // columns, LISATRYKIVORMID_ARV the count of its extra print forms; the
    // extra print forms are read on the row's transaction). Without refresh
    // nothing stored is read; with refresh the extra print forms that are
    // gone are dropped, and the parts that were loaded are read again: a
    // part whose link changed always, the others only when their stored item
    // is newer than what was loaded. A print form whose link changed is
    // read on its next use.
    virtual void Load(db::Query &row, TDocStreamProvider provider, bool refresh);

    // The extra print form of the TEH_LIIK_TRYKIVORMID row; none for 0 or less.
    TTrykiVormData *FindPrintForm(int linkRowId);
    // Loads (keep false) or reloads when newer (keep true) the posting
    // description (ddpPosting) or the screen form (ddpScreenForm). A stored
    // item whose content cannot be read (a damaged stream, a newer format)
    // raises nothing: the part falls back to its built-in form (no posting
    // description), counts as loaded with the item's stamp, so that the
    // same item is not read again with keep, and the reason is kept in
    // ScreenFormError / PostingError for the program to tell the user. A
    // good read clears it. Errors of the provider itself are raised.
    void LoadPart(int part, bool keep);
    // The same for a print-form entry of this description.
    void LoadPrintForm(TTrykiVormData &entry, bool keep);
    // The print form for a document language (0 main, 1 second, 2 third)
    // or, with an alternative id above 0, that extra print form: a
    // language form missing or empty falls back to the second and then the
    // main one. Loaded on first use; none when what is found is empty or
    // the alternative is unknown. The stream stays the description's.
    QIODevice *PrintFormStream(int language, int alternativeId);

    strDokID GetKey() const { return { DOK_TYYP_KOOD, TEH_LIIK_KOOD, DocClass }; }

    bool ScreenFormLoaded = false;
    bool PostingLoaded = false;
    // Why the part's stored item could not be read; empty when it was read
    // or nothing was stored. ScreenFormErrorShown: the user has been told.
    QString ScreenFormError, PostingError;
    bool ScreenFormErrorShown = false;
    // Print forms in the three document languages (TRYKIVORM_ID/_OMA,
    // _2, _3), there from the start.
    std::array<std::unique_ptr<TTrykiVormData>, 3> PrintForms;
    // TEH_LIIK_TRYKIVORMID rows, keyed by their link.
    TIdDyn_mas<TTrykiVormData, TKujundVormID> ExtraPrintForms { true };
    TKujundVormID ScreenFormLink; // EKR_OMA, EKR_VORMI_ID
    TKujundVormID PostingLink; // KONT_OMA, KONT_ID
    QString DOK_TYYP_KOOD, TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_MENYYGRUPP_TIITEL; // trimmed
    const int DocClass;
    rtl::TDateTime ScreenFormStamp = 0;
    rtl::TDateTime PostingStamp = 0;
    bool Active = false; // TEH_LIIK_AKTIIVNE
    bool PostAtOnce = false; // KONTEERI_KOHE
    QString KOONDAB_TEH_LIIK;
    int TELL_OPT = 0;
    bool Intrastat = false; // ON_INTRASTAT_TEHING above 0
    QString ISTAT_TEH_LIIK_KOOD;
    bool Stale = false; // while the set is refreshed
    QDateTime LAST_MOD;
    bool INV_MAHA = false, INV_PEALE = false, KASITSI_KOOSTATAV = false, KASITSI_MUUDETAV = false,
         KASITSI_TULETATAV = false, AUT_YLEARV_KEELATUD = false;
    // The e-mail template of the kind; the e-mail templates overwrite it.
    int E_KIRJA_VORM_ID = 0;
    TDocDescSetBase *const Owner;
    TDocStreamProvider Provider;

protected:
    // The typed objects: whether there is one, write it out, make one when
    // there is none, read one from a stream, and go back to nothing (the
    // posting description is cleared and freed, the screen form reset to
    // its built-in form).
    virtual bool partExists(int part) const = 0;
    virtual void writePart(int part, QIODevice &stream) const = 0;
    virtual void ensurePart(int part) = 0;
    virtual void readPart(int part, QIODevice &stream) = 0;
    virtual void resetPart(int part) = 0;

private:
    std::unique_ptr<QIODevice> partStream(int part, bool keep, rtl::TDateTime &stamp);
    const TKujundVormID &linkOf(int part) const;
    bool &loadedOf(int part);
    rtl::TDateTime &stampOf(int part);
    QString &errorOf(int part);
    void readExtraPrintForms(db::Query &row, bool refresh);
};

// The name of the kind's extra print form; empty for an unknown id.
QString AltPrintFormName(TDocDesc &desc, int alternativeId);

// One set of descriptions: one per transaction kind of a document class,
// keyed by strDokID, in the order they were added.
class TDocDescSetBase
{
public:
    explicit TDocDescSetBase(int docClass);
    virtual ~TDocDescSetBase();
    TDocDescSetBase(const TDocDescSetBase &) = delete;
    TDocDescSetBase &operator=(const TDocDescSetBase &) = delete;

    const int DocClass;

    // Frees every description; the flags go back to false.
    void Clear();
    int Count() const { return m_items->Count(); }
    // Raises "Out of bounds" for an index outside 0 to Count() - 1.
    TDocDesc *ItemAt(int index) const { return (*m_items)[index]; }
    TDocDesc *FindDescAt(const strDokID &key) const { return m_items->FindObject(key); }
    // Takes the description out of the set and frees it.
    void Delete(int index);
    // Sets the flags below that the description's kind calls for.
    void NoteKindFlags(const TDocDesc &desc);

    bool HasConsolidatingKind = false; // a non-empty KOONDAB_TEH_LIIK
    bool HasOrderKind = false; // TELL_OPT 1 to 4
    bool HasSalesOrderKind = false; // TELL_OPT 1 or 2
    bool HasPurchaseOrderKind = false; // TELL_OPT 3 or 4
    bool Switch1 = false, Switch2 = false; // set by the warehouse program after loading
    bool HasIntrastatKind = false;

protected:
    TDocDesc *append(std::unique_ptr<TDocDesc> desc);

private:
    void clearFlags();
    std::unique_ptr<TIdDyn_mas<TDocDesc, strDokID>> m_items;
};

template <class TPosting, class TScreen> class DocDescSet;

// The description of one kind with its typed posting description and screen
// form: TPosting and TScreen have the members of TDocPostingDesc and
// TDocScreenForm.
template <class TPosting, class TScreen> class FullDocDesc : public TDocDesc
{
public:
    using Set = DocDescSet<TPosting, TScreen>;
    explicit FullDocDesc(Set &owner)
        : TDocDesc(owner)
        , m_set(&owner)
    {
    }

    std::unique_ptr<TPosting> Posting; // none until loaded
    std::unique_ptr<TScreen> ScreenForm; // none until loaded

protected:
    bool partExists(int part) const override { return part == ddpPosting ? bool(Posting) : bool(ScreenForm); }
    void writePart(int part, QIODevice &stream) const override
    {
        if (part == ddpPosting)
            Posting->WriteTo(stream);
        else
            ScreenForm->WriteTo(stream);
    }
    void ensurePart(int part) override
    {
        if (part == ddpPosting && !Posting) Posting = m_set->NewPosting();
        if (part == ddpScreenForm && !ScreenForm) ScreenForm = m_set->NewScreenForm();
    }
    void readPart(int part, QIODevice &stream) override
    {
        if (part == ddpPosting) {
            Posting->ReadFrom(stream);
            Posting->SetKindCodes(DOK_TYYP_KOOD, TEH_LIIK_KOOD);
        } else {
            ScreenForm->ReadFrom(stream);
        }
    }
    void resetPart(int part) override
    {
        if (part == ddpScreenForm) {
            ScreenForm->ResetToDefault();
        } else if (Posting) {
            Posting->Clear();
            Posting.reset();
        }
    }

private:
    Set *const m_set;
};

// The set of one document class with typed descriptions. A description's
// objects are made by MakePosting and MakeScreenForm; for classes that can
// be made as they are, the set makes them itself.
template <class TPosting, class TScreen> class DocDescSet : public TDocDescSetBase
{
public:
    using Desc = FullDocDesc<TPosting, TScreen>;
    explicit DocDescSet(int docClass)
        : TDocDescSetBase(docClass)
    {
    }

    Desc *Item(int index) const { return static_cast<Desc *>(ItemAt(index)); }
    Desc *FindDesc(const strDokID &key) const { return static_cast<Desc *>(FindDescAt(key)); }
    // A new, empty description at the end of the set.
    Desc *Add() { return static_cast<Desc *>(append(std::make_unique<Desc>(*this))); }

    std::function<std::unique_ptr<TPosting>()> MakePosting = defaultMaker<TPosting>();
    std::function<std::unique_ptr<TScreen>()> MakeScreenForm = defaultMaker<TScreen>();

    std::unique_ptr<TPosting> NewPosting() const { return make(MakePosting); }
    std::unique_ptr<TScreen> NewScreenForm() const { return make(MakeScreenForm); }

private:
    template <class T> static std::function<std::unique_ptr<T>()> defaultMaker()
    {
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            return [] { return std::make_unique<T>(); };
        else
            return {};
    }
    template <class T> static std::unique_ptr<T> make(const std::function<std::unique_ptr<T>()> &maker)
    {
        if (!maker)
            throw EAppError(QStringLiteral("The description set has no maker of its descriptions' objects"));
        return maker();
    }
};

// The sets of the master data module: their objects are the document
// description classes, which the program that fills the sets makes.
using TCashDocDescSet = DocDescSet<TDocPostingDesc, TDocScreenForm>;
using TStockDocDescSet = DocDescSet<TDocPostingDesc, TDocScreenForm>;

// Descriptions of the cash-document and warehouse-document transaction kinds.
// The master data module owns it (dmLaduMainData->DocDescs). The warehouse
// program fills the sets from quTehingudList; in the other programs they stay
// empty.
class TDocDescsModule
{
    TdmLaduMainData *const dm; // the owner

public:
    explicit TDocDescsModule(TdmLaduMainData &owner)
        : dm(&owner)
    {
    }
    // Sets the SQL, keys and handlers of the datasets below; the owner calls
    // it once, when all its areas exist.
    void Build();

    TCashDocDescSet CashDocDescs { 1 };
    TStockDocDescSet StockDocDescs { 2 };

    // The transaction kinds of the document class DOK_KLASS with their
    // description links, the menu group's title and LISATRYKIVORMID_ARV.
    db::Query quTehingudList { &dm->Main->dbFirma, &dm->trOmaTehingud };
    // Stored descriptions; their users set the text.
    db::Query quOmaTehingud { &dm->Main->dbFirma, &dm->trOmaTehingud };
    db::Query quYldTehingud { &dm->Main->dbMainData, &dm->trYldTehingud };
    // The change counters basedata_gen (VAL) and SETUP_PARAMS_CHANGE_VER
    // (SETUP_PARAMS_VAL), read without a step.
    db::Query quVerSQL { &dm->Main->dbFirma, &dm->Main->trLookups };
};
