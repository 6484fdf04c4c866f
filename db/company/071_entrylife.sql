/* Company database: the life cycle of journal entries. The entry module
   never writes a head of its own: it asks these procedures for a new entry,
   an editing version, a copy, a reversal, the cancellation of an edit, a
   deletion or a restoration, then loads the version they name; posting
   (POST_KANNE) makes an editing version the valid one. Every procedure does
   its whole work in the caller's transaction, so a caller that dies before
   committing leaves nothing half done.

   Versions of one entry share KANDE_NR. STATE of a head:
     0 valid (posted), 1 corrected (a later version replaced it),
     2 deleted, 3 an editing version of a posted entry,
     4 the valid version while an editing version of it exists,
     5 a new entry not posted yet.
   An entry has at most one version in 0 or 4, and at most one in 3 or 5.
   The rows carry copies of their head's STATE, KANDE_KUUP, KANDE_NR,
   VERSIOON, DOK_KUUP, MAKSE_KUUP, DOK_TYYP, TEH_LIIK and DOK_NR; the
   procedures keep them, and the entry modules only give a new row its
   head's values as they add it, so that the posting then moves a row in
   the indexes of its state and number alone. The rows of a version
   in state 4 keep 0: until the correction is posted they are still the
   rows the books count.

   Result codes (negative values are refusals; nothing is changed then):
     -2 the version is not in a state the operation works on,
     -4 the entry is being edited (an editing version exists, or another
        transaction holds the entry),
     -5 no such version, -6 deleted, -7 corrected (a later version exists),
     -8 reversed: a posted reversal (PARANDUS_KANDELE = its number) points
        at it through PARANDATUD_KANDEGA.

   Rules:
   - UUS_KANNE(KANDE_NR): a head in state 5, VERSIOON 1, dated today. With
     0 the entry is numbered when it is posted; a number above 0 is taken
     as given unless a version with it exists (then no row: failure).
   - EDIT_KANNE, EDIT_KANNE_EMPTY: only a valid, unreversed version (0)
     is edited. It goes to state 4 and a copy of its head (with its rows,
     or without them for the EMPTY form) becomes version VERSIOON + 1 in
     state 3, made by the caller now. PARITOLU of the copy is empty: an
     edited entry is no longer what a program made (the module keeps the
     origins that must survive). A second EDIT while a version is in 4
     gives -4 whoever asks, the same user too: two windows of one user
     would overwrite each other's work. An editing version left behind is
     opened directly (it is editable) and posted or cancelled. A version in
     3 or 5 gives -2 (it is edited as it is).
   - CANCEL_KANNE: a version in 3 is dropped with its rows and the version
     in 4 is valid again (its HEAD_ID is returned, 0 when there is none);
     a new entry (5) is dropped and 0 returned. Any other version is left
     as it is and its own HEAD_ID returned; -5 when there is no such head.
   - POST_KANNE: only a version in 3 or 5 is posted (otherwise an
     exception), and only when each row's sub-account on an account of a
     sub-account group exists under that account (otherwise an exception
     naming both). A new entry without a number takes the next one from
     the journal in the caller's transaction; see the end of the
     header. The version becomes 0, the version in 4 becomes 1 (its
     rows too), and the head's values are copied into its rows in one
     statement. A posted reversal marks every live version of its original
     with PARANDATUD_KANDEGA; an original already reversed by another
     entry is an exception. The period lock is set in the common database
     (FIR_LUKK); the entry module checks it before it posts, deletes or
     restores a posted entry, and the triggers of 136_periodlocks.sql
     refuse the same against the company's own copy of the lock, so that
     a direct call of these procedures is refused too.
   - UUS_KOOPIA: a new entry (5, no number) with the head and rows of any
     version; links to documents, imports and reversals are not copied.
   - STORNO_KOOPIA: the same, debit and credit swapped, PARANDUS_KANDELE
     the original's number. Only a valid, unreversed version (0) is
     reversed; 4 gives -4, 3 and 5 give -2.
   - KUSTUTA_KANNE: a valid version (0) goes to state 2 with its rows,
     DELETED and DELETED_BY set. An editing version (3) deletes the entry:
     the editing version is dropped and the version in 4 goes to 2. A new
     entry (5) was never in the books and is dropped. A reversed original
     gives -8 (delete the reversal first); deleting a reversal frees its
     original. 4 gives -4.
   - TAASTA_KANNE: a deleted version (2) becomes valid again with its rows,
     unless another live version of the number exists (-2). A restored
     reversal marks its original again; -8 when another reversal has
     marked it meanwhile.
   - KOPEERI_KANNE: appends the rows of one version to a version in 3 or 5
     (otherwise an exception), with the target head's copies.
   - KANNE_ALLKONTOD: POST_KANNE's refusal of a sub-account, for rows
     written after their head was posted (the entry module of documents
     posts the head first, so that the rows take its posted copies and are
     written once).

   A new entry's number is one above both the highest number any version
   carries and the floor in KANDE_NUMERDAJA (where the numbering of a
   database stood before its entries were numbered here), so that numbers
   written by other means (imports, older procedures, typed numbers) are
   not handed out again. The number is taken in the caller's transaction
   by writing it into the head, state 0, at once: the unique index of
   valid numbers (071_entrynumbers.sql) holds it against every other
   transaction until the caller ends, so a posting rolled back gives its
   number back and the next posting takes it. No row is written for every
   number: one row stepped by every posting would gather a record version
   a posting, which the server cannot collect while a transaction that
   commits retaining is open, and each posting would take longer than the
   one before. The programs post in read committed transactions; a number
   that another posting took meanwhile (it committed, or this one waited
   for it and it committed) is followed by the next one. A posting that
   waited its lock timeout for another one still running, or one in a
   snapshot transaction that cannot see a number committed after it
   began, is refused with E_KANNE and starts again. */

/* A row names an account of the chart and a cash-flow class that exist:
   the entry module answers a refusal by copying a missing one from the
   common database's chart and classes. */
ALTER TABLE KANDE_READ ADD CONSTRAINT KONTO_NR_CON FOREIGN KEY (KONTO_NR) REFERENCES KONTOPLAAN (KONTO_NR);
ALTER TABLE KANDE_READ ADD CONSTRAINT RV_KLASS_ID_CON FOREIGN KEY (RVK_ID) REFERENCES RV_KLASS (RVK_ID);

CREATE EXCEPTION E_KANNE 'Kande viga';
GRANT USAGE ON EXCEPTION E_KANNE TO ROLE ADMINN, ROLE ACCOUNTANT;

/* Next and previous entry read MIN and MAX of KANDE_NR among valid
   versions; the versions of one entry are found by number and state. */
CREATE INDEX KANDE_HEAD_NR_STATE_IDX ON KANDE_HEAD (KANDE_NR, STATE);
CREATE DESCENDING INDEX KANDE_HEAD_NR_STATE_DESC ON KANDE_HEAD (KANDE_NR, STATE);

SET TERM ^ ;

/* A new entry: see the header. */
CREATE PROCEDURE UUS_KANNE (KANDE_NR INTEGER)
RETURNS (HEAD_ID INTEGER)
AS
DECLARE V_NR INTEGER;
BEGIN
  V_NR = COALESCE(KANDE_NR, 0);
  IF (V_NR < 0) THEN EXIT;
  IF (V_NR > 0 AND EXISTS (SELECT 1 FROM KANDE_HEAD H WHERE H.KANDE_NR = :V_NR)) THEN EXIT;
  HEAD_ID = NEXT VALUE FOR KAN_HEAD_ID_GEN;
  INSERT INTO KANDE_HEAD (HEAD_ID, KANDE_NR, VERSIOON, STATE, MADE_BY, MADE, KANDE_KUUP)
  VALUES (:HEAD_ID, :V_NR, 1, 5, CURRENT_USER, CURRENT_TIMESTAMP, CURRENT_DATE);
  SUSPEND;
END^

/* Appends the rows of SRC_HEAD_ID to DST_HEAD_ID with new ids, in their
   order, with the target head's copies and state; STORNO 1 swaps debit
   and credit. Every row copy of this script is this one statement. */
CREATE PROCEDURE KANNE_READ_KOOPIA (SRC_HEAD_ID INTEGER, DST_HEAD_ID INTEGER, STORNO SMALLINT)
AS
BEGIN
  INSERT INTO KANDE_READ (REA_ID, HEAD_ID, KONTO_NR, ALLKONTO_NR, ARVE_ID, ISIK_ID, LEPING_ID,
    PROJEKT_ID, VAL_KOOD, D_SUM, K_SUM, D_SUM_VAL, K_SUM_VAL, REA_SELGITUS, STATE, RVK_ID, KM_KOOD,
    RIIGI_KOOD, PVK_KOOD, R_ALLIKAS_KOOD, R_RAHAVOO_KOOD, R_TEGEVUSALA_KOOD, R_TEH_PART_KOOD,
    OMAKAPIT_KOOD, OBJKL_KOOD, TEGEVUSALA_KOOD, EMTAK_KOOD, MM_KOOD, PVAL_KOOD, KANDE_KUUP, KANDE_NR,
    VERSIOON, DOK_KUUP, MAKSE_KUUP, DOK_TYYP, TEH_LIIK, DOK_NR, RES_KUUP)
  SELECT NEXT VALUE FOR REA_ID_GEN, D.HEAD_ID, R.KONTO_NR, R.ALLKONTO_NR, R.ARVE_ID, R.ISIK_ID,
    R.LEPING_ID, R.PROJEKT_ID, R.VAL_KOOD,
    IIF(:STORNO = 1, R.K_SUM, R.D_SUM), IIF(:STORNO = 1, R.D_SUM, R.K_SUM),
    IIF(:STORNO = 1, R.K_SUM_VAL, R.D_SUM_VAL), IIF(:STORNO = 1, R.D_SUM_VAL, R.K_SUM_VAL),
    R.REA_SELGITUS, D.STATE, R.RVK_ID, R.KM_KOOD, R.RIIGI_KOOD, R.PVK_KOOD, R.R_ALLIKAS_KOOD,
    R.R_RAHAVOO_KOOD, R.R_TEGEVUSALA_KOOD, R.R_TEH_PART_KOOD, R.OMAKAPIT_KOOD, R.OBJKL_KOOD,
    R.TEGEVUSALA_KOOD, R.EMTAK_KOOD, R.MM_KOOD, R.PVAL_KOOD, D.KANDE_KUUP, D.KANDE_NR, D.VERSIOON,
    D.DOK_KUUP, D.MAKSE_KUUP, D.DOK_TYYP, D.TEH_LIIK, D.DOK_NR, R.RES_KUUP
  FROM KANDE_READ R CROSS JOIN KANDE_HEAD D
  WHERE R.HEAD_ID = :SRC_HEAD_ID AND D.HEAD_ID = :DST_HEAD_ID
  ORDER BY R.REA_ID;
END^

/* The editing version of EDIT_KANNE (WITH_ROWS 1) and EDIT_KANNE_EMPTY
   (WITH_ROWS 0): see the header. */
CREATE PROCEDURE KANNE_EDIT_VERSIOON (HEAD_ID INTEGER, WITH_ROWS SMALLINT)
RETURNS (NEW_HEAD_ID INTEGER)
AS
DECLARE V_STATE INTEGER;
DECLARE V_PARANDATUD INTEGER;
BEGIN
  SELECT H.STATE, H.PARANDATUD_KANDEGA FROM KANDE_HEAD H WHERE H.HEAD_ID = :HEAD_ID
  INTO :V_STATE, :V_PARANDATUD;
  IF (V_STATE IS NULL) THEN NEW_HEAD_ID = -5;
  ELSE IF (V_STATE = 2) THEN NEW_HEAD_ID = -6;
  ELSE IF (V_STATE = 1) THEN NEW_HEAD_ID = -7;
  ELSE IF (V_STATE = 4) THEN NEW_HEAD_ID = -4;
  ELSE IF (V_STATE <> 0) THEN NEW_HEAD_ID = -2;
  ELSE IF (V_PARANDATUD > 0) THEN NEW_HEAD_ID = -8;
  ELSE
  BEGIN
    NEW_HEAD_ID = 0;
    /* The state change claims the entry: a transaction that meets another
       one's uncommitted claim is refused, rather than made to fail. */
    BEGIN
      UPDATE KANDE_HEAD H SET H.STATE = 4 WHERE H.HEAD_ID = :HEAD_ID AND H.STATE = 0;
      IF (ROW_COUNT = 0) THEN NEW_HEAD_ID = -4;
      WHEN GDSCODE lock_conflict, GDSCODE update_conflict, GDSCODE deadlock, GDSCODE lock_timeout DO
        NEW_HEAD_ID = -4;
    END
    IF (NEW_HEAD_ID = 0) THEN
    BEGIN
      NEW_HEAD_ID = NEXT VALUE FOR KAN_HEAD_ID_GEN;
      INSERT INTO KANDE_HEAD (HEAD_ID, KANDE_NR, VERSIOON, STATE, MADE_BY, MADE, KANDE_KUUP, DOK_KUUP,
        MAKSE_KUUP, DOK_TYYP, TEH_LIIK, KANDE_SELGITUS, DOK_NR, PROJEKT_ID, VAL_KOOD, DOK_TEG_NR,
        DOK_TEG_NIMI, PART_NIMI, IMP_SESS_ID, EXT_DOK_ID, PARANDUS_KANDELE, PARITOLU, PVAL_KOOD)
      SELECT :NEW_HEAD_ID, H.KANDE_NR, H.VERSIOON + 1, 3, CURRENT_USER, CURRENT_TIMESTAMP, H.KANDE_KUUP,
        H.DOK_KUUP, H.MAKSE_KUUP, H.DOK_TYYP, H.TEH_LIIK, H.KANDE_SELGITUS, H.DOK_NR, H.PROJEKT_ID,
        H.VAL_KOOD, H.DOK_TEG_NR, H.DOK_TEG_NIMI, H.PART_NIMI, H.IMP_SESS_ID, H.EXT_DOK_ID,
        H.PARANDUS_KANDELE, NULL, H.PVAL_KOOD
      FROM KANDE_HEAD H WHERE H.HEAD_ID = :HEAD_ID;
      IF (WITH_ROWS <> 0) THEN
        EXECUTE PROCEDURE KANNE_READ_KOOPIA :HEAD_ID, :NEW_HEAD_ID, 0;
    END
  END
  SUSPEND;
END^

CREATE PROCEDURE EDIT_KANNE (HEAD_ID INTEGER)
RETURNS (NEW_HEAD_ID INTEGER)
AS
BEGIN
  SELECT V.NEW_HEAD_ID FROM KANNE_EDIT_VERSIOON(:HEAD_ID, 1) V INTO :NEW_HEAD_ID;
  SUSPEND;
END^

CREATE PROCEDURE EDIT_KANNE_EMPTY (HEAD_ID INTEGER)
RETURNS (NEW_HEAD_ID INTEGER)
AS
BEGIN
  SELECT V.NEW_HEAD_ID FROM KANNE_EDIT_VERSIOON(:HEAD_ID, 0) V INTO :NEW_HEAD_ID;
  SUSPEND;
END^

/* Drops an editing version or a new entry: see the header. */
CREATE PROCEDURE CANCEL_KANNE (HEAD_ID INTEGER)
RETURNS (PREV_HEAD_ID INTEGER)
AS
DECLARE V_STATE INTEGER;
DECLARE V_NR INTEGER;
BEGIN
  SELECT H.STATE, H.KANDE_NR FROM KANDE_HEAD H WHERE H.HEAD_ID = :HEAD_ID INTO :V_STATE, :V_NR;
  IF (V_STATE IS NULL) THEN PREV_HEAD_ID = -5;
  ELSE IF (V_STATE IN (3, 5)) THEN
  BEGIN
    PREV_HEAD_ID = NULL;
    IF (V_STATE = 3) THEN
      SELECT FIRST 1 H.HEAD_ID FROM KANDE_HEAD H WHERE H.KANDE_NR = :V_NR AND H.STATE = 4
      INTO :PREV_HEAD_ID;
    DELETE FROM KANDE_READ R WHERE R.HEAD_ID = :HEAD_ID;
    DELETE FROM KANDE_HEAD H WHERE H.HEAD_ID = :HEAD_ID;
    IF (PREV_HEAD_ID IS NOT NULL) THEN
      UPDATE KANDE_HEAD H SET H.STATE = 0 WHERE H.HEAD_ID = :PREV_HEAD_ID;
    PREV_HEAD_ID = COALESCE(PREV_HEAD_ID, 0);
  END
  ELSE
    PREV_HEAD_ID = HEAD_ID;
  SUSPEND;
END^

/* Posts an editing version or a new entry: see the header. */
CREATE PROCEDURE POST_KANNE (HEAD_ID INTEGER)
AS
DECLARE V_STATE INTEGER;
DECLARE V_NR INTEGER;
DECLARE V_VER INTEGER;
DECLARE V_KUUP DATE;
DECLARE V_DOK_KUUP DATE;
DECLARE V_MAKSE_KUUP DATE;
DECLARE V_DOK_TYYP CHAR(10);
DECLARE V_TEH_LIIK VARCHAR(10);
DECLARE V_DOK_NR INTEGER;
DECLARE V_PARANDUS INTEGER;
DECLARE V_MAX INTEGER;
DECLARE V_PREV INTEGER;
DECLARE V_KONTO VARCHAR(10);
DECLARE V_AK INTEGER;
DECLARE V_ALATES INTEGER;
DECLARE V_PROOV INTEGER;
DECLARE V_KATSE INTEGER = 0;
DECLARE V_LOETUD_KINNITATUD SMALLINT;
DECLARE V_NUMMERDATUD SMALLINT = 0;
BEGIN
  SELECT H.STATE, H.KANDE_NR, H.VERSIOON, H.KANDE_KUUP, H.DOK_KUUP, H.MAKSE_KUUP, H.DOK_TYYP,
    H.TEH_LIIK, H.DOK_NR, H.PARANDUS_KANDELE
  FROM KANDE_HEAD H WHERE H.HEAD_ID = :HEAD_ID
  INTO :V_STATE, :V_NR, :V_VER, :V_KUUP, :V_DOK_KUUP, :V_MAKSE_KUUP, :V_DOK_TYYP, :V_TEH_LIIK,
    :V_DOK_NR, :V_PARANDUS;
  IF (V_STATE IS NULL) THEN EXCEPTION E_KANNE 'Kinnitatavat kannet ei ole';
  IF (V_STATE NOT IN (3, 5)) THEN
    EXCEPTION E_KANNE 'Kinnitada saab ainult uut või redigeerimisel kannet';

  /* On an account of a sub-account group the sub-account is the partner,
     person or asset the row belongs to; one the account does not have
     would stand in the books outside every subledger and balance by
     sub-account. Whoever wrote the rows, the entry is refused here. An
     account without a group takes the sub-account as a plain mark (the
     late interest copies the debt's onto its income row). The entry's
     own rows are read by their head and each asks for its account: a
     join from the accounts of a group read every journal row of each. */
  FOR SELECT FIRST 1 R.KONTO_NR, R.ALLKONTO_NR FROM KANDE_READ R
    WHERE R.HEAD_ID = :HEAD_ID AND R.ALLKONTO_NR IS NOT NULL
      AND EXISTS (SELECT 1 FROM KONTOPLAAN K WHERE K.KONTO_NR = R.KONTO_NR AND K.AKG_ID > 0)
      AND NOT EXISTS (SELECT 1 FROM ALLKONTOD A
                      WHERE A.KONTO_NR = R.KONTO_NR AND A.ALLKONTO_NR = R.ALLKONTO_NR)
    INTO :V_KONTO, :V_AK
  DO
    EXCEPTION E_KANNE 'Kontol ' || TRIM(V_KONTO) || ' ei ole allkontot ' || V_AK;

  IF (COALESCE(V_NR, 0) <= 0) THEN
  BEGIN
    V_LOETUD_KINNITATUD
      = IIF(RDB$GET_CONTEXT('SYSTEM', 'ISOLATION_LEVEL') = 'READ COMMITTED', 1, 0);
    SELECT N.VIIMANE_NR FROM KANDE_NUMERDAJA N WHERE N.ID = 1 INTO :V_ALATES;
    V_NR = NULL;
    WHILE (V_NR IS NULL) DO
    BEGIN
      V_KATSE = V_KATSE + 1;
      V_MAX = NULL;
      SELECT FIRST 1 H.KANDE_NR FROM KANDE_HEAD H WHERE H.KANDE_NR IS NOT NULL
        ORDER BY H.KANDE_NR DESC INTO :V_MAX;
      V_PROOV = MAXVALUE(COALESCE(V_ALATES, 0), COALESCE(V_MAX, 0)) + 1;
      BEGIN
        /* The entry goes into the books with the number at once: the
           unique index of valid numbers holds it against every other
           transaction until this one ends. */
        UPDATE KANDE_HEAD H SET H.STATE = 0, H.KANDE_NR = :V_PROOV WHERE H.HEAD_ID = :HEAD_ID;
        V_NR = V_PROOV;
        V_NUMMERDATUD = 1;
        /* Another posting has the number: committed since the highest
           number was read (the number trigger's E_KANNE, or the index's
           refusal after waiting for it), or still running (the wait timed
           out: the server gives it the code of a conflict). */
        WHEN GDSCODE unique_key_violation, GDSCODE no_dup, GDSCODE update_conflict, GDSCODE deadlock,
          GDSCODE lock_conflict, GDSCODE lock_timeout, EXCEPTION E_KANNE DO
        BEGIN
          IF (V_LOETUD_KINNITATUD = 0 OR V_KATSE >= 100) THEN
            EXCEPTION E_KANNE 'Kande numbrit võttis samal ajal teine kasutaja, proovi uuesti';
          IF (NOT EXISTS (SELECT 1 FROM KANDE_HEAD H WHERE H.KANDE_NR = :V_PROOV
                          AND H.HEAD_ID <> :HEAD_ID)) THEN
            EXCEPTION E_KANNE 'Kande numbrit hoiab kinni teine kasutaja, proovi uuesti';
        END
      END
    END
  END

  IF (V_PARANDUS > 0) THEN
  BEGIN
    IF (EXISTS (SELECT 1 FROM KANDE_HEAD H WHERE H.KANDE_NR = :V_PARANDUS AND H.STATE IN (0, 3, 4)
        AND H.PARANDATUD_KANDEGA > 0 AND H.PARANDATUD_KANDEGA <> :V_NR)) THEN
      EXCEPTION E_KANNE 'Storneeritav kanne on juba storneeritud';
    UPDATE KANDE_HEAD H SET H.PARANDATUD_KANDEGA = :V_NR
    WHERE H.KANDE_NR = :V_PARANDUS AND H.STATE IN (0, 3, 4);
  END

  IF (V_STATE = 3) THEN
  BEGIN
    V_PREV = NULL;
    SELECT FIRST 1 H.HEAD_ID FROM KANDE_HEAD H WHERE H.KANDE_NR = :V_NR AND H.STATE = 4 INTO :V_PREV;
    IF (V_PREV IS NOT NULL) THEN
    BEGIN
      UPDATE KANDE_HEAD H SET H.STATE = 1 WHERE H.HEAD_ID = :V_PREV;
      UPDATE KANDE_READ R SET R.STATE = 1 WHERE R.HEAD_ID = :V_PREV;
    END
  END

  /* A head numbered above is in the books already: written again, it would
     only leave another record version behind. */
  IF (V_NUMMERDATUD = 0) THEN
    UPDATE KANDE_HEAD H SET H.STATE = 0, H.KANDE_NR = :V_NR WHERE H.HEAD_ID = :HEAD_ID;
  UPDATE KANDE_READ R SET R.STATE = 0, R.KANDE_NR = :V_NR, R.VERSIOON = :V_VER, R.KANDE_KUUP = :V_KUUP,
    R.DOK_KUUP = :V_DOK_KUUP, R.MAKSE_KUUP = :V_MAKSE_KUUP, R.DOK_TYYP = :V_DOK_TYYP,
    R.TEH_LIIK = :V_TEH_LIIK, R.DOK_NR = :V_DOK_NR
  WHERE R.HEAD_ID = :HEAD_ID;
END^

/* The sub-accounts of a version's rows, refused as POST_KANNE refuses
   them and in its words: the entry module of documents posts a version's
   head first and then writes the rows it has built, which take the posted
   head's copies and so are written once. */
CREATE PROCEDURE KANNE_ALLKONTOD (HEAD_ID INTEGER)
AS
DECLARE V_KONTO VARCHAR(10);
DECLARE V_AK INTEGER;
BEGIN
  FOR SELECT FIRST 1 R.KONTO_NR, R.ALLKONTO_NR FROM KANDE_READ R
    WHERE R.HEAD_ID = :HEAD_ID AND R.ALLKONTO_NR IS NOT NULL
      AND EXISTS (SELECT 1 FROM KONTOPLAAN K WHERE K.KONTO_NR = R.KONTO_NR AND K.AKG_ID > 0)
      AND NOT EXISTS (SELECT 1 FROM ALLKONTOD A
                      WHERE A.KONTO_NR = R.KONTO_NR AND A.ALLKONTO_NR = R.ALLKONTO_NR)
    INTO :V_KONTO, :V_AK
  DO
    EXCEPTION E_KANNE 'Kontol ' || TRIM(V_KONTO) || ' ei ole allkontot ' || V_AK;
END^

/* The copies of UUS_KOOPIA (STORNO 0) and STORNO_KOOPIA (STORNO 1): see
   the header. */
CREATE PROCEDURE KANNE_KOOPIA (HEAD_ID INTEGER, STORNO SMALLINT)
RETURNS (NEW_HEAD_ID INTEGER)
AS
DECLARE V_STATE INTEGER;
DECLARE V_PARANDATUD INTEGER;
BEGIN
  SELECT H.STATE, H.PARANDATUD_KANDEGA FROM KANDE_HEAD H WHERE H.HEAD_ID = :HEAD_ID
  INTO :V_STATE, :V_PARANDATUD;
  NEW_HEAD_ID = 0;
  IF (V_STATE IS NULL) THEN NEW_HEAD_ID = -5;
  ELSE IF (STORNO = 1) THEN
  BEGIN
    IF (V_STATE = 2) THEN NEW_HEAD_ID = -6;
    ELSE IF (V_STATE = 1) THEN NEW_HEAD_ID = -7;
    ELSE IF (V_STATE = 4) THEN NEW_HEAD_ID = -4;
    ELSE IF (V_STATE <> 0) THEN NEW_HEAD_ID = -2;
    ELSE IF (V_PARANDATUD > 0) THEN NEW_HEAD_ID = -8;
  END
  IF (NEW_HEAD_ID = 0) THEN
  BEGIN
    NEW_HEAD_ID = NEXT VALUE FOR KAN_HEAD_ID_GEN;
    INSERT INTO KANDE_HEAD (HEAD_ID, KANDE_NR, VERSIOON, STATE, MADE_BY, MADE, KANDE_KUUP, DOK_KUUP,
      MAKSE_KUUP, DOK_TYYP, TEH_LIIK, KANDE_SELGITUS, PROJEKT_ID, VAL_KOOD, DOK_TEG_NR, DOK_TEG_NIMI,
      PART_NIMI, PARANDUS_KANDELE, PVAL_KOOD)
    SELECT :NEW_HEAD_ID, 0, 1, 5, CURRENT_USER, CURRENT_TIMESTAMP, H.KANDE_KUUP, H.DOK_KUUP,
      H.MAKSE_KUUP, H.DOK_TYYP, H.TEH_LIIK, H.KANDE_SELGITUS, H.PROJEKT_ID, H.VAL_KOOD, H.DOK_TEG_NR,
      H.DOK_TEG_NIMI, H.PART_NIMI, IIF(:STORNO = 1, H.KANDE_NR, NULL), H.PVAL_KOOD
    FROM KANDE_HEAD H WHERE H.HEAD_ID = :HEAD_ID;
    EXECUTE PROCEDURE KANNE_READ_KOOPIA :HEAD_ID, :NEW_HEAD_ID, :STORNO;
  END
  SUSPEND;
END^

CREATE PROCEDURE UUS_KOOPIA (HEAD_ID INTEGER)
RETURNS (NEW_HEAD_ID INTEGER)
AS
BEGIN
  SELECT K.NEW_HEAD_ID FROM KANNE_KOOPIA(:HEAD_ID, 0) K INTO :NEW_HEAD_ID;
  SUSPEND;
END^

CREATE PROCEDURE STORNO_KOOPIA (HEAD_ID INTEGER)
RETURNS (NEW_HEAD_ID INTEGER)
AS
BEGIN
  SELECT K.NEW_HEAD_ID FROM KANNE_KOOPIA(:HEAD_ID, 1) K INTO :NEW_HEAD_ID;
  SUSPEND;
END^

/* Deletes an entry: see the header. */
CREATE PROCEDURE KUSTUTA_KANNE (HEAD_ID INTEGER)
RETURNS (DELETE_RESULT INTEGER)
AS
DECLARE V_STATE INTEGER;
DECLARE V_NR INTEGER;
DECLARE V_PARANDATUD INTEGER;
DECLARE V_PARANDUS INTEGER;
DECLARE V_TARGET INTEGER;
BEGIN
  SELECT H.STATE, H.KANDE_NR, H.PARANDATUD_KANDEGA, H.PARANDUS_KANDELE FROM KANDE_HEAD H
  WHERE H.HEAD_ID = :HEAD_ID
  INTO :V_STATE, :V_NR, :V_PARANDATUD, :V_PARANDUS;
  DELETE_RESULT = 0;
  V_TARGET = HEAD_ID;
  IF (V_STATE IS NULL) THEN DELETE_RESULT = -5;
  ELSE IF (V_STATE = 2) THEN DELETE_RESULT = -6;
  ELSE IF (V_STATE = 1) THEN DELETE_RESULT = -7;
  ELSE IF (V_STATE = 4) THEN DELETE_RESULT = -4;
  ELSE IF (V_PARANDATUD > 0) THEN DELETE_RESULT = -8;
  ELSE IF (V_STATE = 5) THEN
  BEGIN
    DELETE FROM KANDE_READ R WHERE R.HEAD_ID = :HEAD_ID;
    DELETE FROM KANDE_HEAD H WHERE H.HEAD_ID = :HEAD_ID;
    V_TARGET = NULL;
  END
  ELSE IF (V_STATE = 3) THEN
  BEGIN
    V_TARGET = NULL;
    SELECT FIRST 1 H.HEAD_ID FROM KANDE_HEAD H WHERE H.KANDE_NR = :V_NR AND H.STATE = 4 INTO :V_TARGET;
    DELETE FROM KANDE_READ R WHERE R.HEAD_ID = :HEAD_ID;
    DELETE FROM KANDE_HEAD H WHERE H.HEAD_ID = :HEAD_ID;
  END

  IF (DELETE_RESULT = 0 AND V_TARGET IS NOT NULL) THEN
  BEGIN
    BEGIN
      UPDATE KANDE_HEAD H SET H.STATE = 2, H.DELETED = CURRENT_TIMESTAMP, H.DELETED_BY = CURRENT_USER
      WHERE H.HEAD_ID = :V_TARGET;
      WHEN GDSCODE lock_conflict, GDSCODE update_conflict, GDSCODE deadlock, GDSCODE lock_timeout DO
        DELETE_RESULT = -4;
    END
    IF (DELETE_RESULT = 0) THEN
    BEGIN
      UPDATE KANDE_READ R SET R.STATE = 2 WHERE R.HEAD_ID = :V_TARGET;
      IF (V_PARANDUS > 0) THEN
        UPDATE KANDE_HEAD H SET H.PARANDATUD_KANDEGA = NULL
        WHERE H.KANDE_NR = :V_PARANDUS AND H.PARANDATUD_KANDEGA = :V_NR;
    END
  END
  SUSPEND;
END^

/* Restores a deleted entry: see the header. */
CREATE PROCEDURE TAASTA_KANNE (HEAD_ID INTEGER)
RETURNS (TAASTA_RESULT INTEGER)
AS
DECLARE V_STATE INTEGER;
DECLARE V_NR INTEGER;
DECLARE V_PARANDUS INTEGER;
BEGIN
  SELECT H.STATE, H.KANDE_NR, H.PARANDUS_KANDELE FROM KANDE_HEAD H WHERE H.HEAD_ID = :HEAD_ID
  INTO :V_STATE, :V_NR, :V_PARANDUS;
  TAASTA_RESULT = 0;
  IF (V_STATE IS NULL) THEN TAASTA_RESULT = -5;
  ELSE IF (V_STATE = 1) THEN TAASTA_RESULT = -7;
  ELSE IF (V_STATE <> 2) THEN TAASTA_RESULT = -2;
  ELSE IF (EXISTS (SELECT 1 FROM KANDE_HEAD H WHERE H.KANDE_NR = :V_NR AND H.STATE IN (0, 3, 4, 5))) THEN
    TAASTA_RESULT = -2;
  ELSE IF (V_PARANDUS > 0 AND EXISTS (SELECT 1 FROM KANDE_HEAD H WHERE H.KANDE_NR = :V_PARANDUS
      AND H.STATE IN (0, 3, 4) AND H.PARANDATUD_KANDEGA > 0 AND H.PARANDATUD_KANDEGA <> :V_NR)) THEN
    TAASTA_RESULT = -8;
  ELSE
  BEGIN
    UPDATE KANDE_HEAD H SET H.STATE = 0, H.DELETED = NULL, H.DELETED_BY = NULL WHERE H.HEAD_ID = :HEAD_ID;
    UPDATE KANDE_READ R SET R.STATE = 0 WHERE R.HEAD_ID = :HEAD_ID;
    IF (V_PARANDUS > 0) THEN
      UPDATE KANDE_HEAD H SET H.PARANDATUD_KANDEGA = :V_NR
      WHERE H.KANDE_NR = :V_PARANDUS AND H.STATE IN (0, 3, 4);
  END
  SUSPEND;
END^

/* Appends the rows of one version to an editable one: see the header. */
CREATE PROCEDURE KOPEERI_KANNE (SRC_HEAD_ID INTEGER, DST_HEAD_ID INTEGER)
AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM KANDE_HEAD H WHERE H.HEAD_ID = :DST_HEAD_ID AND H.STATE IN (3, 5))) THEN
    EXCEPTION E_KANNE 'Ridu saab lisada ainult uuele või redigeerimisel kandele';
  EXECUTE PROCEDURE KANNE_READ_KOOPIA :SRC_HEAD_ID, :DST_HEAD_ID, 0;
END^

SET TERM ; ^

GRANT USAGE ON SEQUENCE KAN_HEAD_ID_GEN TO PROCEDURE UUS_KANNE;
GRANT USAGE ON SEQUENCE KAN_HEAD_ID_GEN TO PROCEDURE KANNE_EDIT_VERSIOON;
GRANT USAGE ON SEQUENCE KAN_HEAD_ID_GEN TO PROCEDURE KANNE_KOOPIA;
GRANT USAGE ON SEQUENCE REA_ID_GEN TO PROCEDURE KANNE_READ_KOOPIA;
GRANT SELECT ON KANDE_NUMERDAJA TO PROCEDURE POST_KANNE;
GRANT USAGE ON EXCEPTION E_KANNE TO PROCEDURE POST_KANNE;
GRANT USAGE ON EXCEPTION E_KANNE TO PROCEDURE KOPEERI_KANNE;

GRANT ALL ON KANDE_HEAD TO PROCEDURE UUS_KANNE;
GRANT ALL ON KANDE_HEAD TO PROCEDURE KANNE_READ_KOOPIA;
GRANT ALL ON KANDE_READ TO PROCEDURE KANNE_READ_KOOPIA;
GRANT ALL ON KANDE_HEAD TO PROCEDURE KANNE_EDIT_VERSIOON;
GRANT EXECUTE ON PROCEDURE KANNE_READ_KOOPIA TO PROCEDURE KANNE_EDIT_VERSIOON;
GRANT EXECUTE ON PROCEDURE KANNE_EDIT_VERSIOON TO PROCEDURE EDIT_KANNE;
GRANT EXECUTE ON PROCEDURE KANNE_EDIT_VERSIOON TO PROCEDURE EDIT_KANNE_EMPTY;
GRANT ALL ON KANDE_HEAD TO PROCEDURE CANCEL_KANNE;
GRANT ALL ON KANDE_READ TO PROCEDURE CANCEL_KANNE;
GRANT ALL ON KANDE_HEAD TO PROCEDURE POST_KANNE;
GRANT ALL ON KANDE_READ TO PROCEDURE POST_KANNE;
GRANT SELECT ON ALLKONTOD TO PROCEDURE POST_KANNE;
GRANT SELECT ON KONTOPLAAN TO PROCEDURE POST_KANNE;
GRANT SELECT ON KANDE_READ TO PROCEDURE KANNE_ALLKONTOD;
GRANT SELECT ON ALLKONTOD TO PROCEDURE KANNE_ALLKONTOD;
GRANT SELECT ON KONTOPLAAN TO PROCEDURE KANNE_ALLKONTOD;
GRANT USAGE ON EXCEPTION E_KANNE TO PROCEDURE KANNE_ALLKONTOD;
GRANT ALL ON KANDE_HEAD TO PROCEDURE KANNE_KOOPIA;
GRANT EXECUTE ON PROCEDURE KANNE_READ_KOOPIA TO PROCEDURE KANNE_KOOPIA;
GRANT EXECUTE ON PROCEDURE KANNE_KOOPIA TO PROCEDURE UUS_KOOPIA;
GRANT EXECUTE ON PROCEDURE KANNE_KOOPIA TO PROCEDURE STORNO_KOOPIA;
GRANT ALL ON KANDE_HEAD TO PROCEDURE KUSTUTA_KANNE;
GRANT ALL ON KANDE_READ TO PROCEDURE KUSTUTA_KANNE;
GRANT ALL ON KANDE_HEAD TO PROCEDURE TAASTA_KANNE;
GRANT ALL ON KANDE_READ TO PROCEDURE TAASTA_KANNE;
GRANT ALL ON KANDE_HEAD TO PROCEDURE KOPEERI_KANNE;
GRANT EXECUTE ON PROCEDURE KANNE_READ_KOOPIA TO PROCEDURE KOPEERI_KANNE;

GRANT EXECUTE ON PROCEDURE UUS_KANNE TO ROLE ADMINN, ROLE ACCOUNTANT;
GRANT EXECUTE ON PROCEDURE EDIT_KANNE TO ROLE ADMINN, ROLE ACCOUNTANT;
GRANT EXECUTE ON PROCEDURE EDIT_KANNE_EMPTY TO ROLE ADMINN, ROLE ACCOUNTANT;
GRANT EXECUTE ON PROCEDURE CANCEL_KANNE TO ROLE ADMINN, ROLE ACCOUNTANT;
GRANT EXECUTE ON PROCEDURE POST_KANNE TO ROLE ADMINN, ROLE ACCOUNTANT;
GRANT EXECUTE ON PROCEDURE KANNE_ALLKONTOD TO ROLE ADMINN, ROLE ACCOUNTANT;
GRANT EXECUTE ON PROCEDURE UUS_KOOPIA TO ROLE ADMINN, ROLE ACCOUNTANT;
GRANT EXECUTE ON PROCEDURE STORNO_KOOPIA TO ROLE ADMINN, ROLE ACCOUNTANT;
GRANT EXECUTE ON PROCEDURE KUSTUTA_KANNE TO ROLE ADMINN, ROLE ACCOUNTANT;
GRANT EXECUTE ON PROCEDURE TAASTA_KANNE TO ROLE ADMINN, ROLE ACCOUNTANT;
GRANT EXECUTE ON PROCEDURE KOPEERI_KANNE TO ROLE ADMINN, ROLE ACCOUNTANT;
