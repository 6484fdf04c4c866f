#pragma once

#include "common/finders/otsija.h"

#include <QString>
#include <functional>

namespace db
{
class Field;
class Transaction;
} // namespace db

// The fixed-asset program's lookup kinds beyond the shared ones.
namespace pvfinder
{
constexpr int kAmordiPohimote = 64;
constexpr int kPvGrupp = 65;
constexpr int kResursiYhik = 66;
constexpr int kPohiVara = 67;
// The sub-account group whose account holds one sub-account per asset.
constexpr int kPvAllkontoGrupp = 10;
} // namespace pvfinder

// The fixed-asset program's finder: the shared finder with the lookup kinds
// of depreciation principles, asset groups, resource units and assets, the
// transaction kinds of an asset operation and the sub-accounts of the asset
// account.
//
// The lists of kinds 64 to 67 are windows above this module: the window
// libraries install them (finders::InstallChooser). A list gets the trimmed
// text with byCode set when the text is searched as a code first, readOnly
// from the open company's reader flag (the asset list always), and gives
// the chosen code, its name and the extra value in extraOut1 (a principle's
// RES_KULU_SISEST, a group's AP_KOOD, an asset's RESURSI_YHIK).
//
// Main thread only; one instance, made after sign-in, which becomes the
// program's finder (dmOtsija) and dmOtsijaPV.
class TdmOtsijaPV : public TdmOtsija
{
    Q_OBJECT
public:
    explicit TdmOtsijaPV(TdmTolvarMainData &mainData, QObject *owner = nullptr);
    ~TdmOtsijaPV() override;

    // The reader flag of the open company, as the main window holds it;
    // none reads as 0.
    static void SetReaderSource(std::function<int()> source);
    static int Reader();

    bool GetLookupKind(const QString &fieldName, finders::TLookupKind &lookup) override;
    QString FindByKind(int kind, const QString &text, db::Transaction *transaction, int &intKey,
        QString &name, bool choose, bool byKey, QString &extraOut1, QString &extraOut2, QString &extraOut3,
        QString *extraKey, const QString &secondKey) override;

    // The choosers of the program's own kinds: the chosen code (an asset's
    // PV_ID as text), empty when cancelled; name and extra left as they were
    // then.
    QString ValiAmordiPohimote(const QString &text, db::Transaction *transaction, bool byCode,
        QString *extra = nullptr, QString *name = nullptr);
    QString ValiPvGrupp(const QString &text, db::Transaction *transaction, bool byCode,
        QString *extra = nullptr, QString *name = nullptr);
    QString ValiResursiYhik(
        const QString &text, db::Transaction *transaction, bool byCode, QString *name = nullptr);
    QString ValiPohiVara(const QString &text, db::Transaction *transaction, bool byCode,
        QString *extra = nullptr, QString *name = nullptr);

    // A sub-account of the account whose sub-accounts are the assets'
    // (group 10); empty when the chart has no such account (the user was
    // told) or the choice was cancelled.
    QString ValiPvAllkonto(
        const QString &text, db::Transaction *transaction, const QString &proposedName, QString *name);
    // The chosen sub-account written into the field (its dataset put into
    // edit); false when nothing was chosen and the field is as it was.
    bool ValiAllkonto(db::Field &field, const QString &text, db::Transaction *transaction);
    // A sub-account field's typed text: empty clears it, else ValiAllkonto.
    void AllkontoSetText(db::Field &field, const QString &text, db::Transaction *transaction);

    // The posting attributes of a transaction kind; false when no kind has
    // the code. Only the outputs given are read.
    struct TTehLiikData {
        QString *dokTyypKood = nullptr;
        QString *nimi = nullptr;
        bool *aktiivne = nullptr;
        bool *konteeriKohe = nullptr;
        int *kontOma = nullptr;
        int *kontId = nullptr;
    };
    bool GetTehLiikData(const QString &code, db::Transaction *transaction, const TTehLiikData &out);
    // Whether the account has the sub-account.
    bool KontrolliAllkontoNrOlemas(const QString &account, int subAccount, db::Transaction *transaction);

private:
    QString choose(int kind, const QString &what, const QString &text, db::Transaction *transaction,
        bool byCode, bool readOnly, QString *extra, QString *name);
};

extern TdmOtsijaPV *dmOtsijaPV;
