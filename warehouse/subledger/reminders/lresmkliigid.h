#pragma once

// The reminder letter kinds: the register list "Meenutuskirja liigid" and
// the kind's form "Meenutuskirja liik", over the master data module's kinds
// in the reminder letters' transaction.

#include "common/shell/editforms.h"
#include "common/shell/listtransbaas.h"

#include <QString>
#include <QStringList>

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class TDBCheckBox;
class TDBEdit;
class TDBEditBtn;
class TDBMemo;
class TDBRadioGroup;
class TDBText;

namespace finders
{
struct TChooserCall;
}

namespace warehouse
{

// After OK the chosen kind's code is ResultCode, its name ResultName, and
// its cost invoice's transaction kind and article TehLiikKood and ArtId.
class TfmLResMkLiigid : public TfmListTransBaas
{
    Q_OBJECT
public:
    explicit TfmLResMkLiigid(QWidget *owner = nullptr);
    TfmLResMkLiigid(QWidget *owner, db::Transaction *transaction, int readOnly);

    QLineEdit *edKood = nullptr;
    QLineEdit *edNimi = nullptr;
    QString TehLiikKood;
    QString ArtId;

    void StoreSelection() override;
    void RegisterSortSettings() override;
    void BuildQuery(QStringList &sqlLines) override;
    EditFormClass GetEditFormClass() override;

protected:
    void SetQueryParams(db::Query &query) override;

private:
    void build();
    QLabel *lbKood = nullptr;
    QLabel *lbNimi = nullptr;
};

// One kind: the cost invoice's kind and article and the conditions on top,
// the name, invoice text, mail text with its tag menu and print form for
// each language on tabs, and the mail's read receipt and priority below.
class TfmLResMkLiik : public TfmDataEditForm
{
    Q_OBJECT
public:
    TfmLResMkLiik(QWidget *owner, db::DataSet *kinds);

    TDBEdit *edKood = nullptr;
    TDBEditBtn *edTehLiik = nullptr, *edArtikkel = nullptr, *edVolaSeis = nullptr;
    TDBEdit *edAlatesArveid = nullptr;
    TDBCheckBox *cbLepingPeatatud = nullptr;
    QTabWidget *pcKeeled = nullptr;
    TDBEdit *edNimi[3] = {};
    TDBEdit *edTekstArvel[3] = {};
    TDBMemo *mmTekstKirjal[3] = {};
    QPushButton *btLisaTag[3] = {};
    TDBText *lbVormOma[3] = {};
    TDBText *lbVormId[3] = {};
    QPushButton *btValiTrykivorm[3] = {};
    QPushButton *btKorvaldaTrykivorm[3] = {};
    QPushButton *btEditTrVorm[3] = {};
    TDBCheckBox *cbReadReceipt = nullptr;
    TDBRadioGroup *rgPriority = nullptr;
    QMenu *popTagsList = nullptr;

    // The letter's, the company's and the user's tags.
    void BuildTagMenu();
    void bTekstKirjalAddTagClick(int language);
    // The tag of the item's caption replaces the selection of the chosen
    // language's mail text.
    void DoAddTagFromMenu(const QString &caption);
    void btValiTrykivormClick(int language);
    void btKorvaldaTrykivormClick(int language);
    // The print form designer on the language's form, over the letters'
    // print data.
    void btEditTrVorm1Click(int language);
    // The finder's lookup of the field, from its current value.
    void DBEditBtn1BtnClick(const QString &fieldName);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void addTagGroup(const QStringList &tags, const QString &caption);
    int m_tagNumber = 0;
    bool m_menuBuilt = false;
};

// The fields of a letter its mail text may name: "NAME=label" entries.
QStringList ResMkLetterTags();

// "Süsteem" > "Võla meenutuskirjade liigid": modal, in the reminder
// letters' transaction.
void ShowLResMkLiigid(int readOnly);

// The finder's choice of a letter kind: the typed text is searched as a
// code, and as a name when no kind has that code; the chosen code, with the
// name in call.name and the cost invoice's transaction kind and article in
// call.extraOut1 and extraOut2, or empty on cancel.
QString ChooseLResMkLiik(finders::TChooserCall &call);

// Installs the menu command of the kinds register, the finder's choice of
// a kind and the letters' print data in the print-form designers.
void InstallReminderKinds();

} // namespace warehouse
