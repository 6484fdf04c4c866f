#pragma once

#include "common/shell/editforms.h"
#include "payroll/tooaeg/tooaegaknad.h"

class QMenu;
class TDBCheckBox;
class TDBEdit;
class TDBEditBtn;
class TdmKinniPidamised;

// "Kinnipidamiste kirjeldused": what the pay orders withhold from each
// person, by formula and period, and who receives it; filtered by person
// (or person class) and period like the vacation lists, an open-ended
// deduction listed for every period after its start. A row is added and
// changed in the form "Kinnipidamise kirjeldus". One window.
class TfmKinniPidamised : public TfmTooAegListBaas
{
    Q_OBJECT
public:
    explicit TfmKinniPidamised(QWidget *owner = nullptr, int readOnly = 0);
    ~TfmKinniPidamised() override;
    static TfmKinniPidamised *Instance;

    bool OpenDocument(bool isNew) override;
};

// "Kinnipidamise kirjeldus": one deduction of the list. "..." beside the
// formula offers the pay order's amounts, the person's properties and the
// pay and tax constants, inserted in place of the formula's selection.
class TfmKinniPidamine : public TfmDataEditForm
{
    Q_OBJECT
public:
    TfmKinniPidamine(QWidget *owner, TdmKinniPidamised &data, bool insert, int readOnly);

    TDBEditBtn *edIsik = nullptr;
    TDBEdit *edKirjeldus = nullptr;
    TDBEditBtn *edAlates = nullptr;
    TDBEditBtn *edKuni = nullptr;
    TDBEditBtn *dbedVALEM = nullptr;
    TDBEditBtn *edValuuta = nullptr;
    TDBCheckBox *cbEnneMakse = nullptr;
    TDBEditBtn *edSaajaIsik = nullptr;
    TDBEditBtn *edSaajaPartner = nullptr;
    QMenu *popValemiKonst = nullptr;

    // Puts the text into the formula in place of its selection, the row
    // put in edit first.
    void InsertIntoValem(const QString &text);
    // The constant choosers: the formula's selection, without the prefix,
    // starts the chooser; the chosen code goes in behind the prefix.
    void InsertPalgaMaar();
    void InsertMaksuMaar();

private:
    QString valemiValik(const QString &prefix) const;
    TdmKinniPidamised &m_data;
};

// The one window, made when there is none; the caller shows it.
TfmKinniPidamised *KinniPidamisedAken(int readOnly);
