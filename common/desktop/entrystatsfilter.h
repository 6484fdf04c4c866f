#pragma once

// The filter of the entry statistics: the entry dates of the base, the
// creation dates and the author. The base's accounts, presentation currency,
// saved sets and classifiers are not used.

#include "common/reportfilters/baasfil.h"

class TfmKandeStatFil : public TfmBaasFil
{
    Q_OBJECT
public:
    TfmKandeStatFil(QWidget *owner, const QString &caption);

    QLabel *Label10 = nullptr, *Label11 = nullptr; // "Koostatud:", "kuni"
    TEditBtn *edKoostAlg = nullptr, *edKoostLopp = nullptr;
    QLabel *Label12 = nullptr; // "Koostaja:"
    QLineEdit *edKoostaja = nullptr;

    // The entry dates, the creation dates and the author, nothing else.
    void RegisterParamControls() override;
    // "KANDESTATISTIKA" while "Salvesta kandestatistika parameetrid" is
    // ticked, else none: nothing is loaded or saved then.
    QString GetParamsEntry() override;
    bool CheckParams(QStringList &messages) override;
    bool UsesParamSets() override;
    bool UsesEsitusValuuta() override;

    // Without the role flag the author is the signed-in user, and only the
    // role may change it.
    void ApplyRoleFlag(bool roleFlag, const QString &userName);
};
