#pragma once

#include "common/dbcore/maindata.h"

// Transaction kinds linked to posting descriptions, screen forms and print forms.
// The main data module owns it (dmMainData->TransLinks) and keeps it as long
// as it lives.
class TTransLinksModule
{
    TdmMainData *const dm; // the owner

public:
    explicit TTransLinksModule(TdmMainData &owner)
        : dm(&owner)
    {
    }

    // Transaction kinds linked to a posting description (kind 1), screen
    // form (2) or print form (3) with the ownership flag (1 general, 2 the
    // company's own). With a name the kinds are listed in a box (and asked
    // about with a question): the count, or -1 when the user answered No;
    // without a name only counted. -1 for another link kind. skipCode leaves
    // that transaction kind out. The transaction is started when needed and
    // never committed here.
    int FindLinkedTransactionKinds(int linkKind, int id, int ownFlag, db::Transaction &transaction,
        const QString &name, const QString &question, const QString &skipCode);
    // Points the kinds linked to the general oldId at the company's newId.
    bool UpdateLinkedTransactionKinds(
        int linkKind, int oldId, int newId, db::Transaction &transaction, const QString &skipCode);
    // After an editor saved the general description as the company's own:
    // lists the kinds, asks, re-points them; false when the user declined.
    bool PropagateDescriptionLinks(
        int linkKind, int oldId, const QString &name, int newId, db::Transaction &transaction);
    static void quTehLiikNewRecord(db::DataSet &dataSet);
    static void quTehLiikAfterOpen(db::DataSet &dataSet);
};
