#pragma once

// The checking windows of the journal: entries that look wrong by one of
// six checks, and the log of documents whose posting failed.

#include "common/registers/registerdata.h"
#include "common/shell/listtransbaas.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPushButton;
class TfmBaasKuupVahe;
namespace db
{
class Query;
class Transaction;
} // namespace db

// The checks of the erroneous-entries list.
enum THaigeKanneKind {
    hkPooleliolevad = 1, // entry numbers without a valid or deleted version, or with two valid ones
    hkTasakaalustValjas = 2,
    hkDokMitmekordselt = 3,
    hkLaoDokTopelt = 4,
    hkRahavoogTasakaalustValjas = 5,
    hkRahavooValeKasutus = 6,
};

// "Haiged kanded": the entries one check finds. Every search first asks the
// date range, remembered per check; choosing a line gives its entry number.
class TfmHaigedKanded : public TfmListTransBaas
{
    Q_OBJECT

public:
    TfmHaigedKanded(QWidget *owner, db::Transaction *transaction, int readOnly);
    ~TfmHaigedKanded() override;

    // Sets the check, and with it the title, the saved range and its default
    // start; "Ootamatu ülesanne haigete kannete otsingul" for an unknown one.
    void SetKind(int kind);
    int Kind() const { return FKind; }
    // The chosen entry number, -1 until a line is chosen.
    int KandeNr = -1;

    void BuildQuery(QStringList &sqlLines) override;
    void StoreSelection() override;
    int ShowEditForm() override;
    void UpdateButtons() override;
    void AddRecord() override;
    QString GetSettingsSection() override;

    // What a kind is called, where its range is saved, the preference that
    // allows saving it (none: never saved) and the start it offers.
    struct TKindInfo {
        QString title {};
        QString rangeEntry {};
        QCheckBox *saveBox = nullptr;
        QString defaultStart {};
    };
    static TKindInfo KindInfo(int kind);

    // The search's select for the kind over the range (0: an open end),
    // with its dates as parameters.
    static QStringList KindSql(
        int kind, rtl::TDateTime start, rtl::TDateTime end, QList<QPair<QString, QVariant>> &params);

protected:
    void SetQueryParams(db::Query &query) override;

private:
    void showColumns();

    registers::TSharedDataSetBinding m_binding;
    int FKind = 0;
    QString FRangeEntry;
    QCheckBox *FSaveBox = nullptr;
    QString FDefaultStart;
    QList<QPair<QString, QVariant>> m_params;
};

// "Konteerimise probleemid": the posting-problem log, marked settled,
// deleted or followed to its entry.
class TfmKonteerProblems : public TfmListTransBaas
{
    Q_OBJECT

public:
    TfmKonteerProblems(QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly);
    explicit TfmKonteerProblems(QWidget *owner = nullptr);
    ~TfmKonteerProblems() override;

    QButtonGroup *rgrNaitaOk = nullptr; // 0 open problems, 1 settled, 2 all
    QLineEdit *edKuupaev = nullptr;
    QLineEdit *edUser = nullptr;
    QButtonGroup *rgrSorteeri = nullptr; // 0 by time, 1 by document
    QPushButton *btKorras = nullptr;
    QPushButton *btAvaKanne = nullptr;

    void BuildQuery(QStringList &sqlLines) override;
    void UpdateButtons() override;
    void RegisterSortSettings() override;
    QString GetSettingsSection() override;

    void btKorrasClick();
    void btAvaKanneClick();

protected:
    void SetQueryParams(db::Query &query) override;

private:
    void build();
    void edKuupaevExit();

    registers::TSharedDataSetBinding m_binding;
    QList<QPair<QString, QVariant>> m_params;
};

namespace desktop
{

// The erroneous-entries list of the kind as a chooser over the transaction:
// the chosen KANDE_NR, -1 when nothing was chosen.
int ChooseHaigedKanded(QWidget *owner, int kind, db::Transaction *transaction);

// The main window's check commands: the list of the kind, then the chosen
// entry's versions, then the chosen version in the entry window.
void OpenProblemEntry(QWidget *owner, int kind);

// The main window's "Konteerimise probleemid".
void ShowPostingProblems(QWidget *owner);

} // namespace desktop
