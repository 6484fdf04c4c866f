#pragma once

#include "payroll/registers/palkregistrilist.h"

#include <functional>

namespace db
{
class Transaction;
}

// "Isikukaartide klassifikaatorid": the company's person classes over the
// payroll company module's list, searched by a whole id and by a part of the
// name; a class is edited in "Isikukaardi klassifikaator", where only its
// name changes (the id comes from the generator). Also the finder's choice
// of a class (kind 57). The search is not kept between lists.
class TfmIsikuKaardiKlassid : public TfmPalkRegistriList
{
    Q_OBJECT
public:
    explicit TfmIsikuKaardiKlassid(
        QWidget *owner = nullptr, db::Transaction *transaction = nullptr, int readOnly = 0);
    EditFormClass GetEditFormClass() override;
};

// Makes the class list the finder's chooser of kind 57, read-only as the
// source says.
void InstallIsikuKlassiValija(std::function<int()> readOnly);
