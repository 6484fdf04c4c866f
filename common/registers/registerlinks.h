#pragma once

#include <QString>
#include <functional>
#include <memory>

class QDialog;
class QWidget;
class TfmBaasQReport;
class TdmIsikuKaart;
namespace db
{
class DataSet;
class Field;
class Transaction;
} // namespace db

// What the register windows ask of modules that are made above them or
// later at start-up: the finder's partner matching and field lookup, the
// employee cards, and edit forms that other windows bring. Whoever provides
// one installs it once; a window that reaches one nobody installed raises
// "<what> ei ole saadaval", so the user learns why nothing opened rather than
// seeing a silent no-op.
namespace registers
{

struct TRegisterLinks {
    // --- the finder ---------------------------------------------------------------

    // The partner sub-account for a typed text under the account (empty: the
    // default partner account): true with the sub-account's number and name
    // when one was found or made.
    std::function<bool(const QString &text, db::Transaction *transaction, QString &name, int &number,
        const QString &account)>
        FindPartnerAllkonto;
    // Looks the text up by the field's lookup kind and writes the found key,
    // name and dependent fields into the field's dataset; with choose the
    // choice list opens.
    std::function<void(db::Field &field, const QString &text, db::Transaction *transaction, bool choose)>
        LookupField;
    // A cash-flow classifier of the company's list; empty when cancelled.
    std::function<QString(const QString &current, db::Transaction *transaction)> ChooseRVKlass;

    // --- employee cards ---------------------------------------------------------------

    // Opens the card editor on a card version.
    std::function<void(int cardId, int version)> OpenPersonCard;

    // --- edit forms and windows of other registers --------------------------------------
    // (each helper appends below its own line; keep the sections apart)

    // section: simple registers and account lists
    // The edit form of a passenger car over the car list's dataset, standing
    // on the row to edit or the new row; the list posts on OK.
    std::function<QDialog *(QWidget *owner, db::DataSet &cars)> SoiduAutodEdit;
    // section: currencies, contracts, banks
    // The warehouse contract editor over the contracts list's current row;
    // with replacingPartner it refuses its partner choice (a partner or a
    // sub-account is being replaced). Without it the list edits id and name.
    std::function<QDialog *(QWidget *owner, bool replacingPartner)> LepinguAndmedLadu;
    // section: partners
    // The partner card over the partner list's dataset, standing on the new
    // row or on the row to change: true when the user confirmed it (the list
    // posts what the card left unposted).
    std::function<bool(QWidget *list, db::DataSet &partners, int readOnly)> PartnerEdit;
    // The partner's notes, modal in register mode over the transaction and
    // run at once.
    std::function<void(db::Transaction *transaction, int readOnly)> PartnerNotesList;
    // The simple modal choice list over the list dataset (opened when it is
    // closed), captioned, with an optional detail dataset under its caption,
    // its search settings under the section and, when given, an initial
    // search: true on OK, with the key field's and the display field's value.
    std::function<bool(const QString &caption, db::DataSet &list, const QString &keyField,
        const QString &displayField, const QString &settingsSection, const QString &detailCaption,
        db::DataSet *detail, const QString *initialSearch, QString &chosenCode, QString &chosenName)>
        LihtValikuList;
    // partner places, bank accounts, contacts
    // The address parser bound to an address field of a partner or place:
    // parses the text the field's edit shows (splitting at once as the two
    // preferences say) and writes the address and its parts back. The parts
    // stored count only while the text is the field's own.
    std::function<void(db::Field &addressField, const QString &text, bool splitAtOnceEE, bool splitAtOnce)>
        ParseAddressField;
    // The finder's reading of a partner by id in the transaction: its name.
    std::function<QString(int partnerId, db::Transaction *transaction)> GetPartnerName;
    // section: sub-accounts and the chart
    // The sub-account deletion dialog over the calling list (whose
    // transaction the replacement choice uses), showing the sub-account to
    // delete: true when confirmed, with the chosen replacement sub-account
    // and contract (-1 when none).
    std::function<bool(QWidget *callingList, bool partnerType, const QString &accountName,
        const QString &account, int subAccount, const QString &subAccountName, db::Transaction *transaction,
        int &replacement, QString &replacementName, int &contractId, QString &contractName)>
        AllkontoKustutamine;
    // section: employee cards
    // The printed card of the card module's current version, its sections
    // chosen in the print setup dialog: the report, or none when the user
    // cancelled.
    std::function<std::unique_ptr<TfmBaasQReport>(QWidget *owner, TdmIsikuKaart &card)> IsikuKaartReport;
    // Opens the card editor on a new card whose first name is given.
    std::function<void(const QString &firstName)> NewPersonCard;
    // section: partnerforms
    // Opens the outside company-information search in the browser for the
    // text, by registry code or by name, over the partner's row (a row only
    // browsed is searched by its own fields).
    std::function<void(db::DataSet &partner, const QString &text, bool byCode)> OpenCompanyInfoSearch;
    // section: warehouse variants
    // The partner's special prices as a register over the transaction; the
    // partner list's and card's "Erihinnad" is shown only where it is
    // installed.
    std::function<void(db::Transaction *transaction, int readOnly)> PartneriEriHinnad;
    // Whether a card terminal is present: the partner list's "iD" is shown
    // only when it says so.
    std::function<bool()> KaardiTerminalOlemas;
    // Reads an ID card on the terminal: true with the personal code and name.
    std::function<bool(QString &personalCode, QString &name)> ReadIDCard;
    // Set by a program without the employee cards: the sub-account list's
    // "Isikukaart" then does nothing.
    bool NoPersonCards = false;
};

TRegisterLinks &Links();

[[noreturn]] void RaiseNotAvailable(const char *what);

// The installed link, or raises "<what> ei ole saadaval" when none is.
template <class F> const F &Require(const F &link, const char *what)
{
    if (!link) RaiseNotAvailable(what);
    return link;
}

} // namespace registers
