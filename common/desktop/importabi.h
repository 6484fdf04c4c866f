/* The contract between the programs and an import library: a shared object
   that delivers partners, bank-statement lines and accounting transactions
   and takes balance rows. This header is plain C so that a library may be
   written in C or C++; it depends on nothing else of the suite.

   A library exports the nine functions below by these names with the C
   calling convention; all nine are required. Define TOLVAR_IMPORT_LIBRARY
   before including this header in the library's own source to have the
   compiler check the exports against their declarations.

   Texts are zero-terminated UTF-16 (char16_t), never null; an absent text
   is the empty one. A yes/no result is read from its low byte only, so a
   library may answer with any integer whose low byte is 0 for no.

   The program calls, in this order: Alusta; then TehinguTyypToetatud, and
   per transaction LeiaTehing, AnnaMuutujad, per group row LeiaGrupiRida and
   AnnaMuutujad, KinnitaViimaneTehing after the transaction was stored,
   PuhastaMuutujateList; outgoing rows through SalvestaTehinguRida; finally
   Lopeta. */

#ifndef TOLVAR_IMPORTABI_H
#define TOLVAR_IMPORTABI_H

#include <stdint.h>
#ifndef __cplusplus
#include <uchar.h>
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The session that Alusta opens, given back to every later call; 0 is no
   session. Wide enough for a pointer of the library's own. */
typedef intptr_t TolvarImportSession;

/* Sizes of the buffers Alusta gets, in UTF-16 units with the zero. */
#define TOLVAR_IMPORT_FILE_BUFFER 500
#define TOLVAR_IMPORT_COMMENT_BUFFER 300

/* What Alusta leaves in *fileKind when it opens no session, for the
   program to act on instead of ending silently:
   TOLVAR_IMPORT_ASK_FILE: the library reads a file and was given a folder
   (or nothing); the program lets the user choose a file, starting in that
   folder, with the filter the library left in the comment buffer
   ("Description|*.a;*.b|..."), and calls Alusta again with the chosen
   file's path; a cancelled choice ends the import silently.
   TOLVAR_IMPORT_REFUSED: the library cannot take the file; the comment
   buffer holds why, in the user's words, and the program shows it. */
#define TOLVAR_IMPORT_ASK_FILE 3
#define TOLVAR_IMPORT_REFUSED (-1)

/* Bits of TehinguTyypToetatud's answer. */
#define TOLVAR_IMPORT_CAN_READ 1
#define TOLVAR_IMPORT_CAN_WRITE 2

/* Kinds of a variable's value (the list's type function). */
#define TOLVAR_IMPORT_VT_UNDEFINED 0
#define TOLVAR_IMPORT_VT_INT 1
#define TOLVAR_IMPORT_VT_FLOAT 2
#define TOLVAR_IMPORT_VT_DATE 3
#define TOLVAR_IMPORT_VT_TEXT 4
#define TOLVAR_IMPORT_VT_TIME 5
#define TOLVAR_IMPORT_VT_DATETIME 6

/* The program's list of input variables, made by the program with the
   variables named as the import asks. The library finds a variable by name,
   fills the ones it knows and reads them when it stores a row; it never
   keeps the list after the call that gave it. Every function gets `owner`
   back as the first argument. An index runs from 0 to count - 1; a bad
   index is refused (-1 or 0) and changes nothing.

   Dates and times are days since 1899-12-30 with the time of day as the
   fraction. A text set into a variable of another kind is read as that
   kind; a text that does not read is refused (0).

   A get function answers 1 and sets *value when the variable holds a
   value, else 0. getText and name copy at most capacity - 1 units and the
   zero, and answer the whole text's length (without the zero), so that a
   library can ask again with a larger buffer; -1 for a bad index.
   A set function answers 1 when the value was taken. */
typedef struct TolvarImportVarList {
    /* sizeof(TolvarImportVarList) of the program; functions are only ever
       added at the end, so a library checks this before using a later one. */
    uint32_t size;
    void *owner;
    int32_t (*count)(void *owner);
    int32_t (*find)(void *owner, const char16_t *name); /* index, -1 when none */
    int32_t (*name)(void *owner, int32_t index, char16_t *buffer, int32_t capacity);
    int32_t (*type)(void *owner, int32_t index); /* TOLVAR_IMPORT_VT_..., -1 for a bad index */
    int32_t (*hasValue)(void *owner, int32_t index);
    int32_t (*getText)(void *owner, int32_t index, char16_t *buffer, int32_t capacity);
    int32_t (*getInt)(void *owner, int32_t index, int32_t *value);
    int32_t (*getFloat)(void *owner, int32_t index, double *value);
    int32_t (*getDate)(void *owner, int32_t index, double *value);
    int32_t (*setText)(void *owner, int32_t index, const char16_t *text);
    int32_t (*setInt)(void *owner, int32_t index, int32_t value);
    int32_t (*setFloat)(void *owner, int32_t index, double value);
    int32_t (*setDate)(void *owner, int32_t index, double value);
    int32_t (*clear)(void *owner, int32_t index);
} TolvarImportVarList;

/* Opens a session. `reserved` is the empty text. *fileKind is 2 on entry;
   a library that names a file leaves it non-zero, 0 says the buffer holds
   no file name. `folderAndFile` holds the company's import folder on entry
   and the file name read on return; `comment` gets the proposed comment.
   Answers the session, 0 for none (the user cancelled, nothing to read). */
typedef TolvarImportSession (*TolvarAlusta)(const char16_t *reserved, int32_t *fileKind,
    char16_t *folderAndFile, int32_t folderAndFileCapacity, char16_t *comment, int32_t commentCapacity);
/* Which of TOLVAR_IMPORT_CAN_READ and _WRITE the library does for `type`:
   the empty text for accounting transactions, "IDTT_EXT_PARTNER" for
   partners, "IDTT_SALDOINFO_EXT_ARVE_ID", "IDTT_SALDOINFO_EXT_PARTNER" and
   "IDTT_LAEKINFO_EXT_ARVE_ID" for balances and receipts. */
typedef int32_t (*TolvarTehinguTyypToetatud)(TolvarImportSession session, const char16_t *type);
/* Positions on a transaction: number 1 the first, 0 the next (after a pass
   that ended with no, 0 starts again at the first), n the n-th. */
typedef int32_t (*TolvarLeiaTehing)(
    TolvarImportSession session, const char16_t *type, const char16_t *transactionName, int32_t number);
/* Positions on a row of the group ("HEADER_GROUP" or a group of a posting
   description): first 1 the first row, 0 the next. */
typedef int32_t (*TolvarLeiaGrupiRida)(
    TolvarImportSession session, const char16_t *type, const char16_t *group, int32_t first);
/* Fills the variables the library knows with the current transaction's or
   group row's values. */
typedef int32_t (*TolvarAnnaMuutujad)(
    TolvarImportSession session, const char16_t *type, const char16_t *group, TolvarImportVarList *list);
/* Clears the values of the list; called after every transaction. */
typedef void (*TolvarPuhastaMuutujateList)(TolvarImportVarList *list);
/* Confirms the current transaction with the entry number made from it, or
   1 when it made no entry. */
typedef int32_t (*TolvarKinnitaViimaneTehing)(
    TolvarImportSession session, const char16_t *type, int32_t entryNumber);
/* Stores one outgoing row from the list's values; `flag` is 1. */
typedef int32_t (*TolvarSalvestaTehinguRida)(TolvarImportSession session, const char16_t *type,
    const char16_t *group, TolvarImportVarList *list, int32_t flag);
/* Ends the session. */
typedef void (*TolvarLopeta)(TolvarImportSession session);

#ifdef TOLVAR_IMPORT_LIBRARY
#define TOLVAR_IMPORT_EXPORT __attribute__((visibility("default")))
TOLVAR_IMPORT_EXPORT TolvarImportSession Alusta(const char16_t *reserved, int32_t *fileKind,
    char16_t *folderAndFile, int32_t folderAndFileCapacity, char16_t *comment, int32_t commentCapacity);
TOLVAR_IMPORT_EXPORT int32_t TehinguTyypToetatud(TolvarImportSession session, const char16_t *type);
TOLVAR_IMPORT_EXPORT int32_t LeiaTehing(
    TolvarImportSession session, const char16_t *type, const char16_t *transactionName, int32_t number);
TOLVAR_IMPORT_EXPORT int32_t LeiaGrupiRida(
    TolvarImportSession session, const char16_t *type, const char16_t *group, int32_t first);
TOLVAR_IMPORT_EXPORT int32_t AnnaMuutujad(
    TolvarImportSession session, const char16_t *type, const char16_t *group, TolvarImportVarList *list);
TOLVAR_IMPORT_EXPORT void PuhastaMuutujateList(TolvarImportVarList *list);
TOLVAR_IMPORT_EXPORT int32_t KinnitaViimaneTehing(
    TolvarImportSession session, const char16_t *type, int32_t entryNumber);
TOLVAR_IMPORT_EXPORT int32_t SalvestaTehinguRida(TolvarImportSession session, const char16_t *type,
    const char16_t *group, TolvarImportVarList *list, int32_t flag);
TOLVAR_IMPORT_EXPORT void Lopeta(TolvarImportSession session);
#endif

#ifdef __cplusplus
}
#endif

#endif
