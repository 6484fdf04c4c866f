#pragma once

#include "platform/db/memtable.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <vector>

// The land board's address gazetteer: the typed address goes to its JSON
// search in one request, every address of the answer becomes a row of
// cdsResult (its apartments in cdsResultKorterid while it is the current
// row), and the chosen row is given back split into its parts. The last
// answered search is kept, and asking it again reads no more.
//
// The service's address is the installation's setting MaaAmetAadressOtsingURL,
// the postal-code service's MaaAmetPostiIndeksURL (lookupservices.h).
class TdmAadrOtsingMaaAmet : public QObject
{
    Q_OBJECT
public:
    explicit TdmAadrOtsingMaaAmet(QObject *owner = nullptr);
    ~TdmAadrOtsingMaaAmet() override;

    // Shown: liikVal, AadrNaita, katastritunnus; the rest hidden.
    db::MemTable cdsResult;
    // KorteriNr: the apartments of the current row of cdsResult.
    db::MemTable cdsResultKorterid;

    // cdsResult standing on its first row, or null when nothing was found.
    // A repeat of the last answered search returns the rows held. A failed
    // request or a reply that is not JSON ("Bad JSON") raises, with the
    // rows already discarded and the last search forgotten.
    db::DataSet *Search(const QString &text, bool onlyUnique, const QString &features, int history);
    // Appends the addresses of the answer: true when at least one came. An
    // empty text asks nothing. A postal code in the text is not sent but
    // kept (see SplitPostalCode). History below 0 is not sent.
    bool FetchAddresses(const QString &text, bool onlyUnique, const QString &features, int history);
    // The current row's address in its parts. apartment holds the one the
    // user picked on entry and the row's own when it is an apartment row.
    // The postal code is read from the postal-code service when wanted or
    // when the searched text held one.
    void GetChosenAddress(QString &fullAddress, QString &county, QString &municipality, QString &settlement,
        QString &street, QString &houseNumber, QString &apartment, QString &cadastralId, QString &postalCode,
        bool wantPostalCode);
    // The postal code of the address identifier; empty when the service
    // answers anything but digits in quotes.
    QString LookupPostalCode(const QString &addressId);

    // The postal code found in the last search text, empty when it had none.
    const QString &SearchedPostalCode() const { return m_postalCode; }

private:
    struct TSearchKey {
        QString text;
        bool onlyUnique = false;
        QString features;
        int history = -1;
        bool operator==(const TSearchKey &) const = default;
    };
    void showApartments();

    TSearchKey m_last;
    QString m_postalCode;
    // The apartments of each row of cdsResult, by row.
    std::vector<QStringList> m_apartments;
};

// The program's module, made by the gazetteer dialog's first search; null
// before and after.
extern TdmAadrOtsingMaaAmet *dmAadrOtsingMaaAmet;

// The comma parts of the text, trimmed, empty ones dropped, in reverse
// order joined with ", ": the gazetteer writes from the county down to the
// house, an address is shown the other way.
QString ReverseAddressParts(const QString &text);
// Takes a postal code (five digits, the first not 0) out of the text: a
// comma part that is only the code, the last such first; else a run of
// five digits standing alone between the text's ends, blanks and commas.
// Without one the code is empty and the rest is the text.
void SplitPostalCode(const QString &text, QString &postalCode, QString &rest);
