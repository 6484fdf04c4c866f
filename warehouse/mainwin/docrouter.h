#pragma once

#include "common/masterdata/docdescs.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QMdiArea;
class QMenu;
class QWidget;
class TDocFormDesc;
class TdmLaduMainData;

namespace db
{
class DataSet;
class Transaction;
}

namespace warehouse
{

// --- the description sets of the warehouse program ---------------------------------------

// The screen form of a kind in a description set: a warehouse or cash form,
// the class's built-in one until a stored form is read.
class TLaduScreenForm : public TDocScreenForm
{
public:
    explicit TLaduScreenForm(int docClass);
    ~TLaduScreenForm() override;
    void ReadFrom(QIODevice &stream) override;
    void WriteTo(QIODevice &stream) const override;
    void ResetToDefault() override;

    const int DocClass;
    std::unique_ptr<TDocFormDesc> Form;
};

// The posting description of a kind as stored; the posting engine reads it.
class TLaduPostingDesc : public TDocPostingDesc
{
public:
    void ReadFrom(QIODevice &stream) override;
    void WriteTo(QIODevice &stream) const override;
    void SetKindCodes(const QString &docType, const QString &kind) override;
    void Clear() override;

    QByteArray Content;
    QString DocType, Kind;
};

// Fills both sets from the company's transaction kinds of class 1 (cash)
// and 2 (warehouse). Without refresh the sets are cleared first; with it
// the kinds already held are refreshed in place and those gone are dropped.
// The provider reads stored forms; without one every kind keeps its class's
// built-in form. The program passes StoredDescProvider
// (common/printdata/descprovider.h) over its main data module.
void LoadDocDescSets(TdmLaduMainData &md, bool refresh, TDocStreamProvider provider = {});

// The screen form of a description, loaded on first use. When its stored
// form could not be read, the user is warned once (a box) and the kind's
// built-in form is given.
TDocFormDesc &ScreenFormOf(TDocDesc &desc);

// --- document windows ------------------------------------------------------------------------

// What a warehouse or cash document window gives the router: the document
// it shows, its head and rows, and its own delete. The window is a widget
// that the router puts into the main window's MDI area.
class TLaduDocWindow
{
public:
    virtual ~TLaduDocWindow() = default;
    virtual QWidget *Widget() = 0;
    virtual int DocClass() const = 0; // 1 cash, 2 warehouse
    virtual int HeadId() const = 0;
    virtual TDocDesc &Desc() = 0;
    // The current version's head fields (L_DOK_HEAD or R_DOK columns).
    virtual db::DataSet &Head() = 0;
    // The rows (L_DOK_READ columns); none for a cash document.
    virtual db::DataSet *Rows() { return nullptr; }
    // The document's own transaction, for lookups while copying.
    virtual db::Transaction *DocTransaction() { return nullptr; }
    // After creation, once the document is open.
    virtual void UpdateState() { }
    // Positions the rows on the field's value; false when not found.
    virtual bool LocateRow(const QString &field, int value);
    // 0 when deleted, else a result code and its text; with checkPeriod a
    // locked period raises.
    virtual int DeleteDocument(bool checkPeriod, QString &resultText) = 0;
};

// Where the document windows install themselves. Each maker returns a new
// window that owns its document; freeing the window's widget frees both.
// An exception leaves nothing behind.
struct TLaduDocMakers {
    // Opens the stored document version.
    std::function<TLaduDocWindow *(TDocDesc &desc, int headId)> Open;
    // Starts a new document of the kind in the family (0: a family of its
    // own); its head is in insert or edit state and carries its date.
    std::function<TLaduDocWindow *(TDocDesc &desc, int familyId)> New;
    // Deletes a document that no window shows: as DeleteDocument.
    std::function<int(TDocDesc &desc, int headId, bool checkPeriod, QString &resultText)> Delete;
};

// Installs (or with empty makers removes) the makers of a document class.
void InstallDocMakers(int docClass, TLaduDocMakers makers);
// The installed makers of the class, none when its window is not installed.
const TLaduDocMakers *DocMakers(int docClass);
// The message of a class whose window is not installed.
QString DocWindowMissingText(int docClass);

// --- copying from a base document -------------------------------------------------------------

struct TDocCopyFlags {
    bool NotAsBase = false; // a copy: no base reference, no family
    bool Reversed = false; // swaps warehouses or cash desks, drops terms and references
};

// Copies one field when the form has the target usable; an empty source is
// skipped unless copyEmpty, which clears the target.
void CopyFieldIfAllowed(const db::Field &source, db::Field &target, bool copyEmpty, const QString &tableName,
    const TDocFormDesc &form);

// The currency a new document dated newDate takes from the base's and the
// factor its amounts are multiplied by: "EUR" and 1/15.6466 for a kroon
// base from 2011 on, else the base's currency and 1.
struct TCurrencyChoice {
    QString Code;
    double Rate = 1;
    bool Replaced = false;
};
TCurrencyChoice ChooseCurrency(const QString &baseCurrency, const QDate &newDate);

// Fills a new warehouse document from a warehouse base; baseOrderOption and
// newOrderOption are the two kinds' order options. The price list and the
// order row numbers come from the warehouse finder when there is one.
void CopyLDokFromBase(TLaduDocWindow &base, TLaduDocWindow &target, const TDocFormDesc &form,
    TDocCopyFlags flags, int baseOrderOption, int newOrderOption);
// Fills a new cash document from a warehouse or cash base.
void CopyRDokFromBase(
    TLaduDocWindow &base, TLaduDocWindow &target, const TDocFormDesc &form, TDocCopyFlags flags);

// --- the router -------------------------------------------------------------------------------

// Turns document kinds and head ids into document windows in the main
// window's MDI area and reuses a window that already shows a document.
class TLaduDocRouter
{
public:
    TLaduDocRouter(QMdiArea *area, std::function<bool()> readOnly);

    // The window at that position of the cash / warehouse set, copied from
    // base when base is a window of a class the new kind takes.
    TLaduDocWindow *NewRDok(int position, TLaduDocWindow *base, bool notAsBase, bool reversed);
    TLaduDocWindow *NewLDok(int position, TLaduDocWindow *base, bool notAsBase, bool reversed);
    TLaduDocWindow *OpenRDokByKind(int headId, const QString &typeCode, const QString &kindCode);
    TLaduDocWindow *OpenLDokByKind(int headId, const QString &typeCode, const QString &kindCode);
    TLaduDocWindow *OpenRDok(int headId);
    TLaduDocWindow *OpenLDok(int headId);
    TLaduDocWindow *OpenDok(int headId, int docClass);
    TLaduDocWindow *OpenLDokAtRow(int headId, int rowKey, bool byRowNumber);
    bool DeleteLDok(int headId, bool checkPeriod);
    bool GetLDokKind(int headId, QString &typeCode, QString &kindCode);
    bool GetRDokKind(int headId, QString &typeCode, QString &kindCode);

    // The open window of the class that shows the head id; with show it is
    // brought forward.
    TLaduDocWindow *FindDocWindow(int docClass, int headId, bool show);

private:
    TLaduDocWindow *openByKind(int docClass, int headId, const QString &typeCode, const QString &kindCode);
    bool readKind(const char *table, const char *idColumn, int headId, QString &typeCode, QString &kindCode);
    TLaduDocWindow *show(TLaduDocWindow *window);

    QMdiArea *m_area;
    std::function<bool()> m_readOnly;
};

// --- the "Uus" submenus -----------------------------------------------------------------------

// Clears the menu and adds one entry per active kind of the set, grouped
// under submenus titled by the kind's menu group title (a kind without a
// group stays in the menu itself), captioned by the kind's name; each
// entry's data is the kind's position in the set. The entries are enabled
// only when the class's window is installed; a click calls onClick with
// the position.
void BuildNewDokMenu(
    const TDocDescSetBase &set, QMenu &menu, const std::function<void(int position)> &onClick);
inline void BuildNewRDokMenu(
    const TDocDescSetBase &set, QMenu &menu, const std::function<void(int position)> &onClick)
{
    BuildNewDokMenu(set, menu, onClick);
}
inline void BuildNewLDokMenu(
    const TDocDescSetBase &set, QMenu &menu, const std::function<void(int position)> &onClick)
{
    BuildNewDokMenu(set, menu, onClick);
}

} // namespace warehouse
