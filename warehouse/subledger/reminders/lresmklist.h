#pragma once

// The list of reminder letters "Meenutuskirjad": found by date, partner,
// kind and the partner's way of receiving invoices, opened in the letter's
// window, and put out in batches (printed, or mailed as PDF to each
// debtor). One list at a time; its conditions stay with the master data
// module's letter dataset, so a list opened again shows the last ones.

#include "common/shell/mdilistbaas.h"

#include <QDate>

class QComboBox;
class QMenu;
class TEditBtn;

class TfmLResProblMemod : public TfmMDIListBaas
{
    Q_OBJECT
public:
    // With a valid date the list shows the letters made that day; otherwise
    // the last conditions.
    TfmLResProblMemod(QWidget *owner, const QDate &date);
    ~TfmLResProblMemod() override;

    // The one list window while it exists.
    static TfmLResProblMemod *Instance;

    TEditBtn *edKuupFilt = nullptr;
    TEditBtn *edPartnFilt = nullptr;
    TEditBtn *edLResMkLiikFilt = nullptr;
    QComboBox *cbArveEdastViisFilt = nullptr;
    QPushButton *btTrykiKoik = nullptr;
    QPushButton *btTryki = nullptr;
    QPushButton *btSaada = nullptr;
    QMenu *popSaada = nullptr;
    QAction *mnuSalvestaPDF = nullptr;
    QAction *mnuSaadaPDF = nullptr;
    QAction *mnuSalvestaSaadaPDF = nullptr;
    QAction *mnuPrindiPostitatavad = nullptr;
    QAction *mnuPrindiFaksitavad = nullptr;

    bool ApplyFilter() override;
    bool OpenDocument(bool isNew) override;
    bool OpenCurrent();
    void ClearFilter(bool run);
    void SetDateFilter(const QDate &date);
    int GetLetterId() const;
    void OpenLetter(int letterId);

    // Prints (mode 1) the current letter or every letter from the first,
    // only those going by post or by fax when asked; true when at least one
    // letter was printed.
    bool PrintLetters(bool allRows, bool postOnly, bool faxOnly);
    // "Saada PDF e-postiga": every letter of the list to its debtor.
    void MailLetters();

private:
    // The list and its buttons stay still while a batch runs.
    void setBatchRunning(bool running);
};

namespace warehouse
{
// The main window's "Meenutuskirjad": the one list window, made when there
// is none, in front; with a valid date it shows that day's letters.
TfmLResProblMemod *ShowLetterList(const QDate &date = QDate());
// Installs the command "Meenutuskirjad".
void InstallReminderLetterList();
} // namespace warehouse
