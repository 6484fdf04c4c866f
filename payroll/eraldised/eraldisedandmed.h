#pragma once

#include "payroll/paydata/toopalkfirma.h"
#include "platform/db/memtable.h"
#include "platform/db/query.h"

#include <QObject>
#include <QString>

// The vacation-pay accruals of the open company as the accrual window
// lists, corrects, deletes and posts them: the accruals with the person's
// name, the paid and charged reserve and the previous accrual's value in
// this one's currency, and the rows of the current accrual. Both live on the
// payroll company module's transaction; made at the first call as that
// module's child.
class TdmPuhkTasuEraldised : public QObject
{
    Q_OBJECT
public:
    explicit TdmPuhkTasuEraldised(TdmTooPalkFirma &firma);
    ~TdmPuhkTasuEraldised() override;

    TPalkQuery quPuhkTasuErald;
    db::Query quPuhkTasuEraldRead;

    // Deletes the current accrual after its valid journal entry is
    // cancelled; when the journal refuses, the accrual stays and *viga
    // holds the journal's reason. Both go in one unit of work.
    bool KustutaEraldis(QString *viga);

    // Posts the current accrual (all: every row of the list) by the
    // transaction kind of the company setting PUHK_TASU_ERALD_TEH_LIIK; an
    // accrual with a valid entry is posted again (a new version of the same
    // entry) only when uuesti is set. Stops at the first error with
    // *viga; the rows posted before it keep their entries. Returns the
    // number of accruals posted.
    int Konteeri(bool koik, bool uuesti, QString *viga);

    // The rows of the current accrual with their pay kinds' accounts, as
    // the posting description reads them (group RIDA).
    db::MemTable tamRead;
    void TaidaRead();

    TdmTooPalkFirma &Firma() const { return m_firma; }

private:
    void build();
    int konteeriRida(bool uuesti);
    // Whether every amount of the rows just gathered rounds to nothing.
    bool tyhjadRead();
    TdmTooPalkFirma &m_firma;
};

TdmPuhkTasuEraldised &PuhkTasuEraldised(TdmTooPalkFirma &firma);

// The reserve used in a row: the vacation pay and the compensation paid, as
// the charged reserve adds both accounted amounts.
double PuhkResKasut(double tasuMakstud, double kompMakstud);
