// The rules of the warehouse document's fields: typed codes and names turned
// into ids through the finder, typed dates and amounts checked (an amount may
// be a small calculation), the head's dependent fields kept consistent when a
// value changes, and coded values shown as names. Every typed value reaches
// the database only as a bound parameter of the finder's lookups.

#include "common/dbcore/codetexts.h"
#include "common/dbcore/tradelookups.h"
#include "common/finders/otsija.h"
#include "common/journal/kannecache.h"
#include "common/masterdata/ladumaindata.h"
#include "common/masterdata/vatrates.h"
#include "common/shell/conversions.h"
#include "common/shell/language.h"
#include "platform/db/columns.h"
#include "platform/db/dberror.h"
#include "platform/db/field.h"
#include "platform/rtl/scopeguard.h"
#include "platform/ui/uiservice.h"
#include "warehouse/documents/ldokdesktop.h"
#include "warehouse/finder/otsijaladu.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <utility>

namespace warehouse
{

namespace
{

// Adds a rule to an event without losing the handlers already there: the earlier handler runs
// first, then the new one. If the earlier one throws, the new one is skipped. Nothing recognises a
// repeat, so chaining the same rule twice makes it run twice; the binding code below guards
// against that for fields.
template <class Fn, class Mine> void ChainRule(Fn &event, Mine mine)
{
    // The old handler is moved out before the event is assigned again, because the new handler
    // owns it and calls it from inside.
    Fn prev = std::move(event);
    event = [prev = std::move(prev), mine = std::move(mine)](auto &...args) {
        if (prev) prev(args...);
        mine(args...);
    };
}

// Text of spaces alone counts as empty, so typing blanks into a field is handled as clearing it.
bool Blank(const QString &text)
{
    return text.trimmed().isEmpty();
}

// A missing field and a NULL value both come back as an empty string, so optional columns need no
// test of their own at the call.
QString Trimmed(const db::Field *field)
{
    return field && !field->IsNull() ? field->AsString().trimmed() : QString();
}

// Returns 0 for a missing field and for NULL alike. Callers that must tell NULL from a stored 0
// have to ask the field itself.
int IntOf(const db::Field *field)
{
    return field && !field->IsNull() ? field->AsInteger() : 0;
}

// Leaves a field that is already NULL alone, so clearing an empty field writes nothing.
void ClearWhenSet(db::Field &field)
{
    if (!field.IsNull()) field.Clear();
}

// Null when no finder exists or when the current one is not the warehouse kind, so callers test
// the result before searching.
TdmOtsijaLadu *LaduOtsija()
{
    return dynamic_cast<TdmOtsijaLadu *>(dmOtsija);
}

void ShowMaaraPartner()
{
    ui::messageBox(ui::mtError, _(QStringLiteral("VIGA")), _(QStringLiteral("Määra partner")), ui::mbOK);
}

} // namespace

// --- binding

void TdmLDokDesktop::BindFieldRules()
{
    // The order matters: the rules are bound first, then the opened document's own values become
    // the baseline that HeadIstatChange and HeadPartIdChange compare with. Without the reset, the
    // first change in this document would be measured against the previous one.
    ChainRule(quLDokHead.AfterOpen, [this](db::DataSet &ds) {
        BindHeadFieldRules();
        EelmIstatTehLiik
            = ds.IsEmpty() ? QString() : Trimmed(ds.FindField(QStringLiteral("ISTAT_TEH_LIIK_KOOD")));
        EelmPartId = ds.IsEmpty() ? 0 : IntOf(ds.FindField(QStringLiteral("PART_ID")));
    });
    // The rows' rules are tied to field objects, so every open passes through the binding again;
    // fields bound earlier are recognised there and not chained twice.
    ChainRule(quLDokRead.AfterOpen, [this](db::DataSet &) { BindRowFieldRules(); });
    // The head changes only while the document is being edited; the window
    // never offers it otherwise, so the refusal says nothing.
    for (db::DataSet::Event *before :
        { &quLDokHead.BeforeInsert, &quLDokHead.BeforeEdit, &quLDokHead.BeforeDelete })
        ChainRule(*before, [this](db::DataSet &) {
            // Handlers chained earlier on the same event have already run when the abort is
            // thrown.
            if (!FEditable) throw db::Abort();
        });
    for (db::DataSet::Event *after : { &quLDokLisa.AfterPost, &quLDokLisa.AfterDelete })
        ChainRule(*after, [this](db::DataSet &) {
            // Extra rows are committed as soon as they are posted or deleted. The commit takes in
            // everything pending in trKanne, not just the extra row, and the retaining form keeps
            // the transaction usable afterwards.
            if (trKanne.InTransaction()) trKanne.CommitRetaining();
        });

    const auto vatRows = [this](db::DataSet &ds) {
        db::Field *km = ds.FindField(QStringLiteral("KM_ID"));
        // FFieldRuleFields remembers every field that has received its rules, for the head, the
        // rows and this VAT table together; a field found there is left as it is when the table
        // opens again.
        if (!km || std::find(FFieldRuleFields.begin(), FFieldRuleFields.end(), km) != FFieldRuleFields.end())
            return;
        FFieldRuleFields.push_back(km);
        km->OnSetText = [this](db::Field &f, const QString &text) { KmIdSetText(f, text); };
        // The display flag is ignored: the rate's code is shown in the editor too, so the text
        // that comes back to KmIdSetText is a code and not the stored id.
        km->OnGetText = [this](const db::Field &f, bool) {
            return f.IsNull() ? QString() : LaduData.Vat->GetVatRateCode(f.AsInteger());
        };
    };
    ChainRule(quLDokKM.AfterOpen, vatRows);
    ChainRule(quLDokLog.AfterOpen, [this](db::DataSet &ds) {
        db::Field *f = ds.FindField(QStringLiteral("TOIMING"));
        // Set only when the field has no display rule yet, so a rule given elsewhere wins and a
        // second open changes nothing.
        if (f && !f->OnGetText) f->OnGetText = &TCodeTextsModule::OnDokLogToimingGetText;
    });
    ChainRule(quMasterID.AfterOpen, [](db::DataSet &ds) {
        db::Field *f = ds.FindField(QStringLiteral("DOK_TEG_NIMI"));
        if (!f || f->OnGetText) return;
        // The shown name is put together from other columns of the same row, so it follows the row
        // the dataset stands on. Outside display the stored text is returned unchanged.
        f->OnGetText = [](const db::Field &field, bool display) {
            if (!display) return field.AsString();
            const db::DataSet *owner = field.dataSet();
            return TdmLDokDesktop::DocDisplayName(field.AsString(), db::col::text(*owner, "DOK_TYYP_KOOD"),
                db::col::text(*owner, "DOK_TEG_NR"), db::col::text(*owner, "DOK_NR"));
        };
    });
}

// Runs a rule with SetByCode raised, so that a guarded rule triggered by the first one's own
// writes does nothing instead of searching or checking again. A call made while the flag is up is
// dropped, not postponed. The flag is lowered even when the rule throws.
void TdmLDokDesktop::Guarded(const std::function<void()> &rule)
{
    if (SetByCode) return;
    SetByCode = true;
    auto release = rtl::onScopeExit([this] { SetByCode = false; });
    rule();
}

// Besides answering, this shows the message, so callers simply return when it is true. The head
// must have a PART_ID column, because it is fetched with FieldByName.
bool TdmLDokDesktop::PartnerMissing()
{
    if (!quLDokHead.FieldByName(QStringLiteral("PART_ID"))->IsNull()) return false;
    ShowMaaraPartner();
    return true;
}

// Every document opens the head again, mostly with the fields of the last
// binding, all of which carry their rules from it: each name would find its
// field among those bound.
bool TdmLDokDesktop::HeadRulesInPlace() const
{
    // The comparison goes position by position over all head fields, including those without
    // rules. A different count, order, field object or name makes the binding run again.
    const db::DataSet &ds = quLDokHead;
    if (FHeadRulesBoundTo.size() != size_t(ds.FieldCount())) return false;
    for (int i = 0; i < ds.FieldCount(); ++i) {
        const db::Field *f = ds.Fields(i);
        const auto &[bound, name] = FHeadRulesBoundTo[size_t(i)];
        if (f != bound || f->FieldName() != name) return false;
    }
    return true;
}

void TdmLDokDesktop::BindHeadFieldRules()
{
    // Before the first binding the remembered list is empty, so a head with fields never passes
    // this test by accident.
    if (HeadRulesInPlace()) return;
    db::DataSet &ds = quLDokHead;
    // A field gets its rules once; within this call it may be taken again.
    std::vector<db::Field *> fresh;
    // Gives the field only while this call may still add rules to it. Null means either that the
    // query has no such column or that an earlier call has already bound the field; in both cases
    // the caller skips it.
    const auto take = [&](const char *name) -> db::Field * {
        db::Field *f = ds.FindField(QLatin1String(name));
        if (!f) return nullptr;
        if (std::find(fresh.begin(), fresh.end(), f) != fresh.end()) return f;
        if (std::find(FFieldRuleFields.begin(), FFieldRuleFields.end(), f) != FFieldRuleFields.end())
            return nullptr;
        FFieldRuleFields.push_back(f);
        fresh.push_back(f);
        return f;
    };
    // Plain assignment, unlike ChainRule: the typed-text handler replaces whatever was there,
    // since just one rule can decide what typed text means.
    const auto setText = [&](const char *name, void (TdmLDokDesktop::*rule)(db::Field &, const QString &)) {
        if (db::Field *f = take(name))
            f->OnSetText
                = [this, rule](db::Field &field, const QString &text) { (this->*rule)(field, text); };
    };

    if (db::Field *f = take("VAL_KOOD"))
        f->OnSetText = [this](db::Field &field, const QString &text) {
            Guarded([&] {
                if (Blank(text)) {
                    field.Clear();
                    return;
                }
                // Without a finder the typed code is taken as it stands. An empty search result,
                // or the code the field already holds, leaves the field untouched and so starts no
                // change rules.
                const QString kood = dmOtsija ? dmOtsija->FindValuuta(text, &trKanne) : text.trimmed();
                if (!kood.isEmpty() && kood != Trimmed(&field)) field.setAsString(kood);
            });
        };
    setText("PART_ID", &TdmLDokDesktop::HeadPartIdSetText);
    setText("PART_KOHT_ID", &TdmLDokDesktop::HeadPartKohtIdSetText);
    setText("AGENT_ID", &TdmLDokDesktop::HeadAgentIdSetText);
    setText("LEPING_ID", &TdmLDokDesktop::HeadLepingIdSetText);
    if (db::Field *f = take("ISIK_ID"))
        f->OnSetText = [this](db::Field &field, const QString &text) {
            // The partner is asked for before anything else, so without one even emptying the
            // contact person only brings up the message.
            if (PartnerMissing()) return;
            Guarded([&] { OnSetInputTextCheck(field, text); });
        };
    for (const char *name : { "PROJEKT_ID", "OBJKL_KOOD", "W_TRANSPORT_METHODS_ID", "ISTAT_TEH_LIIK_KOOD",
             "INCOTERM_KOOD", "TRANSP_LIIK_ID" })
        if (db::Field *f = take(name))
            f->OnSetText = [this](db::Field &field, const QString &text) {
                Guarded([&] { OnSetInputTextCheck(field, text); });
            };
    if (db::Field *f = take("DOK_KUUP")) {
        f->OnSetText = [this](db::Field &field, const QString &text) { CheckDate(&field, text); };
        // The base currency depends on the document's date, so it is looked up again when the date
        // changes. If the lookup gives EUR and PVAL_KOOD holds EEK, EUR is written; if it holds
        // EUR with trailing spaces, the trimmed values match and nothing is written.
        ChainRule(f->OnChange, [this](db::Field &field) {
            if (field.IsNull()) return;
            const QString baas = Main.GetBaseCurrency(field.AsDate());
            db::Field *pval = quLDokHead.FieldByName(QStringLiteral("PVAL_KOOD"));
            if (!baas.isEmpty() && baas != Trimmed(pval)) pval->setAsString(baas);
        });
    }
    for (const char *name : { "DOK_KUUP_2", "DOK_KUUP_3", "ETTEMAKS_LAEKUNUD_KUUP", "MAKSUSTAMIS_KUUP",
             "MAKSETAHTAEG", "TARNETAHTAEG" })
        if (db::Field *f = take(name))
            f->OnSetText = [this](db::Field &field, const QString &text) {
                Guarded([&] { LaduData.OnDateFieldSetText(field, text); });
            };
    for (const char *name : { "SOODUSTUS", "YMARDUS_VAL", "ETTEMAKSU_PROTSENT", "ETTEMAKS_VAL", "ETTEMAKS",
             "ETTEMAKS_LAEKUNUD_VAL", "ETTEMAKS_LAEKUNUD", "ETTEMAKS_LAEKUNUD_KMTA_VAL",
             "ETTEMAKS_LAEKUNUD_KMTA", "KLIENT_MAKSIS_VAL", "KLIENDILE_TAGASI_VAL", "KOKKU_KMGA_VAL",
             "YLD_KULUD_VAL" })
        if (db::Field *f = take(name))
            f->OnSetText = [this](db::Field &field, const QString &text) {
                Guarded([&] { LaduData.OnNumericFieldSetText(field, text); });
            };
    // The footer's "Seisund:" names the version's state as the journal does.
    if (db::Field *f = take("STATE")) f->OnGetText = &TCodeTextsModule::OnDokStateFieldGetText;
    for (const char *name : { "L_DOK_KIRJELDUS1", "L_DOK_KIRJELDUS2", "L_DOK_KIRJELDUS3" })
        if (db::Field *f = take(name)) {
            // The text is stored as typed, with its spaces and line breaks; only text that is
            // blank altogether becomes NULL.
            f->OnSetText = [](db::Field &field, const QString &text) {
                if (Blank(text))
                    field.Clear();
                else
                    field.setAsString(text);
            };
            f->OnGetText = [](const db::Field &field, bool display) {
                const QString value = field.IsNull() ? QString() : field.AsString();
                // The prompt appears in display only. The editor receives an empty string,
                // otherwise the prompt itself could be saved as the explanation.
                if (Blank(value)) return display ? _(QStringLiteral("(kirjuta selgitus)")) : QString();
                if (!display) return value;
                QString line = value;
                // For display each line break character becomes one space, so a value with CR and
                // LF between two words shows two spaces there. This works on a copy; the editor
                // still gets the original breaks.
                line.replace(QLatin1Char('\r'), QLatin1Char(' '))
                    .replace(QLatin1Char('\n'), QLatin1Char(' '));
                return line;
            };
        }

    // Lets a field that got its typed-text rule above receive change and display rules as well,
    // because take hands out the same field again within one call.
    const auto bindOnce = [&](const char *name, const auto &bind) {
        if (db::Field *f = take(name)) bind(*f);
    };
    bindOnce("PART_ID", [this](db::Field &f) {
        ChainRule(f.OnChange, [this](db::Field &field) { HeadPartIdChange(field); });
    });
    bindOnce("PART_KOHT_ID", [this](db::Field &f) {
        ChainRule(f.OnChange, [this](db::Field &field) {
            const int koht = IntOf(&field);
            if (koht <= 0) return;
            // The cached place is dropped before the lookup, so the data fetched next does not
            // come from an entry read earlier.
            InvalidateCache(kanne::ikPartneriKoht, QString::number(koht));
            GetPartKohtData(koht);
        });
    });
    bindOnce("LEPING_ID", [this](db::Field &f) {
        ChainRule(f.OnChange, [this](db::Field &field) { HeadLepingIdChange(field); });
    });
    bindOnce("ISTAT_TEH_LIIK_KOOD", [this](db::Field &f) {
        ChainRule(f.OnChange, [this](db::Field &field) { HeadIstatChange(field); });
        // Display shows the name, while the editor gets the stored code, the form in which a typed
        // value is checked. The other coded head fields below follow the same split.
        f.OnGetText = [this](const db::Field &field, bool display) {
            if (field.IsNull()) return QString();
            return display ? Main.TradeLookups->GetIntrastatKindName(field.AsString()) : field.AsString();
        };
    });
    bindOnce("INCOTERM_KOOD", [this](db::Field &f) {
        f.OnGetText = [this](const db::Field &field, bool display) {
            if (field.IsNull()) return QString();
            return display ? Main.TradeLookups->GetIncotermName(field.AsString(), 0) : field.AsString();
        };
    });
    bindOnce("INCOTERM_KOHT", [this](db::Field &f) {
        f.OnGetText = [this](const db::Field &field, bool display) {
            const QString stored = field.IsNull() ? QString() : field.AsString();
            const QString kood = Trimmed(quLDokHead.FindField(QStringLiteral("INCOTERM_KOOD")));
            // The delivery term's usual place is shown in brackets while no place has been
            // entered. It is a hint for display and is never written to the field; the editor
            // stays empty.
            if (display && !kood.isEmpty() && Blank(stored))
                return QLatin1Char('(') + Main.TradeLookups->GetIncotermPlace(kood) + QLatin1Char(')');
            return stored;
        };
    });
    bindOnce("TRANSP_LIIK_ID", [this](db::Field &f) {
        f.OnGetText = [this](const db::Field &field, bool display) {
            if (field.IsNull()) return QString();
            return display ? Main.TradeLookups->GetTransportKindName(field.AsInteger()) : field.AsString();
        };
    });
    bindOnce("W_TRANSPORT_METHODS_ID", [this](db::Field &f) {
        f.OnGetText = [this](const db::Field &field, bool display) {
            if (field.IsNull()) return QString();
            return display ? LaduData.TransportMethodName(field.AsString()) : field.AsString();
        };
    });
    // The list is rebuilt after all the rules are in place, and covers every field in its present
    // order, because HeadRulesInPlace compares the whole head against it.
    FHeadRulesBoundTo.clear();
    for (int i = 0; i < ds.FieldCount(); ++i)
        FHeadRulesBoundTo.emplace_back(ds.Fields(i), ds.Fields(i)->FieldName());
}

// The head fields each change rule bound above reads of the head, besides
// its own field (the rows' ones find no rows where this is asked).
bool TdmLDokDesktop::HeadRuleReads(const QString &field, QStringList &reads)
{
    // This table has to be kept in step with the OnChange rules by hand: a rule that starts
    // reading another head field needs it added here. An empty list means that the rule exists but
    // reads no other head field.
    static const QHash<QString, QStringList> known = {
        { QStringLiteral("DOK_KUUP"), { QStringLiteral("PVAL_KOOD") } },
        { QStringLiteral("PART_ID"),
            { QStringLiteral("PART_KOHT_ID"), QStringLiteral("ISIK_ID"), QStringLiteral("LEPING_ID") } },
        { QStringLiteral("PART_KOHT_ID"), {} },
        { QStringLiteral("LEPING_ID"), { QStringLiteral("PART_ID") } },
        { QStringLiteral("ISTAT_TEH_LIIK_KOOD"), {} },
    };
    const auto rule = known.constFind(field);
    // False means that the field has no change rule here, and reads is left as the caller passed
    // it.
    if (rule == known.constEnd()) return false;
    reads = *rule;
    return true;
}

// --- head: typed values

void TdmLDokDesktop::HeadPartIdSetText(db::Field &field, const QString &text)
{
    // A search that ends without an id, or a missing warehouse finder, keeps the present partner.
    // Only blank text clears it.
    Guarded([&] {
        if (Blank(text)) {
            ClearWhenSet(field);
            return;
        }
        TdmOtsijaLadu *otsija = LaduOtsija();
        const QString id = otsija ? otsija->FindPartnerByText(text, &trKanne, nullptr, nullptr) : QString();
        if (!id.trimmed().isEmpty()) field.setAsInteger(StrToIntChecked(id.trimmed()));
    });
}

void TdmLDokDesktop::HeadPartKohtIdSetText(db::Field &field, const QString &text)
{
    Guarded([&] {
        if (Blank(text)) {
            ClearWhenSet(field);
            return;
        }
        // Tested after the blank case, so a place can be removed even when the head has no
        // partner, while choosing one needs the partner that narrows the search.
        if (PartnerMissing() || !dmOtsija) return;
        const int partId = IntOf(quLDokHead.FindField(QStringLiteral("PART_ID")));
        const db::Field *nimi = quLDokHead.FindField(QStringLiteral("PART_NIMI"));
        const QString id
            = dmOtsija->FindPartneriKoht(text, &trKanne, partId, nimi ? nimi->AsString() : QString());
        if (!id.trimmed().isEmpty()) field.setAsInteger(StrToIntChecked(id.trimmed()));
    });
}

// A number is first tried as an agent's id: typing 12 stores 12 at once if GetAgentData knows it.
// An unknown number, a 0, or one too large for an int goes on to the finder as ordinary search
// text.
void TdmLDokDesktop::HeadAgentIdSetText(db::Field &field, const QString &text)
{
    Guarded([&] {
        bool number = false;
        const int id = text.trimmed().toInt(&number);
        if (number && id != 0 && GetAgentData(id)) {
            field.setAsInteger(id);
            return;
        }
        if (Blank(text)) {
            field.Clear();
            return;
        }
        TdmOtsijaLadu *otsija = LaduOtsija();
        const QString found = otsija ? otsija->FindAgent(text, &trKanne) : QString();
        if (!found.trimmed().isEmpty()) field.setAsInteger(StrToIntChecked(found.trimmed()));
    });
}

void TdmLDokDesktop::HeadLepingIdSetText(db::Field &field, const QString &text)
{
    Guarded([&] {
        if (Blank(text)) {
            ClearWhenSet(field);
            return;
        }
        if (!dmOtsija) return;
        // The contract list, narrowed to the head's partner.
        int partId = IntOf(quLDokHead.FindField(QStringLiteral("PART_ID")));
        QString name, out1, out2, out3;
        const QString id = dmOtsija
                               ->FindByKind(6, text.trimmed(), &trKanne, partId, name, true, false, out1,
                                   out2, out3, nullptr, QString())
                               .trimmed();
        // Choosing the contract already set writes nothing, so its data is not loaded again by the
        // change rule.
        if (!id.isEmpty() && id != Trimmed(&field)) field.setAsInteger(StrToIntChecked(id));
    });
}

// --- head: changes

void TdmLDokDesktop::HeadPartIdChange(db::Field &field)
{
    // Keeps place, contact person and contract in agreement with the new partner. This rule is not
    // guarded by SetByCode, so it also runs when code sets the partner, for example from a chosen
    // contract.
    const int partId = IntOf(&field);
    if (partId > 0) LoadPartnerData(partId);
    if (db::Field *koht = quLDokHead.FindField(QStringLiteral("PART_KOHT_ID")); koht && !koht->IsNull()) {
        const int kohtId = koht->AsInteger();
        const auto data = partId > 0 ? GetPartKohtData(kohtId) : nullptr;
        // A place stays only if it belongs to the new partner or to none. When the partner goes
        // from 7 to 9, a place with PartId 7 is cleared, while one with PartId 9 or 0 is kept.
        // Without a partner the place always goes.
        if (!data || (data->PartId != 0 && data->PartId != partId)) koht->Clear();
    }
    // The person is judged by whether the partner really changed, not by looking up the person's
    // own partner. Writing the same partner again therefore keeps the person.
    if (db::Field *isik = quLDokHead.FindField(QStringLiteral("ISIK_ID")); isik && !isik->IsNull())
        if (field.IsNull() || partId != EelmPartId) isik->Clear();
    // Unlike the place and the person, the contract survives the removal of the partner. With a
    // new partner it is cleared if its data can't be found or if it names a different partner.
    if (db::Field *leping = quLDokHead.FindField(QStringLiteral("LEPING_ID"));
        leping && !leping->IsNull() && !field.IsNull()) {
        const auto data = GetLepingData(leping->AsInteger());
        if (!data || (data->PartId > 0 && data->PartId != partId)) leping->Clear();
    }
    // Updated last, because the contact person's test above needs the previous partner.
    EelmPartId = partId;
}

// Loads the contract's data and fills in the partner when the head has none. Setting the partner
// starts HeadPartIdChange, which finds the contract's partner equal to the new one and so leaves
// the contract in place.
void TdmLDokDesktop::HeadLepingIdChange(db::Field &field)
{
    const int lepingId = IntOf(&field);
    if (lepingId <= 0) return;
    const auto data = LoadLepingData(true, lepingId);
    db::Field *part = quLDokHead.FieldByName(QStringLiteral("PART_ID"));
    // A partner already on the head is never replaced by the contract's.
    if (data && part->IsNull() && data->PartId > 0) part->setAsInteger(data->PartId);
}

// Carries a changed head code into the rows that held the old one. With the head going from A to
// B, a row with A becomes B, while rows with C or NULL stay. If the head is emptied, every row's
// code is cleared, C included.
void TdmLDokDesktop::HeadIstatChange(db::Field &field)
{
    const QString uus = Trimmed(&field);
    // The baseline moves on before the early return, so it stays right even when there are no rows
    // to update.
    const QString eelm = std::exchange(EelmIstatTehLiik, uus);
    if (eelm.isEmpty() || eelm == uus || !quLDokRead.Active() || quLDokRead.IsEmpty()) return;

    db::DataSet &rows = quLDokRead;
    // A row still being edited is posted while its handlers are attached, so the user's own
    // changes go through the normal post rules.
    if (rows.Editing()) rows.Post();
    const int current = rows.RecNo();
    rows.DisableControls();
    // The post handlers are taken off for the loop, so rewriting the code does not run them once
    // per row.
    auto beforePost = std::exchange(rows.BeforePost, {});
    auto afterPost = std::exchange(rows.AfterPost, {});
    // Runs on an exception as well: without it the rows would stay without their post handlers and
    // the grid's controls disabled. The row position is restored only if it still lies within the
    // record count.
    auto restore = rtl::onScopeExit([&] {
        rows.BeforePost = std::move(beforePost);
        rows.AfterPost = std::move(afterPost);
        if (current >= 0 && current < rows.RecordCount()) rows.setRecNo(current);
        rows.EnableControls();
    });
    for (rows.First(); !rows.Eof(); rows.Next()) {
        db::Field *kood = rows.FieldByName(QStringLiteral("ISTAT_TEH_LIIK_KOOD"));
        // A row with NULL never matches the old code, which is known to be non-empty here, so rows
        // that inherit the head's code go on inheriting.
        const bool change = uus.isEmpty() ? !kood->IsNull() : Trimmed(kood) == eelm;
        if (!change) continue;
        rows.Edit();
        if (uus.isEmpty())
            kood->Clear();
        else
            kood->setAsString(uus);
        rows.Post();
    }
}

// --- rows

void TdmLDokDesktop::BindRowFieldRules()
{
    db::DataSet &ds = quLDokRead;
    // A field gets its rules once; within this call it may be taken again.
    std::vector<db::Field *> fresh;
    const auto take = [&](const char *name) -> db::Field * {
        db::Field *f = ds.FindField(QLatin1String(name));
        if (!f) return nullptr;
        if (std::find(fresh.begin(), fresh.end(), f) != fresh.end()) return f;
        if (std::find(FFieldRuleFields.begin(), FFieldRuleFields.end(), f) != FFieldRuleFields.end())
            return nullptr;
        FFieldRuleFields.push_back(f);
        fresh.push_back(f);
        return f;
    };
    // Fetches a head value through the head field's own display rule, so an inherited value looks
    // in the row as it does in the head. A closed head gives an empty string.
    const auto headText = [this](const char *name, bool display) -> QString {
        const db::Field *f = quLDokHead.Active() ? quLDokHead.FindField(QLatin1String(name)) : nullptr;
        return f && !f->IsNull() ? f->Text(display) : QString();
    };

    if (db::Field *f = take("ART_ID")) {
        f->OnSetText = [this](db::Field &field, const QString &text) { RowArtIdSetText(field, text); };
        ChainRule(f->OnChange, [this](db::Field &field) { RowArtIdChange(field); });
    }
    if (db::Field *f = take("KM_ID")) {
        f->OnSetText = [this](db::Field &field, const QString &text) { KmIdSetText(field, text); };
        f->OnGetText = [this](const db::Field &field, bool) {
            return field.IsNull() ? QString() : LaduData.Vat->GetVatRateCode(field.AsInteger());
        };
    }
    // Pairs a row's warehouse field with the flag telling that it differs from the head's
    // warehouse of the same name.
    struct Ladu {
        const char *name, *flag;
    };
    for (const Ladu &l :
        { Ladu { "LAHTE_LADU", "LAHTE_LADU_ERINEV" }, Ladu { "SIHT_LADU", "SIHT_LADU_ERINEV" } })
        if (db::Field *f = take(l.name)) {
            // The pointers are copied because the handlers outlive the loop's list. They point to
            // string literals, which last as long as the program.
            const char *name = l.name, *flag = l.flag;
            ChainRule(
                f->OnChange, [this, name, flag](db::Field &field) { RowLaduChange(field, flag, name); });
            // A warehouse that can't be found is shown by its id, so the cell does not look empty
            // when a value is stored.
            f->OnGetText = [this](const db::Field &field, bool display) {
                if (field.IsNull()) return QString();
                if (!display) return field.AsString();
                const auto ladu = GetOmaLaduData(field.AsInteger());
                return ladu ? ladu->Name : field.AsString();
            };
        }
    // These fields are looked up directly, not through take, so the typed-text rule is assigned at
    // every open. That is harmless because assignment replaces the handler instead of chaining it.
    for (const char *name : { "LAHTE_LADU", "SIHT_LADU", "TEGEVUSALA_KOOD", "EMTAK_KOOD", "MM_KOOD",
             "RIDA_LEPING_ID", "RIDA_PROJEKT_ID", "OBJKL_KOOD", "ART_RIIGI_KOOD_P", "ISTAT_TEH_LIIK_KOOD" })
        if (db::Field *f = ds.FindField(QLatin1String(name)))
            f->OnSetText
                = [this](db::Field &field, const QString &text) { OnSetInputTextCheck(field, text); };
    if (db::Field *f = take("ISTAT_TEH_LIIK_KOOD"))
        f->OnGetText = [this, headText](const db::Field &field, bool display) {
            if (quLDokRead.IsEmpty()) return QString();
            if (!display) return field.IsNull() ? QString() : field.AsString();
            // A row without its own code displays the head's code by name; the editor returned
            // earlier with an empty text, so the inherited code is not mistaken for the row's own.
            const QString kood = field.IsNull() ? headText("ISTAT_TEH_LIIK_KOOD", false) : field.AsString();
            return kood.trimmed().isEmpty() ? QString() : Main.TradeLookups->GetIntrastatKindName(kood);
        };
    if (db::Field *f = take("RIDA_LEPING_ID"))
        ChainRule(f->OnChange, [this](db::Field &field) {
            // Only the loading matters here; the result is not used, and a cleared contract loads
            // nothing.
            if (IntOf(&field) > 0) LoadLepingData(true, field.AsInteger());
        });
    // One row value that falls back to the head: the row's key field, the head's key field, and
    // the row's column that shows the name.
    struct Inherited {
        const char *row, *head, *rowName;
    };
    for (const Inherited &i : { Inherited { "RIDA_LEPING_ID", "LEPING_ID", "RIDA_LEPING_NIMI" },
             Inherited { "RIDA_PROJEKT_ID", "PROJEKT_ID", "RIDA_PROJEKT_NIMI" },
             Inherited { "OBJKL_KOOD", "OBJKL_KOOD", "OBJKL_NIMI" } }) {
        const char *head = i.head, *rowKey = i.row;
        if (db::Field *f = take(i.row))
            f->OnGetText = [head, headText](const db::Field &field, bool display) {
                // The row's own value wins and is shown as stored. Only an empty one borrows the
                // head's text, and only for display.
                if (!field.IsNull()) return field.AsString();
                return display ? headText(head, true) : QString();
            };
        if (db::Field *f = take(i.rowName))
            f->OnGetText = [this, head, rowKey](const db::Field &, bool display) -> QString {
                const db::Field *own = quLDokRead.FindField(QLatin1String(rowKey));
                const db::Field *fromHead
                    = display && quLDokHead.Active() ? quLDokHead.FindField(QLatin1String(head)) : nullptr;
                // The name follows the same key as the cell beside it. With a project of 8 in the
                // row the name is that of 8; with NULL in the row and 5 in the head, display shows
                // the name of 5, and outside display there is no name.
                const db::Field *key = own && !own->IsNull() ? own : fromHead;
                if (!key || key->IsNull()) return QString();
                // The kind of lookup is chosen by the head field's name, and whatever is not
                // matched falls to the object class lookup with a text key. A new entry in the
                // list above needs its own branch here.
                if (QLatin1String(head) == QLatin1String("LEPING_ID")) return GetLepingNimi(key->AsInteger());
                if (QLatin1String(head) == QLatin1String("PROJEKT_ID"))
                    return GetProjektNimi(key->AsInteger());
                return GetObjKlassNimi(key->AsString());
            };
    }
    if (db::Field *f = take("KOONDATAV_DOK"))
        f->OnGetText = [this](const db::Field &field, bool) {
            // The field stores an id but shows the number of the document it leads to, in the
            // editor too. An id without data shows as empty.
            if (field.IsNull()) return QString();
            const auto dok = GetKoondatudDokData(field.AsInteger());
            return dok ? QString::number(dok->DokNr) : QString();
        };
    if (db::Field *f = take("TELL_REA_NUM")) {
        f->OnGetText = [this](const db::Field &field, bool) {
            if (field.IsNull()) return QString();
            const auto dok = GetTellDokData(field.AsInteger());
            return dok ? QString::number(dok->DokNr) : QString();
        };
        // Typed text is dropped on purpose of the rule above: the cell shows a document number,
        // and storing that would put it where an id belongs.
        f->OnSetText = [](db::Field &, const QString &) {};
    }
    if (db::Field *f = take("SN_NUM"))
        f->OnSetText = [](db::Field &field, const QString &text) {
            if (Blank(text))
                field.Clear();
            else
                field.setAsString(text.trimmed());
        };
    if (db::Field *f = take("KOLBLIK_KUNI"))
        f->OnSetText = [this](db::Field &field, const QString &text) { RowKolblikKuniSetText(field, text); };
    if (db::Field *f = take("PARTII_TOOTM_AEG"))
        f->OnSetText = [this](db::Field &field, const QString &text) {
            Guarded([&] { LaduData.OnDateFieldSetText(field, text); });
        };
    for (const char *name : { "HIND", "HIND_VAL", "KM_MAKSUST", "KM_MAKSUST_VAL", "KOGUS", "KOKKU",
             "KOKKU_SOOD", "KOKKU_SOOD_VAL", "KOKKU_VAL", "SOETUS_SISSE", "SOETUS_VALJA", "SOODUSTUS",
             "HIND_VAL_KM", "KOKKU_VAL_KM", "KOKKU_SOOD_VAL_KM", "ETTEM_KM_MAKSUST", "ETTEM_KM_MAKSUST_VAL",
             "MAKSMATA_KM_MAKSUST", "MAKSMATA_KM_MAKSUST_VAL", "HIND_MAX", "HIND_MAX_VAL" })
        if (db::Field *f = take(name))
            f->OnSetText = [this, hind = qstrcmp(name, "HIND") == 0](db::Field &field, const QString &text) {
                // Guarded alone would not be enough: it would skip the number check, but
                // RowHindTyped would still run for a write made by code.
                if (SetByCode) return;
                Guarded([&] { LaduData.OnNumericFieldSetText(field, text); });
                if (hind) RowHindTyped(field);
            };
}

// Only a typed price is carried: the form's engine writes HIND from HIND_VAL
// itself, and carrying that back would only go round.
void TdmLDokDesktop::RowHindTyped(db::Field &field)
{
    // Turns a price typed in the base currency into the document's currency by dividing by the
    // rate. A price of 10 at a rate of 1.25 gives HIND_VAL 8. An emptied price is not carried
    // over.
    db::Field *val = quLDokRead.FindField(QStringLiteral("HIND_VAL"));
    if (!val || field.IsNull()) return;
    double rate = 0;
    // The test is written as a negation so that a rate that is not a number is refused together
    // with zero and negative ones.
    if (!DocDepNumber(QStringLiteral("VAL_KURSS"), rate) || !(rate > 0)) {
        const QString valKood = HeadText("VAL_KOOD").trimmed(), pValKood = HeadText("PVAL_KOOD").trimmed();
        // Without a usable rate, 1 is assumed only when the document's currency is known and
        // equals the base currency, or when no base currency is set. Otherwise the price can't be
        // converted and HIND_VAL keeps its value.
        if (valKood.isEmpty() || (valKood != pValKood && !pValKood.isEmpty())) return;
        rate = 1;
    }
    const double price = field.AsFloat() / rate;
    // A difference below 1e-9 is taken as rounding, and the price is not written again.
    if (!val->IsNull() && std::abs(val->AsFloat() - price) < 1e-9) return;
    val->setAsFloat(price);
}

void TdmLDokDesktop::RowArtIdSetText(db::Field &field, const QString &text)
{
    // A value set by code is already an article id, so it is stored without a search.
    if (SetByCode) {
        field.setAsString(text);
        return;
    }
    db::Field *yhik = field.dataSet()->FindField(QStringLiteral("YHIK"));
    // Removing the article removes its unit as well. A search that ends without an article,
    // further down, leaves both as they were.
    if (Blank(text)) {
        field.setAsString(QString());
        if (yhik) yhik->Clear();
        return;
    }
    TdmOtsijaLadu *otsija = LaduOtsija();
    if (!otsija) return;
    QString unit;
    const QString id = otsija->FindArticleByText(text, &trKanne, false, 0, &unit, nullptr);
    if (id.isEmpty()) return;
    // The unit first: the article recalculates the rows' formulas that read
    // it, which saves the row.
    if (yhik) yhik->setAsString(unit);
    field.setAsString(id);
}

void TdmLDokDesktop::RowArtIdChange(db::Field &field)
{
    // Runs for typed articles and for those set by code. After a typed one the unit normally
    // matches already, so the block below has nothing to write.
    const QString artId = Trimmed(&field);
    if (artId.isEmpty()) return;
    // The row's formulas ask the article's VAT rate next: read with it.
    const auto art = LoadArtData(artId, true);
    // The rows are not read again after every change: an article set by
    // code, not typed, brings its unit here, as the rows' join would.
    if (db::Field *yhik = field.dataSet()->FindField(QStringLiteral("YHIK"));
        yhik && art && art->Yhik && yhik->AsString() != *art->Yhik && field.dataSet()->Editing()) {
        // An article known to have an empty unit clears the row's unit. When the unit was not read
        // at all, the row keeps what it has.
        if (art->Yhik->isEmpty())
            yhik->Clear();
        else
            yhik->setAsString(*art->Yhik);
    }
    // The price comes after the unit and the article's data, and only where the row takes its
    // price from the list.
    if (UsesListPrice(QStringLiteral("ART_ID"))) CalcSalesPrice(QStringLiteral("ART_ID"), false);
}

// Serves both the rows and the VAT table. Typed text is searched in upper case, so lower-case
// codes find the same rate. Blank text, or having no finder, empties the field.
void TdmLDokDesktop::KmIdSetText(db::Field &field, const QString &text)
{
    if (SetByCode) {
        field.setAsString(text);
        return;
    }
    if (Blank(text) || !dmOtsija) {
        field.setAsString(QString());
        return;
    }
    field.setAsString(dmOtsija->FindKMMaar(text.toUpper(), &trKanne, false));
}

// Sets the flag to 1 when the row names a warehouse other than the head's. With 3 in the head, a
// row with 5 gives 1, and a row with 3 or NULL gives 0. While the head is closed its warehouse
// counts as 0, so any row warehouse is flagged.
void TdmLDokDesktop::RowLaduChange(db::Field &field, const char *flagName, const char *headName)
{
    db::Field *flag = field.dataSet()->FindField(QLatin1String(flagName));
    if (!flag) return;
    const int ladu = IntOf(&field);
    const int headLadu = quLDokHead.Active() ? IntOf(quLDokHead.FindField(QLatin1String(headName))) : 0;
    // The flag is written back to 0 only if it holds something else; a NULL flag stays NULL, which
    // saves a needless change of the row.
    if (ladu > 0 && ladu != headLadu)
        flag->setAsInteger(1);
    else if (!flag->IsNull() && flag->AsInteger() != 0)
        flag->setAsInteger(0);
}

// Accepts either a date or a plus sign with a number of days counted from the batch's production
// date. With production on 1 March, +30 gives 31 March.
void TdmLDokDesktop::RowKolblikKuniSetText(db::Field &field, const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        field.Clear();
        return;
    }
    if (!t.startsWith(QLatin1Char('+'))) {
        Guarded([&] { LaduData.OnDateFieldSetText(field, text); });
        return;
    }
    bool ok = false;
    // The rest is trimmed before it is read, so a space after the plus sign is allowed. Text that
    // is not a whole number brings up the message and keeps the old date.
    const int days = t.mid(1).trimmed().toInt(&ok);
    if (!ok) {
        ui::messageBox(ui::mtError, _(QStringLiteral("Viga")),
            _(QStringLiteral("'%s' ei ole sobiv väärtus kuupäevale ega päevade arvule"))
                .replace(QStringLiteral("%s"), text),
            ui::mbOK);
        return;
    }
    const db::Field *tootm = field.dataSet()->FindField(QStringLiteral("PARTII_TOOTM_AEG"));
    // Without a production date there is nothing to count from, so the field stays unchanged.
    if (tootm && !tootm->IsNull()) field.setAsDate(tootm->AsDate().addDays(days));
}

// --- chosen values, head id, period

void TdmLDokDesktop::SetChosenValue(const QString &field, const QString &text)
{
    // The null dataset stands for the document's head.
    SetChosenValueIn(field, text, nullptr);
}

void TdmLDokDesktop::SetChosenValueIn(const QString &field, const QString &text, db::DataSet *dataSet)
{
    db::DataSet *ds = dataSet ? dataSet : &quLDokHead;
    const QString value = text.trimmed();
    const int state = GetLDokState();
    // An empty choice is ignored, so this method can set a value but never clear one. Nothing is
    // written either unless the document is new or being edited and the dataset is open.
    if (value.isEmpty() || (state != ksRedigeerimisel && state != ksUus) || !ds->Active()) return;
    // The value has been chosen already, so guarded rules reached from this write must not search
    // for it again. Change rules that are not guarded still run.
    SetByCode = true;
    auto release = rtl::onScopeExit([this] { SetByCode = false; });
    // Remembers who opened the edit. One opened here is also posted here; one the caller had open
    // is left for the caller to post, together with its other changes.
    const bool started = !ds->Editing();
    if (started) ds->Edit();
    try {
        ds->FieldByName(field)->setAsString(value);
        if (started) ds->Post();
    } catch (...) {
        // Only an edit begun here is cancelled; the caller's unsaved changes are kept. The state
        // is asked again because the failure may come after the dataset has left editing. The
        // error goes on to the caller.
        if (started && ds->Editing()) ds->Cancel();
        throw;
    }
}

// Returns 0 when the head is closed, has no record, or its id is still NULL, so callers need a
// single test for a document without an id.
int TdmLDokDesktop::GetHeadId()
{
    if (!quLDokHead.Active() || quLDokHead.IsEmpty()) return 0;
    return IntOf(quLDokHead.FindField(QStringLiteral("L_DOK_HEAD_ID")));
}

void TdmLDokDesktop::CheckPeriodLock()
{
    if (!quLDokHead.Active() || quLDokHead.IsEmpty()) return;
    const db::Field *kuup = quLDokHead.FieldByName(QStringLiteral("DOK_KUUP"));
    // A document without a date can't be placed in a period, so it passes without a check.
    if (!kuup->IsNull()) Main.AssertPeriodOpen(1, kuup->AsDate());
}

} // namespace warehouse
