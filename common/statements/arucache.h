#pragma once

// The statement cache: computed statements that other computations read by
// value links ("Oma12:R5:Sum3"). There is at most one cache in the process;
// whoever starts a computation that reads links creates it and dissolves it
// when done. A link to a statement not yet computed computes that statement
// with the parameters of the cache's owner, inside the computation that
// asked, and keeps it in the cache for the next link.

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class TExtKujuAruCache;

// The base of every statement module that can sit in the cache. A module
// registers before it calculates and releases after, also when the
// calculation fails; from its registration to its release it counts as
// being computed, and a link that reaches it then is a cycle.
class TdmCachedAruBaas
{
public:
    TdmCachedAruBaas() = default;
    // A module that goes while the cache still lists it leaves the cache;
    // when it is the owner, the cache is dissolved with it.
    virtual ~TdmCachedAruBaas();
    TdmCachedAruBaas(const TdmCachedAruBaas &) = delete;
    TdmCachedAruBaas &operator=(const TdmCachedAruBaas &) = delete;

    // "KUJUARU" for a designed statement, a note's type for a note.
    QString AruTyyp;
    // ARU_ID of the description; -1 for the owner made by CreateKujuAruCache.
    qint32 AruId = 0;
    // 0 general (common database), 1 company statement; -1 for a made owner.
    qint32 OmaYld = 0;
    // The statement's parameters, "name=value" a line.
    QStringList AruParams;

    // Stores the identity and enters the cache: a designed statement that
    // finds no cache creates one and owns it; with a cache the module is
    // listed under its key, replacing (and freeing) a module listed there.
    // Registering under a key that another module is computing raises
    // EAppError.
    void Register(qint32 aruId, qint32 omaYld);
    // Ends the module's calculation in the cache. The owner dissolves the
    // cache (an owner that CreateKujuAruCache made goes with it), and raises
    // EAppError instead while another statement is being computed; a
    // member that failed (ok false) is freed and its key stays without a
    // module, so that links to it answer nothing rather than compute it
    // again. Answers true when the module was freed here: its creator must
    // not touch it afterwards.
    bool Release(bool ok);
    // The value of a reference inside the computed statement. The base knows
    // none: 0, found false.
    virtual double GetValue(const QString &reference, bool &found);

private:
    friend class TExtKujuAruCache;
    friend void CreateKujuAruCache(const QStringList &params);
    void registerIn(bool computing);
};

class TExtKujuAruCacheBase
{
public:
    virtual ~TExtKujuAruCacheBase() = default;
    virtual double GetValue(
        const QString &aruTyyp, qint32 aruId, bool &found, const QString &reference, qint32 omaYld);
};

class TExtKujuAruCache : public TExtKujuAruCacheBase
{
public:
    ~TExtKujuAruCache() override;

    // The calculation engine's check of the journal's presentation rates,
    // made once while the cache exists.
    bool KursidKontrollitud = false;
    bool KursidErinevad = false;

    // aruTyyp + ":" + id + ":" + flag.
    static QString MakeKey(const QString &aruTyyp, qint32 aruId, qint32 omaYld);

    // The value of a reference in a cached statement; a statement not yet
    // listed is computed first with the owner's parameters. A link to a
    // statement that is being computed raises EAppError naming the links
    // of the cycle: its values are not complete yet.
    double GetValue(
        const QString &aruTyyp, qint32 aruId, bool &found, const QString &reference, qint32 omaYld) override;
    // Computes a statement without dialogs through the maker of its type
    // (see SetKujuAruMaker) and lists it; a type computed on no miss, or one
    // without a maker, does nothing.
    void OpenReport(const QString &aruTyyp, const QStringList &params);

    TdmCachedAruBaas *Owner() const { return m_owner; }
    // The module listed under the key (keys compared regardless of case),
    // null when the key is absent or lost its module.
    TdmCachedAruBaas *Find(const QString &key) const;
    bool HasKey(const QString &key) const;
    int Count() const { return int(m_instances.size()); }

private:
    friend class TdmCachedAruBaas;
    friend void CreateKujuAruCache(const QStringList &params);
    friend void ClearKujuAruCache();
    struct TEntry {
        QString Key;
        TdmCachedAruBaas *Module;
    };
    // A statement being computed, and the link it is reading through now.
    struct TFrame {
        QString Key;
        QString Name;
        QString Asking;
        const TdmCachedAruBaas *Module;
    };
    TExtKujuAruCache() = default;
    int indexOf(const QString &key) const;
    int indexOf(const TdmCachedAruBaas *module) const;
    int frameOf(const QString &key) const;
    void add(const QString &key, TdmCachedAruBaas *module);
    void endComputing(const TdmCachedAruBaas *module);
    // A statement other than the owner is being computed.
    bool computingOthers() const;
    [[noreturn]] void raiseCycle(int from) const;
    // Frees the members and the owner the cache made, except goingOwner,
    // which is being destroyed already.
    static void dissolve(const TdmCachedAruBaas *goingOwner);

    std::vector<TEntry> m_instances;
    std::vector<TFrame> m_computing;
    TdmCachedAruBaas *m_owner = nullptr;
    // The owner that CreateKujuAruCache made goes with the cache.
    std::unique_ptr<TdmCachedAruBaas> m_madeOwner;
    // Statements being computed for links.
    int m_busy = 0;
};

// The one cache of the process, null when none exists.
TExtKujuAruCache *KujuAruCache();

// Splits a value link: "Yld" and "Oma" name designed statements (general,
// company), the note prefixes notes of that type; the report id follows the
// prefix up to the first ":" (0 when it is no number) and the reference is
// the rest. False for a text with none of the prefixes or without ":".
bool ParseKujuAruLink(
    const QString &link, QString &aruTyyp, qint32 &aruId, qint32 &omaYld, QString &reference);
// The prefix that names a statement of the type and flag in links.
QString KujuAruLinkPrefix(const QString &aruTyyp, qint32 omaYld);

// The value a link names while a cache exists; 0 with found false without a
// cache or for a text that is no link.
double GetKujuAruCacheValue(const QString &link, bool &found);
// Creates the cache with an owner of its own that holds the parameters;
// does nothing while a cache exists.
void CreateKujuAruCache(const QStringList &params);
// Dissolves the cache, freeing every statement it computed.
void ClearKujuAruCache();

// A parameter list's value of a key (keys compared regardless of case),
// and setting it in place or at the end.
QString AruParamValue(const QStringList &params, const QString &name);
// The value as a whole number, fallback when it is missing or no number.
qint32 AruParamInt(const QStringList &params, const QString &name, qint32 fallback = 0);
// Takes every line of the key out of the list.
void RemoveAruParam(QStringList &params, const QString &name);
void SetAruParamValue(QStringList &params, const QString &name, const QString &value);

// Computes the statement of a type for the cache: given the type, the report
// id, the general/company flag and the parameter list (with "_SKIP_PARAMS_DIALOG"
// set), it answers the computed module, or null when there is no such
// statement; a failing computation raises its error. The module registers
// itself as the statement modules do; one that did not is listed by the
// cache under the key asked for. The cache owns the module afterwards.
using TKujuAruMaker = std::function<std::unique_ptr<TdmCachedAruBaas>(
    const QString &aruTyyp, qint32 aruId, qint32 omaYld, const QStringList &params)>;
// The statement modules install their maker once at start-up; an empty one
// removes it.
void SetKujuAruMaker(const QString &aruTyyp, TKujuAruMaker maker);
// Whether a maker of the type is installed.
bool HasKujuAruMaker(const QString &aruTyyp);
