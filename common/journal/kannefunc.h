#pragma once

// The "$" functions of posting descriptions: one table of name, argument
// count range and handler that EvalFunction runs a call through. The general
// functions are in the table from its first use; every family of business
// functions adds its own with one Add per name, so a call never needs to
// know where its function lives.

#include "common/docdesc/vardata.h"
#include "platform/rtl/datetime.h"

#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class TdmKanne;

namespace db
{
class Query;
}

namespace kanne
{

// A call's arguments hold at most this many values.
inline constexpr int MaxFuncArgs = 10;

// One running call: its evaluated arguments (1-based, as A1, A2, ... of the
// function descriptions) and the result it stores.
class TFuncCall
{
public:
    TFuncCall(TdmKanne &module, const QString &name, std::vector<VarData> args, VarData &result);
    ~TFuncCall();
    TFuncCall(const TFuncCall &) = delete;
    TFuncCall &operator=(const TFuncCall &) = delete;

    TdmKanne &Module;
    const QString Name;
    VarData &Result;

    int Count() const { return int(FArgs.size()); }
    bool Has(int position) const { return position >= 1 && position <= Count(); }
    // An absent argument reads as an empty text, 0 or date 0.
    QString Text(int position) const; // trimmed
    QString RawText(int position) const;
    qint32 Int(int position) const;
    double Float(int position) const;
    // An absent argument or date 0 gives the entry's date (GetKandeKuup).
    rtl::TDateTime Date(int position) const;
    const VarData *Arg(int position) const { return Has(position) ? &FArgs[size_t(position - 1)] : nullptr; }

    // The call's one query on the entry transaction, which is started when
    // it is not active. Only a single SELECT is taken: values go in as
    // parameters, and any other statement raises before it reaches the
    // database.
    db::Query &Select(const QString &sql);
    // The same query for one of the function's own fixed statements that
    // change rows (never text from a description): they share the entry
    // transaction's fate.
    db::Query &Change(const QString &sql);

private:
    std::vector<VarData> FArgs;
    std::unique_ptr<db::Query> FQuery;
};

struct TFuncDef {
    int MinArgs = 0;
    int MaxArgs = MaxFuncArgs;
    std::function<void(TFuncCall &)> Run;
};

class TFuncTable
{
public:
    // A later Add of the same name replaces the earlier one.
    void Add(const QString &name, int minArgs, int maxArgs, std::function<void(TFuncCall &)> run);
    void Remove(const QString &name) { FDefs.remove(name); }
    const TFuncDef *Find(const QString &name) const;

private:
    QHash<QString, TFuncDef> FDefs;
};

// The table every module's EvalFunction uses.
TFuncTable &TemplateFunctions();
void AddArticleFunctions(TFuncTable &t);
void AddVatFunctions(TFuncTable &t);
void AddBankFunctions(TFuncTable &t);
void AddPartnerFunctions(TFuncTable &t);

// A statement text is taken as a query only when it is a single SELECT:
// after leading blanks the word SELECT in any case followed by a blank, no
// ";" but one at the very end, no row lock (the dependency engine's rule,
// BindSqlTags).
bool IsSingleSelect(const QString &sql);

} // namespace kanne
