#pragma once

#include "common/registers/personcards.h"

#include <QString>

// The pension registry's answer about one person's funded pension, in the
// record the employee cards keep theirs in: answered is Valid, the error
// is Message.
using PensionAccessionInfo = TIKPInfo;

// Asks the registry (the installation's setting KogumisPensionURL) about
// the person code. Never raises: a failure is the record's error, with
// whatever was read before it.
PensionAccessionInfo ReadPensionCheckReply(const QString &personCode);
// The answer as the user reads it, its lines apart by CR LF.
QString CheckPensionAccession(const PensionAccessionInfo &info);
// The two records tell the same: the dates and applications count only for
// a person who has joined, and dates by their day.
bool SameContributionPeriod(const PensionAccessionInfo &a, const PensionAccessionInfo &b);
