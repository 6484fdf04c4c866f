#pragma once

#include "common/docdesc/postingdesc.h"

#include <QString>

// Builders of posting descriptions made in code: each adds one part to its
// holder, which owns it, and returns it for further settings.

inline ContVariableDesc *AddVar(ContVarGroup &group, const QString &name, qint32 type, bool hidden = false,
    const QString &defaultValue = QString())
{
    auto *v = new ContVariableDesc;
    v->VarName = name;
    v->VarLabel = name + QStringLiteral(":");
    v->DataType = type;
    v->Hidden = hidden;
    v->DefaultValue = defaultValue;
    group.Variables.Insert(v, -1);
    return v;
}

inline TRowDesc *AddRow(ContVarGroup &group, const QString &name, const QString &konto)
{
    auto *r = new TRowDesc;
    r->ReaNimi = name;
    r->Konto = konto;
    group.Rows.Insert(r, -1);
    return r;
}

inline ContVarGroup *AddGroup(ContDesc &desc, const QString &name)
{
    auto *g = new ContVarGroup(name);
    desc.Groups.Insert(g, -1);
    return g;
}
