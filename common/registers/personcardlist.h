#pragma once

#include "common/shell/listtransbaas.h"

#include <QDate>
#include <QString>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QModelIndex;
class QStyleOptionViewItem;
class TEditBtn;
namespace db
{
class DataSet;
class Query;
class Transaction;
} // namespace db
namespace registers
{
class TSharedDataSetBinding;
}

// The card a person card list chose: empty (zero dates) until a row is
// accepted.
struct TChosenIsikuKaart {
    QString Code; // I_K_ID, trimmed
    QString Name; // first name, a blank and the surname
    int Version = 0;
    QString ObjKlKood;
    QString ProjektId;
    QString LepingId;
    QDate TooSuheAlates; // invalid when not set
    QDate TooSuhteLopp; // invalid when not set
    // Only when the employment has ended and a termination kind is set.
    QString LopetLiikKood;
    QString LopetLiikNimi;
};

// "Isikukaardid": the search list of employee cards over the card list
// module's quIsikuKaardid, in the module's transaction or the caller's. It
// only chooses: "&Lisa" starts a new card through the card editor and
// closes the list; no row is changed or deleted here.
class TfmIsikuKaardidList : public TfmListTransBaas
{
    Q_OBJECT

public:
    explicit TfmIsikuKaardidList(QWidget *owner = nullptr);
    TfmIsikuKaardidList(QWidget *owner, int readOnly, bool registerMode, db::Transaction *transaction);
    ~TfmIsikuKaardidList() override;

    QLabel *lbNimi = nullptr;
    QLineEdit *edNimi = nullptr; // "Nimi:"
    QLabel *lbNr = nullptr;
    QLineEdit *edNr = nullptr; // "ID:", a filter text on I_K_ID
    QCheckBox *cbAinultKehtivad = nullptr;
    QCheckBox *cbNaitaTooltLahkunud = nullptr;
    // Kept for the pay packages and work schedules the finance program
    // does not have: hidden and disabled.
    QCheckBox *cbPalgaPakettPuudub = nullptr;
    QCheckBox *cbTooGraafikPuudub = nullptr;
    QLabel *lbIsikuKlassFilt = nullptr;
    // Its button chooses a person class (the finder's kind 57).
    TEditBtn *edIsikuKlassFilt = nullptr;

    TChosenIsikuKaart Chosen;

    void StoreSelection() override;
    void BuildQuery(QStringList &sqlLines) override;
    void RegisterSortSettings() override;
    QString GetSettingsSection() override;
    void ClearSearch() override;
    void SortByField(const QString &fieldName) override;
    bool ResearchOnSort() override;
    void AddRecord() override;
    void UpdateButtons() override;

    void edNimiChange();
    void DBGrid1DrawColumnCell(QStyleOptionViewItem &option, const QModelIndex &index) const;

private:
    void build();

    db::Query &DataSet;
    std::unique_ptr<registers::TSharedDataSetBinding> m_binding;
    bool m_dataSetWasReadOnly = false;
};

namespace registers
{

// The conditions both employee lists filter ISIKU_KAARDID by. The ID filter
// over the column: the common filter text of whole numbers, EAppError
// naming each number that is none. The name, in the first name, the
// surname or both in either order (collated as the dataset's database).
// Persons with no pay package or no work schedule valid today. Persons with
// a classifier: ids as a numeric filter text, anything else a part of the
// classifier's name.
QString PersonCardIdCondition(const QString &filterText, const QString &column);
QString PersonCardNameCondition(const QString &text, const db::DataSet *dataSet);
QString PersonCardNoPackageCondition();
QString PersonCardNoScheduleCondition();
QString PersonCardClassifierCondition(const QString &text, const db::DataSet *dataSet);

// "Ava (otsi)" of the employee cards: the list over the card list module's
// transaction with the user's read-only level, searched at once and shown
// modally; a chosen card version opens in the card editor (the
// OpenPersonCard link).
void ShowIsikuKaardidList(int readOnly);

// The finder's choice of a card for a typed text in the caller's
// transaction: the text is looked for as an ID first (digits, or any text
// with byCode), then as a name; an empty text lists every valid card. The
// chosen I_K_ID with the person's name and, when asked, every value the
// list keeps of the row; 0 when cancelled, the outs then as they were.
int ChooseIsikuKaart(const QString &text, db::Transaction *transaction, QString &personName, int readOnly = 0,
    bool byCode = false, TChosenIsikuKaart *chosen = nullptr);

} // namespace registers
