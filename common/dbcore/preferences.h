#pragma once

#include <QString>

#include <optional>

// The user's preferences that the data modules follow. The preferences
// window keeps this value equal to its controls from the moment it is made
// until it goes; a program without that window has none, and the modules
// keep their own defaults.
struct TPreferences {
    QString DateSeparators; // the characters a typed date may use between its parts
    bool AddressSplitRequired = false; // a partner's address must be split into its parts
    bool SplitAddressAtOnce = false; // split every partner's address at once, any country
    bool SplitAddressAtOnceEE = false; // split an Estonian partner's address at once
    // Whether the journal-entry module commits its transaction (keeping it
    // open) at its commit point for entries, warehouse and cash documents.
    bool CommitEntries = false;
    bool CommitWarehouseDocuments = false;
    bool CommitCashDocuments = false;
    // The workplace's default warehouse and cash desk, as typed (ids).
    QString DefaultWarehouse;
    QString DefaultCashDesk;
    // Confirmations after which a learnt bank-statement name is used
    // without asking; the preferences window counts anything below 1 as 3.
    int PvvConfirmations = 3;
    // An article in a stock count stops a warehouse row with a message box
    // rather than the document's notice.
    bool StockCountArticleIsError = false;
    // The stock-count act finder keeps its search, and the count sheet's
    // print setup its choices, between runs.
    bool SaveStockCountSearch = true;
    bool SaveStockCountPrintSetup = true;
    // The journal entry: its explanation follows the document data; a typed
    // date further than DateCheckDays from today is confirmed (-1: never);
    // the balance difference shows on the side that is short; a pasted
    // entry empties the copy buffer.
    bool AutoExplanation = true;
    int DateCheckDays = 365;
    bool BalanceOnShortSide = false;
    bool EmptyBufferWhenPasted = true;
};

// The program's preferences; empty when no preferences window exists.
std::optional<TPreferences> &ProgramPreferences();
