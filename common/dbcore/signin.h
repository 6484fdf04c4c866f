#pragma once

// Sign-in to the common database: TdmTolvarMainData::DoLogin (maindata.h)
// and the texts of its results.

#include <QString>

class TdmMainData;

// The roles sign-in tries, in this order; the first under which the user's
// row of KASUTAJA_LOGIN_VIEW can be read wins.
inline const QString RoleAdminn = QStringLiteral("ADMINN");
inline const QString RoleAccountant = QStringLiteral("ACCOUNTANT");
// A user who only reads her companies has no write in the common database
// either.
inline const QString RoleReader = QStringLiteral("READER");

// Results of DoLogin.
enum LoginResult : int {
    LoginOk = 0,
    LoginNoConnection = 1,
    LoginUnknownUser = 2,
    LoginNoDatabase = 3,
};

// "OK", "tehniline viga, server ei tööta, puudub ühendus", "tundmatu
// kasutaja", "andmebaasi tee määramata" for the results 0 to 3 (not
// translated); an empty text for any other number.
QString GetLoginErrorText(int code);

// What the sign-in round shows for a result: the text above, and for 1 (no
// connection) the server and the database that were tried, as the last
// DoLogin read them from the settings file ("Server: ...", "Andmebaas:
// ..."), so that a wrong address can be seen. The server's own words are
// never part of it.
QString GetLoginErrorMessage(const TdmMainData &dm, int code);
