#pragma once

// The settings files of the database core: where they are (common/shell
// knows that, the shell's lists need it too) and the sections and keys that
// the database core and the shell share.

#include "common/shell/inifiles.h"

#include <QString>

// Sections.
inline const QString IniSectionMain = QStringLiteral("Main");
inline const QString IniSectionPreferences = QStringLiteral("PREFERENCES");

// Keys of "Main" (shared file): the connection settings.
inline const QString IniKeyMainServer = QStringLiteral("MainServer");
inline const QString IniKeyMainDatabase = QStringLiteral("MainDatabase");
inline const QString IniKeyMainCS = QStringLiteral("MainCS");
inline const QString IniKeyDataDir = QStringLiteral("DataDir");
inline const QString IniKeyEncodedDbNames = QStringLiteral("EncodedDbNames"); // default 1
inline const QString IniKeyCheckUpdates = QStringLiteral("CheckUpdates"); // default 1
// The e-invoice operator's two namespaces; empty: the service's own.
inline const QString IniKeyEakErpNamespace = QStringLiteral("EakErpNamespace");
inline const QString IniKeyEakErpEInvoiceNamespace = QStringLiteral("EakErpEInvoiceNamespace");
// The operator's address for the companies that set none of their own.
inline const QString IniKeyEakErpUrl = QStringLiteral("EakErpURL");

// Section "WebAccounts" (shared file): the two salts of the partners' web
// passwords. The company's web site checks the passwords with its own copy
// of them, so an installation that changes them changes them there too.
inline const QString IniSectionWebAccounts = QStringLiteral("WebAccounts");
inline const QString IniKeyWebPasswordSalt1 = QStringLiteral("PasswordSalt1");
inline const QString IniKeyWebPasswordSalt2 = QStringLiteral("PasswordSalt2");
inline const QString IniDefaultWebPasswordSalt1 = QStringLiteral("kR2087");
inline const QString IniDefaultWebPasswordSalt2 = QStringLiteral("/qmx wTp");

// Keys of "PREFERENCES": the root of all company document folders (shared
// file), a company's own documents folder and its invoice-file folder
// (company file).
inline const QString IniKeyFirmadokJuurkataloog = QStringLiteral("Firmadok_juurkataloog");
inline const QString IniKeyFirmadokKataloog = QStringLiteral("Firmadok_kataloog");
inline const QString IniKeyArvefailideKataloog = QStringLiteral("Arvefailide_kataloog");
