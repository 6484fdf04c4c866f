#pragma once

// Posting of bank-statement lines: every line of the statement table is a
// document of one row, whose transaction kind chooses the description, whose
// columns are the description's variables, and which keeps the number of the
// entry made from it. The walking, building, showing and saving of the
// entries is the entry desktop's mass posting.

#include "common/desktop/kannedesktop.h"

#include <QList>

class TdmKannePvvKont : public TdmKanneDesktop
{
    Q_OBJECT
public:
    explicit TdmKannePvvKont(TdmTolvarMainData &mainData, QObject *owner = nullptr);
    ~TdmKannePvvKont() override;

    bool FirstInGroup(TContVarGroup *group) override;
    bool NextInGroup(TContVarGroup *group) override;
    // The line's column of the variable's name, as text converted to the
    // variable's type; a variable without such a column, or a number or
    // date variable whose column is empty, is reset to its default (no
    // value when the default is empty).
    void GetContVar(TContInpVar *var) override;
    // Writes the entry's number onto the line, marks the line posted and
    // commits the line's transaction retaining it.
    void LinkEntry(int headId, int kandeNr) override;
    // The end of a run tells the user how many lines were posted, into
    // which entries, before the module goes.
    void FreeModule() override;

    // The run walks the lines the list held when it started, found again by
    // their keys: the list is read again before each line, and a line that
    // got its entry may leave a list that shows only lines without one.
    bool FirstSourceRow() override;
    bool NextSourceRow() override;

private:
    QList<int> FLines;
    QList<int> FPostedEntries;
    int FLinePos = -1;
};
