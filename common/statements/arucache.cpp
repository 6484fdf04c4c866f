/*
 * Lets one statement use values of another through text links, computing each linked statement
 * once and keeping it. A link is parsed into type, number and OmaYld, which form the key; a
 * missing statement is computed by the maker set for its type. There is one cache at a time, begun
 * by the first KUJUARU module to register, which becomes its owner, or by CreateKujuAruCache. The
 * list of computations in progress exposes links that run in a circle and blocks clearing while a
 * statement is still in use.
 */
#include "common/statements/arucache.h"

#include "common/shell/helperfun.h"
#include "platform/rtl/scopeguard.h"

#include <QHash>

namespace
{

// Null means that no cache exists. Access is not synchronised, so modules, links and clearing
// belong on one thread.
TExtKujuAruCache *g_kujuAruCache = nullptr;

// A function-local table exists from its first use, so a maker can be set during static
// initialisation too.
QHash<QString, TKujuAruMaker> &kujuAruMakers()
{
    static QHash<QString, TKujuAruMaker> makers;
    return makers;
}

const QString kKujuAru = QStringLiteral("KUJUARU");

// Links the opening text of a link to the statement type and OmaYld it stands for.
struct TLinkPrefix {
    const char *Prefix;
    const char *AruTyyp;
    qint32 OmaYld;
};

// Tried in this order; none is the beginning of another.
const TLinkPrefix kLinkPrefixes[] = {
    { "Yld", "KUJUARU", 0 },
    { "Oma", "KUJUARU", 1 },
    { "XBRL_LISA_32", "XBRL_LISA_32", 0 },
    { "XBRL_LISA_8", "XBRL_LISA_8", 0 },
    { "XBRL_LISA_9", "XBRL_LISA_9", 0 },
    { "XBRL_LISA_43", "XBRL_LISA_43", 0 },
};

bool sameKey(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// "name=" of a parameter line, names compared regardless of case.
qsizetype aruParamLine(const QStringList &params, const QString &name)
{
    for (qsizetype i = 0; i < params.size(); ++i) {
        const QString &line = params.at(i);
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq >= 0 && sameKey(line.left(eq), name)) return i;
    }
    return -1;
}

} // namespace

QString AruParamValue(const QStringList &params, const QString &name)
{
    const qsizetype i = aruParamLine(params, name);
    // Only the first equals sign divides the line: "A=b=c" gives "b=c". A missing name and an
    // empty value both come back empty.
    return i < 0 ? QString() : params.at(i).mid(params.at(i).indexOf(QLatin1Char('=')) + 1);
}

void RemoveAruParam(QStringList &params, const QString &name)
{
    // The search runs again after each removal, so repeated lines of the same name all go.
    for (qsizetype i = aruParamLine(params, name); i >= 0; i = aruParamLine(params, name))
        params.removeAt(i);
}

// The fallback also covers text that is not a whole number, such as "12a", and numbers too large
// for an int.
qint32 AruParamInt(const QStringList &params, const QString &name, qint32 fallback)
{
    bool ok = false;
    const qint32 value = AruParamValue(params, name).trimmed().toInt(&ok);
    return ok ? value : fallback;
}

void SetAruParamValue(QStringList &params, const QString &name, const QString &value)
{
    // Only the first line of the name is rewritten; that is enough because lookups stop at the
    // first match.
    const qsizetype i = aruParamLine(params, name);
    if (i < 0)
        params.append(name + QLatin1Char('=') + value);
    else
        params[i] = name + QLatin1Char('=') + value;
}

// -- the module -------------------------------------------------------------

TdmCachedAruBaas::~TdmCachedAruBaas()
{
    TExtKujuAruCache *cache = g_kujuAruCache;
    if (!cache) return;
    if (cache->m_owner == this) {
        if (!cache->computingOthers()) {
            // The destructor is already running, so dissolve is told to let go of this object and
            // not delete it again.
            TExtKujuAruCache::dissolve(this);
            return;
        }
        // A statement is being computed for the cache up the call stack:
        // the cache stays for it, without an owner, until it is cleared.
        cache->m_owner = nullptr;
    }
    cache->endComputing(this);
    std::erase_if(cache->m_instances, [this](const TExtKujuAruCache::TEntry &e) { return e.Module == this; });
}

// AruTyyp must be set before this call, since it goes into the key and decides whether a cache may
// be started.
void TdmCachedAruBaas::Register(qint32 aruId, qint32 omaYld)
{
    AruId = aruId;
    OmaYld = omaYld;
    registerIn(true);
}

void TdmCachedAruBaas::registerIn(bool computing)
{
    TExtKujuAruCache *cache = g_kujuAruCache;
    if (!cache) {
        // Other types join an existing cache but do not start one.
        if (AruTyyp != kKujuAru) return;
        cache = new TExtKujuAruCache;
        g_kujuAruCache = cache;
        cache->m_owner = this;
    }
    const QString key = TExtKujuAruCache::MakeKey(AruTyyp, AruId, OmaYld);
    if (computing) {
        const int at = cache->frameOf(key);
        if (at < 0) {
            cache->m_computing.push_back(
                { key, KujuAruLinkPrefix(AruTyyp, OmaYld) + QString::number(AruId), QString(), this });
        } else if (!cache->m_computing[at].Module) {
            // The cache asked for this statement: the module computes it now.
            cache->m_computing[at].Module = this;
        } else if (cache->m_computing[at].Module != this) {
            // Another module is already computing this key further up the stack. The error is
            // thrown before the list is touched, so that module's entry stays.
            cache->raiseCycle(at);
        }
    }
    cache->add(key, this);
}

// True means that this object has been deleted and must not be touched again. A good result stays
// in the cache for later links. An owner dissolves the whole cache, but is itself deleted only if
// the cache made it.
bool TdmCachedAruBaas::Release(bool ok)
{
    TExtKujuAruCache *cache = g_kujuAruCache;
    if (!cache) return false;
    if (cache->m_owner == this) {
        if (cache->computingOthers())
            throw EAppError(QStringLiteral("Aruannete vahemälu ei saa aruande arvutamise ajal tühjendada"));
        // This has to be asked beforehand: dissolving destroys the cache, and a made owner goes
        // with it.
        const bool made = cache->m_madeOwner.get() == this;
        TExtKujuAruCache::dissolve(nullptr);
        return made;
    }
    cache->endComputing(this);
    if (ok) return false;
    const int i = cache->indexOf(this);
    if (i < 0) return false;
    // The key stays without a module, so a failed statement is not computed again for the next
    // link. Clearing the pointer before the delete matters, as the destructor removes entries that
    // still point to the module.
    cache->m_instances[i].Module = nullptr;
    delete this;
    return true;
}

double TdmCachedAruBaas::GetValue(const QString &, bool &found)
{
    found = false;
    return 0;
}

// -- the cache --------------------------------------------------------------

double TExtKujuAruCacheBase::GetValue(const QString &, qint32, bool &found, const QString &, qint32)
{
    found = false;
    return 0;
}

TExtKujuAruCache::~TExtKujuAruCache() = default;

TExtKujuAruCache *KujuAruCache()
{
    return g_kujuAruCache;
}

// Statement 12 of type KUJUARU with OmaYld 1 becomes "KUJUARU:12:1".
QString TExtKujuAruCache::MakeKey(const QString &aruTyyp, qint32 aruId, qint32 omaYld)
{
    return aruTyyp + QLatin1Char(':') + QString::number(aruId) + QLatin1Char(':') + QString::number(omaYld);
}

int TExtKujuAruCache::indexOf(const QString &key) const
{
    for (size_t i = 0; i < m_instances.size(); ++i)
        if (sameKey(m_instances[i].Key, key)) return int(i);
    return -1;
}

int TExtKujuAruCache::indexOf(const TdmCachedAruBaas *module) const
{
    for (size_t i = 0; i < m_instances.size(); ++i)
        if (m_instances[i].Module == module) return int(i);
    return -1;
}

int TExtKujuAruCache::frameOf(const QString &key) const
{
    for (size_t i = 0; i < m_computing.size(); ++i)
        if (sameKey(m_computing[i].Key, key)) return int(i);
    return -1;
}

// Null can mean an unknown key or a key known to have no statement; HasKey tells the two apart.
TdmCachedAruBaas *TExtKujuAruCache::Find(const QString &key) const
{
    const int i = indexOf(key);
    return i < 0 ? nullptr : m_instances[i].Module;
}

bool TExtKujuAruCache::HasKey(const QString &key) const
{
    return indexOf(key) >= 0;
}

void TExtKujuAruCache::add(const QString &key, TdmCachedAruBaas *module)
{
    // A module is listed once: registered again under another identity, it
    // leaves its old key.
    std::erase_if(m_instances, [&](const TEntry &e) { return e.Module == module && !sameKey(e.Key, key); });
    const int i = indexOf(key);
    if (i < 0) {
        m_instances.push_back({ key, module });
        return;
    }
    TdmCachedAruBaas *old = m_instances[i].Module;
    // The new module goes in before the old one is deleted. The old module's destructor erases
    // entries that point to it and would otherwise take this one along.
    m_instances[i].Module = module;
    // The statement computed before under the key was the cache's; nothing
    // else can reach it once it is replaced.
    if (old && old != module && old != m_owner) delete old;
}

// The busy count also covers a frame still waiting for its module. With no owner, both pointers
// are null and the comparison alone would take that frame for the owner's.
bool TExtKujuAruCache::computingOthers() const
{
    // Their computations up the call stack still use them.
    return m_busy > 0 || std::any_of(m_computing.begin(), m_computing.end(), [this](const TFrame &f) {
        return f.Module != m_owner;
    });
}

void TExtKujuAruCache::endComputing(const TdmCachedAruBaas *module)
{
    std::erase_if(m_computing, [module](const TFrame &f) { return f.Module == module; });
}

// If Yld1 reads Yld2:R3 and that reads Yld1:R5, the text is "Yld1 → Yld2:R3 → Yld1:R5". GetValue
// has to fill in Asking before it looks for a cycle, or the last step would be missing.
void TExtKujuAruCache::raiseCycle(int from) const
{
    QString chain = m_computing[from].Name;
    for (size_t i = from; i < m_computing.size(); ++i)
        if (!m_computing[i].Asking.isEmpty()) chain += QStringLiteral(" → ") + m_computing[i].Asking;
    throw EAppError(QStringLiteral("Aruannete lingid moodustavad ringi: ") + chain);
}

void TExtKujuAruCache::dissolve(const TdmCachedAruBaas *goingOwner)
{
    std::unique_ptr<TExtKujuAruCache> cache(g_kujuAruCache);
    g_kujuAruCache = nullptr;
    if (!cache) return;
    // Members see no cache while they go, so none of them touches the list.
    const std::vector<TEntry> entries = std::move(cache->m_instances);
    for (const TEntry &e : entries)
        if (e.Module && e.Module != cache->m_owner) delete e.Module;
    // An owner made by the cache is deleted with it, unless its destructor led here. An owner made
    // elsewhere remains with its creator.
    if (goingOwner && cache->m_madeOwner.get() == goingOwner) (void)cache->m_madeOwner.release();
}

double TExtKujuAruCache::GetValue(
    const QString &aruTyyp, qint32 aruId, bool &found, const QString &reference, qint32 omaYld)
{
    found = false;
    const QString key = MakeKey(aruTyyp, aruId, omaYld);

    // The statement computing now reads through this link until it returns.
    const int asker = int(m_computing.size()) - 1;
    QString asked;
    if (asker >= 0) {
        asked = m_computing[asker].Asking;
        m_computing[asker].Asking
            = KujuAruLinkPrefix(aruTyyp, omaYld) + QString::number(aruId) + QLatin1Char(':') + reference;
    }
    const auto restoreAsker = rtl::onScopeExit([&] {
        if (asker >= 0 && asker < int(m_computing.size())) m_computing[asker].Asking = asked;
    });

    // A statement in progress has no finished values to give, so a link back to it, or to itself,
    // is an error.
    if (const int at = frameOf(key); at >= 0) raiseCycle(at);

    // A missing statement is computed with the owner's parameters, so without an owner only
    // statements already listed can answer.
    if (indexOf(key) < 0 && m_owner && m_owner->AruTyyp == kKujuAru) {
        QStringList params = m_owner->AruParams;
        SetAruParamValue(params, QStringLiteral("OMA_YLD"), QString::number(omaYld));
        SetAruParamValue(params, QStringLiteral("ARU_ID"), QString::number(aruId));
        SetAruParamValue(params, QStringLiteral("_SKIP_PARAMS_DIALOG"), QStringLiteral("1"));
        // The frame starts without a module; registerIn fills it in when the new module registers.
        // That is how an expected computation is told from a cycle.
        m_computing.push_back(
            { key, KujuAruLinkPrefix(aruTyyp, omaYld) + QString::number(aruId), QString(), nullptr });
        ++m_busy;
        {
            const auto endMiss = rtl::onScopeExit([&] {
                --m_busy;
                std::erase_if(m_computing, [&](const TFrame &f) { return sameKey(f.Key, key); });
            });
            OpenReport(aruTyyp, params);
        }
        // Asked once: a statement that does not exist answers nothing to the
        // next link too.
        if (indexOf(key) < 0) m_instances.push_back({ key, nullptr });
    }

    // The key is looked up afresh because nested links may have changed the list during the
    // computation.
    TdmCachedAruBaas *module = Find(key);
    if (!module) return 0;
    return module->GetValue(reference, found);
}

void TExtKujuAruCache::OpenReport(const QString &aruTyyp, const QStringList &params)
{
    // The notes on subsidiaries and associates are never computed for a link.
    if (aruTyyp != kKujuAru && aruTyyp != QLatin1String("XBRL_LISA_32")
        && aruTyyp != QLatin1String("XBRL_LISA_43"))
        return;
    const auto maker = kujuAruMakers().constFind(aruTyyp);
    if (maker == kujuAruMakers().constEnd()) return;
    const qint32 aruId = AruParamInt(params, QStringLiteral("ARU_ID"), 0);
    const qint32 omaYld = AruParamInt(params, QStringLiteral("OMA_YLD"), 0);
    // A copy: the maker may be replaced while it runs.
    const TKujuAruMaker make = *maker;
    std::unique_ptr<TdmCachedAruBaas> module = make(aruTyyp, aruId, omaYld, params);
    if (!module) return;
    // A module that registered itself while being made is already listed and belongs to the cache,
    // so the unique_ptr must give it up.
    if (indexOf(module.get()) >= 0) {
        (void)module.release();
        return;
    }
    module->AruTyyp = aruTyyp;
    module->AruId = aruId;
    module->OmaYld = omaYld;
    add(MakeKey(aruTyyp, aruId, omaYld), module.release());
}

// -- links and the protocol -------------------------------------------------

QString KujuAruLinkPrefix(const QString &aruTyyp, qint32 omaYld)
{
    if (aruTyyp == kKujuAru && (omaYld == 0 || omaYld == 1))
        return omaYld == 1 ? QStringLiteral("Oma") : QStringLiteral("Yld");
    return aruTyyp;
}

// "Oma12:R3:Sum2" gives KUJUARU, 12, 1 and "R3:Sum2", as only the first colon divides.
// "XBRL_LISA_32:R5" has no number and gets 0. When the result is false the output arguments are
// left unchanged.
bool ParseKujuAruLink(
    const QString &link, QString &aruTyyp, qint32 &aruId, qint32 &omaYld, QString &reference)
{
    const TLinkPrefix *found = nullptr;
    for (const TLinkPrefix &p : kLinkPrefixes) {
        if (link.startsWith(QLatin1String(p.Prefix))) {
            found = &p;
            break;
        }
    }
    if (!found) return false;
    const qsizetype colon = link.indexOf(QLatin1Char(':'));
    if (colon < 0) return false;
    const qsizetype start = qsizetype(qstrlen(found->Prefix));
    bool ok = false;
    const qint32 id = link.mid(start, colon - start).toInt(&ok);
    aruTyyp = QString::fromLatin1(found->AruTyyp);
    omaYld = found->OmaYld;
    aruId = ok ? id : 0;
    reference = link.mid(colon + 1);
    return true;
}

// A result of 0 can be a real value; only found tells it from a link that could not be answered.
double GetKujuAruCacheValue(const QString &link, bool &found)
{
    found = false;
    TExtKujuAruCache *cache = g_kujuAruCache;
    QString aruTyyp, reference;
    qint32 aruId = 0, omaYld = 0;
    if (!cache || !ParseKujuAruLink(link, aruTyyp, aruId, omaYld, reference)) return 0;
    return cache->GetValue(aruTyyp, aruId, found, reference, omaYld);
}

void CreateKujuAruCache(const QStringList &params)
{
    // An existing cache keeps its owner and parameters, and the ones passed here are ignored.
    if (g_kujuAruCache) return;
    auto owner = std::make_unique<TdmCachedAruBaas>();
    owner->AruTyyp = kKujuAru;
    owner->AruParams = params;
    // Parsed links carry OmaYld 0 or 1, so none of them can reach this stand-alone owner by its
    // key.
    owner->AruId = -1;
    owner->OmaYld = -1;
    // No computation is recorded, as this owner only supplies parameters. The call creates the
    // cache used on the next line, which works because AruTyyp is already set.
    owner->registerIn(false);
    g_kujuAruCache->m_madeOwner = std::move(owner);
}

void ClearKujuAruCache()
{
    TExtKujuAruCache *cache = g_kujuAruCache;
    if (!cache) return;
    // Tested here as well because a cache that has lost its owner does not pass through Release.
    if (cache->computingOthers())
        throw EAppError(QStringLiteral("Aruannete vahemälu ei saa aruande arvutamise ajal tühjendada"));
    if (cache->m_owner)
        cache->m_owner->Release(true);
    else
        TExtKujuAruCache::dissolve(nullptr);
}

// An empty maker removes the type. A key already stored without a statement stays that way until
// the cache is cleared, even if a maker is set later.
void SetKujuAruMaker(const QString &aruTyyp, TKujuAruMaker maker)
{
    if (maker)
        kujuAruMakers().insert(aruTyyp, std::move(maker));
    else
        kujuAruMakers().remove(aruTyyp);
}

bool HasKujuAruMaker(const QString &aruTyyp)
{
    return kujuAruMakers().contains(aruTyyp);
}
