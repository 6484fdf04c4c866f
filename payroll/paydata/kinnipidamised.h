#pragma once

#include "payroll/paydata/toopalkfirma.h"

#include <QObject>

// The deductions from pay of the open company (KINNIPIDAMISED): what the
// pay orders withhold from a person while a deduction is valid, by its
// formula, before or after the income tax, and who receives it. Over the
// payroll company module's transaction; made at its first use as that
// module's child (KinniPidamisteAndmed) and living as long as it does.
class TdmKinniPidamised : public QObject
{
    Q_OBJECT
public:
    explicit TdmKinniPidamised(TdmTooPalkFirma &firma);
    ~TdmKinniPidamised() override;

    TdmTooPalkFirma &Firma() const { return *m_firma; }

    // KINNIPIDAMISED with the person's name (ISIKUTE_POHI as IP), the
    // recipient person's (KP_SAAJA_KOGUNIMI) and the recipient partner's
    // (KP_SAAJA_PART_NIMI). A new row takes today's base currency and is
    // withheld after the tax; choosing one kind of recipient drops the
    // other. Every post and delete is committed at once.
    TPalkQuery quKinniPidamised;

    void CloseAll();

private:
    void build();

    TdmTooPalkFirma *m_firma;
};

// The deductions of the company module, made at the first call.
TdmKinniPidamised &KinniPidamisteAndmed(TdmTooPalkFirma &firma);
