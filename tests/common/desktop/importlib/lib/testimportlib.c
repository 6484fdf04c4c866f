/* An import library for the tests, written in C against the contract
   header alone. It holds two payment transactions of two rows each,
   answers "no" with integers whose low byte is 0 and whose other bytes are
   not, and writes what it reads of a stored row back into the list.
   Built a second time without Lopeta (TESTIMPORT_NO_LOPETA). */

#define TOLVAR_IMPORT_LIBRARY
#include "common/desktop/importabi.h"

#include <stddef.h>

enum { TransactionCount = 2, RowCount = 2 };
/* A fixed nonzero token that the functions taking a session compare with; it is never used as an
   address. */
#define SESSION ((TolvarImportSession)0x5e55)
#define NO_TRANSACTION 0x100
#define NO_ROW 0x200

/* The state belongs to the loaded library, not to a session, so it can follow one session at a
   time. */
static int g_open = 0;
static int g_transaction = -1; /* the current one, -1 before the first */
static int g_row = -1;
/* Set when a search for the next transaction ran off the end, so that the following one starts
   over at the first. */
static int g_pastEnd = 0;

static size_t length16(const char16_t *text)
{
    size_t n = 0;
    while (text[n])
        ++n;
    return n;
}

/* The loop stops at the first difference or at the end of `a`. With "ab" and "abc" it stops where
   one has its zero and the other a c, so a mere prefix is not equal. */
static int equal16(const char16_t *a, const char16_t *b)
{
    size_t i = 0;
    for (; a[i] && a[i] == b[i]; ++i)
        ;
    return a[i] == b[i];
}

/* Appends `text` to the zero-terminated text in `buffer`; 0 when it does
   not fit. */
static int append16(char16_t *buffer, int32_t capacity, const char16_t *text)
{
    size_t at = length16(buffer);
    size_t add = length16(text);
    /* The 1 is for the terminator: an empty buffer of 4 takes "abc" but not "abcd". A text that
       does not fit leaves the buffer untouched. */
    if (at + add + 1 > (size_t)capacity) return 0;
    for (size_t i = 0; i <= add; ++i)
        buffer[at + i] = text[i];
    return 1;
}

/* Emptying the buffer first gives append16 the terminated text it needs; a text that does not fit
   leaves an empty one. */
static void copy16(char16_t *buffer, int32_t capacity, const char16_t *text)
{
    buffer[0] = 0;
    append16(buffer, capacity, text);
}

TolvarImportSession Alusta(const char16_t *reserved, int32_t *fileKind, char16_t *folderAndFile,
    int32_t folderAndFileCapacity, char16_t *comment, int32_t commentCapacity)
{
    /* Nothing has been changed at this point, so a refused start leaves a session that is already
       open as it was. */
    if (reserved[0] != 0 || *fileKind != 2 || folderAndFile[0] == 0) return 0;
    if (equal16(folderAndFile, u"/brim")) {
        /* Both buffers filled to the last unit without a zero. */
        for (int32_t i = 0; i < folderAndFileCapacity; ++i)
            folderAndFile[i] = u'f';
        for (int32_t i = 0; i < commentCapacity; ++i)
            comment[i] = u'k';
    } else {
        if (!append16(folderAndFile, folderAndFileCapacity, u"/pangaväljavõte.txt")) return 0;
        copy16(comment, commentCapacity, u"Väljavõte € 1");
    }
    *fileKind = 1;
    g_open = 1;
    /* With no current transaction the row and variable functions refuse until LeiaTehing has found
       one, and that call also resets the row. */
    g_transaction = -1;
    g_pastEnd = 0;
    return SESSION;
}

int32_t TehinguTyypToetatud(TolvarImportSession session, const char16_t *type)
{
    if (session != SESSION) return 0;
    if (type[0] == 0) return TOLVAR_IMPORT_CAN_READ;
    if (equal16(type, u"IDTT_EXT_PARTNER")) return TOLVAR_IMPORT_CAN_READ;
    if (equal16(type, u"IDTT_SALDOINFO_EXT_ARVE_ID")) return TOLVAR_IMPORT_CAN_WRITE;
    return 0;
}

int32_t LeiaTehing(
    TolvarImportSession session, const char16_t *type, const char16_t *transactionName, int32_t number)
{
    if (session != SESSION || !g_open || type[0] != 0 || !equal16(transactionName, u"MAKSE"))
        return NO_TRANSACTION;
    int next;
    /* Numbers count from 1 and indexes from 0. Calls with 1, 0, 0, 0 give index 0, index 1, the
       end, and index 0 again. */
    if (number == 0)
        next = g_pastEnd ? 0 : g_transaction + 1;
    else
        next = number - 1;
    g_pastEnd = 0;
    g_row = -1;
    if (next < 0 || next >= TransactionCount) {
        /* Only a search for the next one marks the end. An explicit number out of range does not,
           and either way the last transaction found stays current. */
        g_pastEnd = number == 0;
        return NO_TRANSACTION;
    }
    g_transaction = next;
    return 1;
}

int32_t LeiaGrupiRida(TolvarImportSession session, const char16_t *type, const char16_t *group, int32_t first)
{
    (void)type;
    if (session != SESSION || g_transaction < 0 || !equal16(group, u"READ")) return NO_ROW;
    /* After the last row the index stays at or beyond RowCount, so AnnaMuutujad has no row to give
       until a new search. */
    g_row = first ? 0 : g_row + 1;
    return g_row < RowCount ? 1 : NO_ROW;
}

/* Skips a name the list does not hold and ignores a refused text, so the caller may offer values
   freely. */
static void setText(TolvarImportVarList *list, const char16_t *name, const char16_t *text)
{
    int32_t index = list->find(list->owner, name);
    if (index >= 0) list->setText(list->owner, index, text);
}

int32_t AnnaMuutujad(
    TolvarImportSession session, const char16_t *type, const char16_t *group, TolvarImportVarList *list)
{
    (void)type;
    /* The size tells how much of the function table the caller provides; a shorter one could lack
       functions called below. */
    if (session != SESSION || g_transaction < 0 || list->size < sizeof(TolvarImportVarList)) return 0;
    int32_t index;
    if (equal16(group, u"HEADER_GROUP")) {
        setText(list, u"SELGITUS", g_transaction == 0 ? u"Õunte müük €" : u"Žürii tasu");
        /* A variable missing from the list is passed over, and the group still counts as answered. */
        if ((index = list->find(list->owner, u"KOGUS")) >= 0)
            list->setInt(list->owner, index, 10 + g_transaction);
        if ((index = list->find(list->owner, u"KUUPAEV")) >= 0)
            list->setDate(list->owner, index, 46000.0 + g_transaction);
        /* A value that does not read as the variable's kind. */
        setText(list, u"VIGANE", u"pole arv");
        return 1;
    }
    if (equal16(group, u"READ") && g_row >= 0 && g_row < RowCount) {
        if ((index = list->find(list->owner, u"REA_SUMMA")) >= 0)
            list->setFloat(list->owner, index, 100.25 * (g_transaction + 1) + g_row);
        return 1;
    }
    return 0;
}

void PuhastaMuutujateList(TolvarImportVarList *list)
{
    int32_t count = list->count(list->owner);
    for (int32_t i = 0; i < count; ++i)
        list->clear(list->owner, i);
}

int32_t KinnitaViimaneTehing(TolvarImportSession session, const char16_t *type, int32_t entryNumber)
{
    (void)type;
    return session == SESSION && g_transaction >= 0 ? entryNumber : 0;
}

/* Reads ARVE_NR (asking its length with a small buffer first) and SUMMA
   and answers them in VASTUS as "<ARVE_NR>|<SUMMA in cents>". */
int32_t SalvestaTehinguRida(TolvarImportSession session, const char16_t *type, const char16_t *group,
    TolvarImportVarList *list, int32_t flag)
{
    (void)group;
    if (session != SESSION || flag != 1 || !equal16(type, u"IDTT_SALDOINFO_EXT_ARVE_ID")) return NO_ROW;
    int32_t invoice = list->find(list->owner, u"ARVE_NR");
    int32_t sum = list->find(list->owner, u"SUMMA");
    int32_t answer = list->find(list->owner, u"VASTUS");
    if (invoice < 0 || sum < 0 || answer < 0) return NO_ROW;

    char16_t small[4];
    /* The full length comes back even when the buffer is too small: for "Ä-2024/15" it is 9, while
       `small` holds three units and a zero. */
    int32_t length = list->getText(list->owner, invoice, small, 4);
    char16_t text[64];
    if (length < 0 || length >= 48 || small[3] != 0) return NO_ROW;
    list->getText(list->owner, invoice, text, 48);

    double amount = 0;
    if (!list->getFloat(list->owner, sum, &amount)) return NO_ROW;
    /* The cast cuts towards zero, so half a cent is added away from zero first: -123456 becomes
       -123456.5 and is cut to -123456. */
    long cents = (long)(amount * 100 + (amount < 0 ? -0.5 : 0.5));
    char16_t digits[24];
    int n = 0;
    int negative = cents < 0;
    if (negative) cents = -cents;
    /* Digits come out last first and are copied in reverse below. The body runs at least once, so
       an amount of zero still gives "0". */
    do {
        digits[n++] = (char16_t)(u'0' + cents % 10);
        cents /= 10;
    } while (cents > 0);
    size_t at = length16(text);
    text[at++] = u'|';
    if (negative) text[at++] = u'-';
    while (n > 0)
        text[at++] = digits[--n];
    text[at] = 0;
    return list->setText(list->owner, answer, text);
}

#ifndef TESTIMPORT_NO_LOPETA
/* Closes only its own session; from then on LeiaTehing answers "no" until Alusta opens one again. */
void Lopeta(TolvarImportSession session)
{
    if (session == SESSION) g_open = 0;
}
#endif
