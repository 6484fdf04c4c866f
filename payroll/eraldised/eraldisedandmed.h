#pragma once

#include "payroll/paydata/toopalkfirma.h"
#include "platform/db/memtable.h"
#include "platform/db/query.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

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

    // The row's pay kind and the columns the rows take from the pay-kind
    // register: name, statutory and TSD codes, vacation-pay and
    // compensation kinds, and the expense, liability and the liability's
    // two variant accounts of the kind itself (TTLS_), of its vacation pay
    // (PT_) and of its compensation (PK_).
    static const QStringList &RowKindColumns();

    TdmTooPalkFirma &Firma() const { return m_firma; }

private:
    struct TTasuliik {
        QString nimi, psead, tsd, pt, pk;
        QString kontod[4]; // expense, liability, and the liability's two variants
    };
    void build();
    void loeTasuliigid();
    void arvutaRida(db::DataSet &row);
    // Reads the current accrual again after a row changed, out of the row's
    // own handlers, which a closing of its list must not cut short.
    void naitaSummasidHiljem();
    bool m_summadOotel = false;
    QHash<QString, TTasuliik> m_tasuliigid;
    bool m_tasuliigidLoetud = false;
    int konteeriRida(bool uuesti);
    // Whether every amount of the rows just gathered rounds to nothing.
    bool tyhjadRead();
    TdmTooPalkFirma &m_firma;
};

TdmPuhkTasuEraldised &PuhkTasuEraldised(TdmTooPalkFirma &firma);

// The reserve used in a row: the vacation pay and the compensation paid, as
// the charged reserve adds both accounted amounts.
double PuhkResKasut(double tasuMakstud, double kompMakstud);
