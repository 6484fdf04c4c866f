#pragma once

#include <QString>

// Settings of the outside services in section "Main" of tolvarini.ini: their
// addresses and names are the installation's, never the program's.

// The address under the key without a trailing "/"; EAppError naming the
// service (what, translated) and the key when none is set.
QString ServiceUrlSetting(const QString &key, const QString &what);

// Another setting a service cannot go without (a namespace), trimmed and
// otherwise as it stands; EAppError naming the service, the setting
// (setting, translated) and the key when it is empty.
QString RequiredServiceSetting(const QString &key, const QString &what, const QString &setting);
