#pragma once

// The bank-statement table: the lines that statement imports store in
// PVV_READ under their heads in PVV_PAIS, listed with their import session,
// filtered, marked as needing posting (or carrying into the subledger) and
// posted one by one or all at once through the statement-line posting
// module. The warehouse program's reconciliation window stands on the same
// base and uses its subledger filters.

#include "common/payments/pvvtabledata.h"
#include "common/shell/listtransbaas.h"

#include <QDialog>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TEditBtn;
class TdmTolvarMainData;

// "Märgi konteerimise vajadus": which lines (the current one or all shown)
// get which mark (needed or not). A choice above 0 preselects its item; OK
// stores both choices (item number + 1) and closes only when both have one.
class TfmPvvSetVajaKont : public QDialog
{
    Q_OBJECT
public:
    TfmPvvSetVajaKont(QWidget *owner, const QString &subject, int &mark, int &scope);

    QGroupBox *rgKirjed = nullptr;
    QRadioButton *rbAktiivne = nullptr;
    QRadioButton *rbKoik = nullptr;
    QGroupBox *rgVajadus = nullptr;
    QRadioButton *rbOnVaja = nullptr;
    QRadioButton *rbEiOleVaja = nullptr;
    QPushButton *btOk = nullptr;
    QPushButton *btLoobu = nullptr;

    void btOkClick();

private:
    int &m_mark;
    int &m_scope;
};

// The list of statement lines. Its filters answer through the virtual
// operations below, which show everything in the base.
class TfmPvvImportBaas : public TfmListTransBaas
{
    Q_OBJECT
public:
    explicit TfmPvvImportBaas(QWidget *owner = nullptr);
    TfmPvvImportBaas(QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly);
    ~TfmPvvImportBaas() override;

    // --- filters
    QLineEdit *edTehinguKuup = nullptr;
    QLineEdit *edPvvKuup = nullptr;
    QLineEdit *edImporditudKuup = nullptr;
    QLineEdit *edOmaPangakonto = nullptr;
    QLineEdit *edPartner = nullptr;
    QLineEdit *edDokNr = nullptr;
    QLineEdit *edPartnPank = nullptr;
    QLineEdit *edViitenumber = nullptr;
    QLineEdit *edSelgitus = nullptr;
    TEditBtn *edValuuta = nullptr;
    QLineEdit *edOperatsioon = nullptr;
    QLineEdit *edDebKre = nullptr;
    QLineEdit *edSumma = nullptr;
    QLineEdit *edBtcDomain = nullptr;
    QLineEdit *edBtcFamily = nullptr;
    QLineEdit *edBtcSubfamily = nullptr;
    QComboBox *cbSorteeri = nullptr;
    // Lays out the filter rows; derived windows add their own groups.
    QWidget *FilterArea = nullptr;

    QPushButton *btImpordi = nullptr;
    QPushButton *btMargi = nullptr;

    // --- the list base
    void BuildQuery(QStringList &sqlLines) override;
    void RegisterSortSettings() override;
    QString GetSettingsSection() override;
    void StoreSelection() override;
    // The window never chooses: OK and Enter on a ready list do nothing.
    void AcceptSelection() override;
    EditFormClass GetEditFormClass() override;
    void UpdateButtons() override;
    void AfterRunQuery() override;

    // --- virtual operations, in slot order
    // 0 all lines, 1 only lines without an entry, 2 only lines with one.
    virtual int GetPostedFilter();
    // 0 all, 1 marked as needed, 2 marked as not needed, 3 not marked.
    virtual int GetNeedPostingFilter();
    // 0 all, 1 without a subledger link, 2 with one.
    virtual int GetSubledgerLinkFilter();
    // 0 all, 1 needing the subledger, 2 not needing it.
    virtual int GetSubledgerNeedFilter();
    virtual bool SubledgerRowsOnly();
    virtual bool ImportBlocked(bool showReason);

    // --- commands
    // "&Impordi": an import definition of the statement table, run by a new
    // desktop module; the list is read again afterwards.
    void btImpordiClick();
    // "&Märgi...": the posting need of the current line or of all shown.
    void btMargiClick();
    // The subledger need, on subledger lines only.
    void MarkSubledgerNeed();
    // Writes the mark into the field of the lines in scope whose value
    // (empty read as 0) differs, commits retaining and reads the list again.
    // onlySubledger passes over lines that are no subledger transaction.
    void SetMarks(const QString &field, int value, bool allShown, bool onlySubledger);
    void edValuutaBtnClick();

    // The choices of the marking dialogs, kept for the life of the window.
    int VajaKontMark = 0, VajaKontScope = 0;
    int VajaReskMark = 0, VajaReskScope = 0;

protected:
    void SetQueryParams(db::Query &query) override;
    // A filter edit with its caption in the filter grid.
    QLineEdit *AddFilter(const QString &caption, const char *name, QLineEdit *edit = nullptr);
    void StyleKandeNr();

private:
    void build();
    void cleanDate(QLineEdit *edit);
    QList<QPair<QString, QVariant>> m_params;
    int m_filterCount = 0;
};

// "Pangaväljavõtete impordi vahetabel": the posting window of the finance
// program, one instance at a time, modal.
class TfmPvvImpordiVahe : public TfmPvvImportBaas
{
    Q_OBJECT
public:
    explicit TfmPvvImpordiVahe(QWidget *owner = nullptr);
    TfmPvvImpordiVahe(QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly);
    ~TfmPvvImpordiVahe() override;

    QGroupBox *rgKonteeritus = nullptr; // "Näita"
    QGroupBox *rgVajaKonteerida = nullptr; // "Vaja konteerida"
    QPushButton *btNaitaKannet = nullptr;
    QPushButton *btTeeKanne = nullptr;
    QPushButton *btTeeKanded = nullptr;

    int GetPostedFilter() override;
    int GetNeedPostingFilter() override;
    void RegisterSortSettings() override;
    void UpdateButtons() override;

    // "&Näita kannet": the entry of the current line in the entry window, or
    // the offer to make one.
    void btNaitaKannetClick();
    // "T&ee kanne" (the current line) and "Tee &kanded" (all lines shown).
    void PostLines(bool allLines);

private:
    void build();
};

namespace payments
{

// "Pangaväljavõtete import vahetabeli kaudu": refuses while an import or a
// posting runs, else shows the one posting window over the table module's
// transaction, modal, and frees it when it closes.
void ShowPvvImpordiVahe(QWidget *owner);

} // namespace payments
