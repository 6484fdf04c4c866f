#pragma once

#include "common/registers/personcards.h"
#include "common/shell/mdilistbaas.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QModelIndex;
class QStyleOptionViewItem;
class TEditBtn;
class TMySQLDataSetFilter;
namespace db
{
class DataSet;
}

// What the funded-pension check of a list of persons found: a line
// "* name" for each person whose card was corrected, and "* name: error" for
// each answer of the registry that was an error.
struct TKogPensKontroll {
    QStringList Muutunud;
    QStringList Vead;
    // The report for the user; empty when nothing changed and nothing failed.
    QString Teade() const;
};

// Checks every row of the card dataset against the registry's answer and,
// where they differ, writes the answer into the row's funded-pension
// columns, posts it and commits it (retaining) at once, so that a later
// failure keeps the corrections made before it. A registry error is noted
// and the next person follows; a database error ends the check.
TKogPensKontroll KontrolliKogumisPensionid(db::DataSet &cards,
    const std::function<TIKPInfo(const QString &personCode)> &registry,
    const std::function<void()> &commitRetaining);

// "Isikukaardid": the payroll program's MDI list of every employee card
// version, filtered by ID, name, classifier, validity, leavers and missing
// pay packages or work schedules. The filter stays with the list dataset,
// so the next list shows the last one. Cards open in their own windows
// (the card links); the list itself changes nothing but the funded-pension
// data its check corrects.
class TfmIsikuKaardidMdi : public TfmMDIListBaas
{
    Q_OBJECT
public:
    explicit TfmIsikuKaardidMdi(QWidget *owner = nullptr, int readOnly = 0);
    ~TfmIsikuKaardidMdi() override;

    // The one open list; none while it is closed.
    static TfmIsikuKaardidMdi *Instance;

    QLabel *lblFilter = nullptr;
    QLineEdit *edNr = nullptr; // "ID:"
    QLineEdit *edNimi = nullptr; // "Nimi:"
    TEditBtn *edIsikuKlassFilt = nullptr; // "Klassif:", kind 57
    QCheckBox *cbAinultKehtivad = nullptr;
    QCheckBox *cbNaitaTooltLahkunud = nullptr;
    QCheckBox *cbPalgaPakettPuudub = nullptr;
    QCheckBox *cbTooGraafikPuudub = nullptr;
    QAction *mnuAvaIsikukaart = nullptr;
    QAction *Kontrolliisikutekogumispensioniinfot1 = nullptr;

    bool ApplyFilter() override;
    bool OpenDocument(bool isNew) override;
    void UpdateButtons(db::DataSetState state) override;

    void edIsikuKlassFiltChange();
    void Kontrolliisikutekogumispensioniinfot1Click();
    void DBGrid1DrawColumnCell(QStyleOptionViewItem &option, const QModelIndex &index) const;

private:
    void restoreFilter();

    TdmIsikuKaardid &m_cards;
    std::weak_ptr<const void> m_cardsLife;
    int m_observer = -1;
    int m_readOnly = 0;
};

// The open list or a new one (not yet shown).
TfmIsikuKaardidMdi *IsikuKaardidAken(int readOnly);
