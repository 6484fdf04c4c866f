#pragma once

// The count sheets of a stock-count act: the printed list of its rows on
// which the counters write what they counted.

#include <QString>
#include <memory>

class QWidget;
class TdmInvAktData;
class TfmBaasQReport;

// The count sheet of the act after its print setup ("Lugemisakti trükk"):
// the landscape sheet when the act has rows with a batch or serial number,
// else the portrait one, bound to the act's rows as the act window shows
// them, with conditionsText in its head. None when the setup was not
// confirmed.
std::unique_ptr<TfmBaasQReport> CreateInvCountSheet(
    TdmInvAktData &data, const QString &conditionsText, QWidget *parent);
