#pragma once

#include "common/shell/helperfun.h"
#include "platform/db/memtable.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

// The business register's SOAP service (operation ettevotja_rekvisiidid):
// one query by registry code or by name, the companies found as rows of
// cdsEttevotjaRekvisiidid. The last answered query is kept, and asking it
// again reads no more.
//
// The service's address and its producer namespace are the installation's
// settings AriregisterURL and AriregisterNimeruum (section "Main" of
// tolvarini.ini). The service account comes from the account source the
// program installs (SetAriregAccountSource), asked at every query.

inline const QString IniKeyAriregisterURL = QStringLiteral("AriregisterURL");
inline const QString IniKeyAriregisterNimeruum = QStringLiteral("AriregisterNimeruum");

struct TAriregAccount {
    QString user;
    QString password;
};
using TAriregAccountSource = std::function<TAriregAccount()>;

// The account sent with every query; without a source (or with an empty
// user name or password) that element is not sent.
void SetAriregAccountSource(TAriregAccountSource source);

// The register answered with a SOAP fault (faultString() is its text, the
// password hidden), or with something that is not the expected answer.
class EAriregError : public EAppError
{
public:
    enum Kind { Fault, BadReply };
    EAriregError(Kind kind, const QString &message, const QString &faultString = QString())
        : EAppError(message)
        , m_kind(kind)
        , m_faultString(faultString)
    {
    }
    Kind kind() const { return m_kind; }
    const QString &faultString() const { return m_faultString; }

private:
    Kind m_kind;
    QString m_faultString;
};

class TdmAriregAPI : public QObject
{
    Q_OBJECT
public:
    explicit TdmAriregAPI(QObject *owner = nullptr);
    ~TdmAriregAPI() override;

    // nimi, ariregistri_kood, kmkr_nr, ettevotja_staatus (hidden),
    // ettevotja_staatus_tekstina, asukoht_ettevotja_aadressis,
    // asukoha_ehak_tekstina, indeks_ettevotja_aadressis, asukoha_ehak_kood
    // (hidden), teabesysteemi_link (hidden, never filled), ads_adr_id
    // (hidden), ads_normaliseeritud_taisaadress.
    db::MemTable cdsEttevotjaRekvisiidid;

    // The companies found, standing on the first row; never null. By code
    // the text is a registry code (a text that is no whole number raises
    // EConvertError before asking), else a name. A limit of 0 is
    // DefaultLimit. A repeat of the last answered query returns the rows
    // held, at their current row. A fault, a failed request or an answer
    // that cannot be read raises with the rows discarded and the last query
    // forgotten.
    db::MemTable *Query(const QString &text, bool byCode, int limit = 0, bool formerNames = false);

    const QString &KoodFieldName() const { return m_koodFieldName; }
    const QString &NimiFieldName() const { return m_nimiFieldName; }
    int DefaultLimit() const { return m_defaultLimit; }

private:
    struct TQueryKey {
        QString text;
        bool byCode = false;
        int limit = 0;
        bool formerNames = false;
        bool operator==(const TQueryKey &) const = default;
    };

    QString m_koodFieldName;
    QString m_nimiFieldName;
    int m_defaultLimit = 30;
    bool m_answered = false;
    TQueryKey m_last;
};

// The program's module, null before the first AriregAPI() and after it is
// freed.
extern TdmAriregAPI *dmAriregAPI;
// dmAriregAPI, made on first use with the application as its owner.
TdmAriregAPI &AriregAPI();

// The hook run on the answer of the register's operations: the answer's
// keha part is read as keha1 (the request already holds a keha), so every
// "<keha " and "<keha>" becomes "<keha1 " and "<keha1>", every "</keha>"
// "</keha1>". Other methods' answers are left as they are.
void AriregAfterExecute(const QString &method, QByteArray &response);
