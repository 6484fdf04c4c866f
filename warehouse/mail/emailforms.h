#pragma once

// The e-mail templates of warehouse documents: the register list "E-kirja
// vormid" and the template form "E-kirja vorm", over the master data
// module's templates in the base-data transaction.

#include "common/shell/codelist.h"
#include "common/shell/editforms.h"
#include "common/shell/listtransbaas.h"

#include <QString>
#include <QStringList>

class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class TDBCheckBox;
class TDBEdit;
class TDBEditBtn;
class TDBMemo;

namespace warehouse
{

// After OK the chosen template's id is ResultCode, its name ResultName.
class TfmEKirjaVormid : public TfmListTransBaas
{
    Q_OBJECT
public:
    explicit TfmEKirjaVormid(QWidget *owner = nullptr);

    void StoreSelection() override;
    void RegisterSortSettings() override;
    void BuildQuery(QStringList &sqlLines) override;
    EditFormClass GetEditFormClass() override;
};

// One template: its name, marks, user and recipient, the linked kinds, and
// the subject and body in three languages with a tag menu for each.
class TfmEKirjaVorm : public TfmDataEditForm
{
    Q_OBJECT
public:
    TfmEKirjaVorm(QWidget *owner, db::DataSet *templates);

    TDBEdit *edNimi = nullptr;
    TDBCheckBox *cbVaikimisi = nullptr, *cbMassSaatmisel = nullptr, *cbAktiivne = nullptr;
    TDBEdit *edKasutaja = nullptr, *edSaajaEPost = nullptr;
    TDBEditBtn *DBEditBtn1 = nullptr; // the linked kinds, read only
    QTabWidget *pcKeeled = nullptr;
    TDBEdit *edPealkiri[3] = {};
    TDBMemo *mmTekst[3] = {};
    // "..." of the bodies (targets 1 to 3) and of the subjects (4 to 6).
    QPushButton *btLisaTag[6] = {};
    QMenu *pmTags = nullptr;

    // Builds the tag menu: the document's, the company's and the user's.
    void BuildTagMenu();
    // A submenu of the caption (straight into the menu when empty) with one
    // item per entry: "NAME=hint" or "NAME", "-" a separator.
    void AddTagGroup(const QStringList &tags, const QString &caption);
    // Opens the tag menu below the button for its target.
    void bTekstKirjalAddTagClick(int target);
    // Puts the item's tag into the remembered target.
    void DoAddTagFromMenu(const QString &caption);
    // The list of the template's transaction kinds.
    void DBEditBtn1BtnClick();
    // The kinds list's "Lisa": a kind chosen in the finder is linked.
    static void AddTehLiik(db::DataSet &kinds);

protected:
    void showEvent(QShowEvent *event) override;

private:
    int m_target = 0;
    bool m_menuBuilt = false;
};

// The menu's "Laodokumendi e-kirja vormid": modal, in the base-data
// transaction.
void ShowEKirjaVormid(int readOnly);

// Installs the menu command and the template choice of mailing.
void InstallEmailTemplates();

} // namespace warehouse
